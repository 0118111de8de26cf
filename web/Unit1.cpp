#include "Unit1.h"

#include "decimal_separator.h"
#include "dom.h"
#include "forms/design.h"
#include "forms/fit_picture.h"
#include "forms/form1.h"
#include "site_files.h"

#include <string>
#include <utility>

namespace {

using questionnaire::Control;
using web::val;
namespace layout = forms::form1;

// The background picture's own size.
constexpr forms::Size PictureSize{300, 225};

// Every click on an option goes to the flow, which counts only a newly
// selected one; an option chosen with the arrow keys reports "change".
constexpr std::array<const char*, 2> OptionEvents{"click", "change"};

// Enter and Space press the focused button (forms/keys.h): HTML buttons do
// so by themselves, so the page adds nothing to them.

// Each option is a label holding its radio input and its text, placed in
// the frame as the layout says.
val AppendOption(val group, std::size_t index)
{
    val option = web::Append(group, "label", "option");
    web::Name(option, index == 0 ? "RadioGroup1.Yes" : "RadioGroup1.No");
    web::Place(option, layout::RadioGroup1.Item(index));
    val input = web::Append(option, "input", "");
    input.set("type", std::string("radio"));
    input.set("name", std::string("RadioGroup1"));
    option.call<void>("append", web::DisplayLines(layout::RadioGroup1.items[index]));
    return input;
}

val AppendButton(val form, const forms::Button& button, const char* name)
{
    val element = web::Append(form, "button", "button");
    web::Name(element, name);
    element.set("type", std::string("button"));
    web::SetDisplayText(element, button.caption);
    web::Place(element, button.bounds);
    return element;
}

val AppendLabel(val form, const forms::Label& label, const char* className, const char* name)
{
    val element = web::Append(form, "div", className);
    web::Name(element, name);
    web::PlaceAt(element, label.at);
    return element;
}

} // namespace

TForm1::TForm1(val parent, std::function<void()> closeRequested)
    : Form(web::Append(parent, "main", "form form1")),
      Image1(web::Append(Form, "img", "picture")),
      Label1(AppendLabel(Form, layout::Label1, "label", "Label1")),
      Label4(AppendLabel(Form, layout::Label4, "label", "Label4")),
      Label6(AppendLabel(Form, layout::Label6, "label label6", "Label6")),
      Label3(AppendLabel(Form, layout::Label3, "label label3", "Label3")),
      RadioGroup1(web::Append(Form, "fieldset", "group")),
      RadioGroup1Items{val::undefined(), val::undefined()},
      Button1(AppendButton(Form, layout::Button1, "Button1")),
      Button2(AppendButton(Form, layout::Button2, "Button2")),
      Button3(AppendButton(Form, layout::Button3, "Button3")),
      closeRequested_(std::move(closeRequested)),
      Flow(*this, web::DecimalSeparator())
{
    val::global("document").set("title", std::string(forms::design::Title));
    Form.call<void>("setAttribute", std::string("aria-label"), std::string(forms::design::Title));
    web::Resize(Form, layout::ClientSize);

    Image1.set("alt", std::string());
    Image1.set("src", std::string(web::PictureFile));
    web::Place(Image1, forms::FitPicture(PictureSize, layout::ClientSize));

    web::Name(Image1, "Image1");
    web::Name(RadioGroup1, "RadioGroup1");
    web::Place(RadioGroup1, layout::RadioGroup1.bounds);
    web::SetDisplayText(web::Append(RadioGroup1, "legend", "caption"), layout::RadioGroup1.caption);
    for (std::size_t i = 0; i < RadioGroup1Items.size(); ++i) {
        RadioGroup1Items[i] = AppendOption(RadioGroup1, i);
        for (const char* event : OptionEvents)
            Bind(RadioGroup1Items[i], event, [this, i](val) { RadioGroup1Click(static_cast<int>(i)); });
    }
    Button3.call<void>("setAttribute", std::string("aria-description"), std::string(layout::HelpDescription));
    web::SetDisplayText(Label3, layout::Label3Text);

    Bind(Button1, "click", [this](val) { Button1Click(); });
    Bind(Button2, "click", [this](val) { Button2Click(); });
    Bind(Button3, "click", [this](val) { Button3Click(); });
    FormActivate();
}

TForm1::~TForm1()
{
    Form2.reset();
    Remove();
}

void TForm1::Remove()
{
    Form.call<void>("remove");
}

void TForm1::Bind(val target, const char* type, web::EventBinding::Handler handler)
{
    bindings_.push_back(std::make_unique<web::EventBinding>(std::move(target), type, std::move(handler)));
}

// The introduction state.
void TForm1::FormActivate()
{
    Flow.FormActivate();
}

void TForm1::Button1Click()
{
    // A disabled button sends no click; this guards a scripted one too.
    if (Button1["disabled"].as<bool>())
        return;
    Flow.Button1Click();
}

void TForm1::RadioGroup1Click(int index)
{
    Flow.RadioGroup1Click(index);
}

void TForm1::Button2Click()
{
    if (closeRequested_)
        closeRequested_();
}

void TForm1::Button3Click()
{
    Form2 = std::make_unique<TForm2>(val::global("document")["body"], [this] { Button3.call<void>("focus"); });
    Form2->ShowModal();
}

val TForm1::ElementOf(Control control) const
{
    switch (control) {
    case Control::Label1: return Label1;
    case Control::Label3: return Label3;
    case Control::Label4: return Label4;
    case Control::Label6: return Label6;
    case Control::RadioGroup1: return RadioGroup1;
    case Control::Button1: return Button1;
    }
    return Form;
}

void TForm1::SetText(Control control, std::string_view text)
{
    ElementOf(control).set("textContent", web::DisplayLines(text));
}

void TForm1::SetVisible(Control control, bool visible)
{
    web::SetHidden(ElementOf(control), !visible);
}

void TForm1::SetEnabled(Control control, bool enabled)
{
    val element = ElementOf(control);
    element.set("disabled", !enabled);
    // A screen reader says why the advance button cannot be pressed.
    if (control == Control::Button1) {
        if (enabled)
            element.call<void>("removeAttribute", std::string("aria-description"));
        else
            element.call<void>("setAttribute", std::string("aria-description"), std::string(layout::ChooseAnswerHint));
    }
}

void TForm1::ClearAnswer()
{
    for (val& item : RadioGroup1Items)
        item.set("checked", false);
}

void TForm1::ShowNotice(std::string_view text)
{
    notice_.Open(val::global("document")["body"], text, [this] { Flow.NoticeDismissed(); });
}

void TForm1::SetFocus(Control control)
{
    if (control == Control::Button1) {
        Button1.call<void>("focus");
        return;
    }
    const bool noChecked = RadioGroup1Items[1]["checked"].as<bool>();
    RadioGroup1Items[noChecked ? 1 : 0].call<void>("focus");
}
