#include "Unit2.h"

#include "dom.h"
#include "forms/design.h"
#include "forms/form2.h"
#include "site_files.h"

#include <string>
#include <utility>

namespace layout = forms::form2;
using web::val;

TForm2::TForm2(val parent, std::function<void()> closed)
    : Form(web::Append(parent, "dialog", "form form2")),
      Image1(web::Append(Form, "img", "picture")),
      Label1(web::Append(Form, "div", "label")),
      Button1(web::Append(Form, "button", "button")),
      closed_(std::move(closed))
{
    // The caption: a dialog has no title bar, so it is the dialog's name.
    Form.call<void>("setAttribute", std::string("aria-label"), std::string(forms::design::Title));
    // Where it opens is the browser's: a modal dialog is centred in the page.
    web::Resize(Form, layout::ClientSize);

    // Stretched to this rectangle, its proportions not kept.
    Image1.set("alt", std::string());
    Image1.set("src", std::string(web::PictureFile));
    web::Place(Image1, layout::Image1);
    web::Name(Image1, "Image1");
    web::Name(Label1, "Label1");
    web::Name(Button1, "Button1");

    web::PlaceAt(Label1, layout::Label1.at);

    Button1.set("type", std::string("button"));
    web::SetDisplayText(Button1, layout::Button1.caption);
    web::Place(Button1, layout::Button1.bounds);

    bindings_.push_back(std::make_unique<web::EventBinding>(Button1, "click", [this](val) { Button1Click(); }));
    bindings_.push_back(std::make_unique<web::EventBinding>(Form, "close", [this](val) { FormClose(); }));
    FormActivate();
}

TForm2::~TForm2()
{
    closed_ = nullptr;
    if (Form["open"].as<bool>())
        Form.call<void>("close");
    Form.call<void>("remove");
}

void TForm2::FormActivate()
{
    web::SetDisplayText(Label1, layout::ReferenceText);
}

void TForm2::ShowModal()
{
    Form.call<void>("showModal");
    Button1.call<void>("focus");
}

void TForm2::Button1Click()
{
    Form.call<void>("close");
}

// Escape closes the dialog by itself; either way it leaves the page.
void TForm2::FormClose()
{
    Form.call<void>("remove");
    if (closed_)
        std::exchange(closed_, nullptr)();
}
