#include "Unit1.h"

#include "decimal_separator.h"
#include "dom.h"
#include "forms/form1.h"
#include "page_names.h"

#include <string>
#include <utility>

namespace {

using questionnaire::Control;
using web::val;
namespace layout = forms::form1;

// Every click on an option goes to the flow, which counts only a newly
// selected one; an option chosen with the arrow keys reports "change".
constexpr std::array<const char*, 2> OptionEvents{"click", "change"};

// Enter and Space press the focused button (forms/keys.h): HTML buttons do
// so by themselves, so the page adds nothing to them.

val OptionInput(val form, const char* name)
{
    return web::Control(form, name).call<val>("querySelector", std::string("input"));
}

} // namespace

TForm1::TForm1(val form, std::function<void()> closeRequested)
    : Form(std::move(form)),
      Image1(web::Control(Form, "Image1")),
      Label1(web::Control(Form, "Label1")),
      Label4(web::Control(Form, "Label4")),
      Label6(web::Control(Form, "Label6")),
      Label3(web::Control(Form, "Label3")),
      RadioGroup1(web::Control(Form, "RadioGroup1")),
      RadioGroup1Items{OptionInput(Form, "RadioGroup1.Yes"), OptionInput(Form, "RadioGroup1.No")},
      Button1(web::Control(Form, "Button1")),
      Button2(web::Control(Form, "Button2")),
      Button3(web::Control(Form, "Button3")),
      Announcement(web::ById(web::AnnouncementId)),
      closeRequested_(std::move(closeRequested)),
      Flow(*this, [] { return web::DecimalSeparator(); })
{
    for (std::size_t i = 0; i < RadioGroup1Items.size(); ++i)
        BindOption(i);
    Bind(Button1, "click", [this](val) { Button1Click(); });
    Bind(Button2, "click", [this](val) { Button2Click(); });
    Bind(Button3, "click", [this](val) { Button3Click(); });
    // The page kept every button disabled until the module could answer it.
    for (val* button : {&Button1, &Button2, &Button3})
        button->set("disabled", false);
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

void TForm1::BindOption(std::size_t index)
{
    val option = RadioGroup1Items[index];
    std::vector<std::unique_ptr<web::EventBinding>>& bindings = optionBindings_[index];
    bindings.clear();
    for (const char* event : OptionEvents) {
        bindings.push_back(std::make_unique<web::EventBinding>(
            option, event, [this, index](val) { RadioGroup1Click(static_cast<int>(index)); }));
    }
    bindings.push_back(std::make_unique<web::EventBinding>(
        option, "focus", [this, index](val event) { OptionFocused(index, event["relatedTarget"]); }));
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

// A screen reader says the description of the focused answer, not of the
// group around it. So the answer that the focus lands on carries the
// group's description, and the other one none: Orca's own arrow keys say
// the next answer with its description before they move the focus there.
// Once the focus moves between the answers neither carries it, and it comes
// back with the next description: given back as the focus leaves, it would
// be a change that Orca with Chromium says while the focus is still on the
// answer.
void TForm1::DescribeOptions(bool described)
{
    val description =
        described ? RadioGroup1.call<val>("getAttribute", std::string(web::DescriptionAttribute)) : val::null();
    const std::size_t landing = OptionTakingFocus();
    for (std::size_t i = 0; i < RadioGroup1Items.size(); ++i) {
        const bool carries = i == landing && !description.isNull();
        web::SetDescription(RadioGroup1Items[i], carries ? description.as<std::string>() : std::string());
    }
}

// The selected answer, else the first.
std::size_t TForm1::OptionTakingFocus() const
{
    return RadioGroup1Items[1]["checked"].as<bool>() ? 1 : 0;
}

bool TForm1::IsOption(val element) const
{
    return element.strictlyEquals(RadioGroup1Items[0]) || element.strictlyEquals(RadioGroup1Items[1]);
}

// A move from one answer to the other chooses it, as the arrow keys do; so it
// is with a screen reader's own arrow keys, which move the focus but press no
// key in the page.
void TForm1::OptionFocused(std::size_t index, val from)
{
    if (!IsOption(from))
        return;
    DescribeOptions(false);
    val& option = RadioGroup1Items[index];
    if (!option["checked"].as<bool>()) {
        option.set("checked", true);
        RadioGroup1Click(static_cast<int>(index));
    }
}

void TForm1::Button2Click()
{
    if (closeRequested_)
        closeRequested_();
}

void TForm1::Button3Click()
{
    Form2 = std::make_unique<TForm2>(web::Document()["body"], [this] { Button3.call<void>("focus"); });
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
    web::SetDisplayText(ElementOf(control), text);
}

void TForm1::SetVisible(Control control, bool visible)
{
    web::SetHidden(ElementOf(control), !visible);
}

void TForm1::SetEnabled(Control control, bool enabled)
{
    ElementOf(control).set("disabled", !enabled);
}

// A description that changes under the focus (the result on «Сначала») is
// said through the status region too. Firefox reported that change to Orca
// only where something had read the button's new description first (Orca's
// own debug output did); a listener's Orca, which last read «Далее» without
// one, heard nothing. Every other description empties the region, so that
// the same result in a later pass is a change again.
void TForm1::SetDescription(Control control, std::string_view description)
{
    val element = ElementOf(control);
    web::SetDescription(element, description);
    if (control == Control::RadioGroup1)
        DescribeOptions(!IsOption(web::Document()["activeElement"]));
    const bool underFocus = element.strictlyEquals(web::Document()["activeElement"]) && !element["disabled"].as<bool>();
    web::SetDisplayText(Announcement, underFocus ? description : std::string_view());
}

// The cleared answers are new elements, each time, for two screen-reader
// faults of the browsers. Chromium does not report an answer unchecked when
// its group is hidden in the same task (the last press of a pass), and Orca
// then goes on saying it is chosen in the next pass. And Firefox and
// Chromium report a description set in the same task as the focus comes to
// the answer after the focus, and Orca says it a second time; a description
// given to an element not yet reported is no change.
void TForm1::ClearAnswer()
{
    for (std::size_t i = 0; i < RadioGroup1Items.size(); ++i) {
        optionBindings_[i].clear();
        val option = RadioGroup1Items[i]["parentElement"];
        val fresh = option.call<val>("cloneNode", true);
        option.call<void>("replaceWith", fresh);
        RadioGroup1Items[i] = fresh.call<val>("querySelector", std::string("input"));
        RadioGroup1Items[i].set("checked", false);
        BindOption(i);
    }
}

void TForm1::ShowNotice(std::string_view text)
{
    notice_.Open(web::Document()["body"], text, [this] { Flow.NoticeDismissed(); });
}

void TForm1::SetFocus(Control control)
{
    if (control == Control::Button1) {
        Button1.call<void>("focus");
        return;
    }
    // After the notice the answers are new elements (ClearAnswer), put in
    // in this same task, that no style has been worked out for yet, on a page
    // that has just stopped being inert. WebKit's focus() then finds the
    // answer not focusable and leaves the focus on the body; reading the
    // answer's computed style first makes WebKit work the style out.
    val option = RadioGroup1Items[OptionTakingFocus()];
    val::global("getComputedStyle")(option)["visibility"];
    option.call<void>("focus");
}
