#include "Unit2.h"

#include "dom.h"
#include "forms/form2.h"
#include "page_names.h"

#include <string>
#include <utility>

namespace layout = forms::form2;
using web::val;

TForm2::TForm2(val parent, std::function<void()> closed)
    : Form(web::FromTemplate(web::InformationWindowTemplate)),
      Scroller(Form.call<val>("querySelector", std::string(".scroller"))),
      Image1(web::Control(Form, "Image1")),
      Label1(web::Control(Form, "Label1")),
      Button1(web::Control(Form, "Button1")),
      closed_(std::move(closed)),
      modal_(Form, [this] { FormClose(); })
{
    parent.call<void>("append", Form);
    bindings_.push_back(std::make_unique<web::EventBinding>(Button1, "click", [this](val) { Button1Click(); }));
    bindings_.push_back(
        std::make_unique<web::EventBinding>(val::global("window"), "resize", [this](val) { FitViewport(); }));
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
    modal_.ShowModal(Button1);
    FitViewport();
}

// A text that scrolls takes the keyboard's focus too, so that the arrow and
// page keys can scroll it; one that fits is no stop of the Tab key.
void TForm2::FitViewport()
{
    const bool scrolls = Scroller["scrollHeight"].as<int>() > Scroller["clientHeight"].as<int>();
    if (scrolls)
        Scroller.call<void>("setAttribute", std::string("tabindex"), std::string("0"));
    else
        Scroller.call<void>("removeAttribute", std::string("tabindex"));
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
