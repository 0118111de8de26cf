#include "windows_markup.h"

#include "html.h"
#include "scale_css.h"

#include "forms/design.h"
#include "forms/fit_picture.h"
#include "forms/form1.h"
#include "forms/form2.h"
#include "questionnaire/presentation.h"
#include "questionnaire/test_flow.h"
#include "web/display_lines.h"
#include "web/page_names.h"

#include <map>
#include <stdexcept>
#include <string_view>

namespace page {
namespace {

using questionnaire::Control;
namespace form1 = forms::form1;
namespace form2 = forms::form2;

// What the test flow leaves on the main window's controls when the window
// has just been created: the markup shows exactly that, so nothing changes
// when the module takes the window over and runs the same start.
class IntroductionState : private questionnaire::Presentation {
public:
    struct Shown {
        std::string text;
        std::string description;
        bool visible = true;
        bool enabled = true;
    };

    IntroductionState()
    {
        // As the controls are created: shown, enabled, with their own texts.
        for (const Control control : {Control::Label1, Control::Label3, Control::Label4, Control::Label6,
                                      Control::RadioGroup1, Control::Button1})
            controls_[control] = {};
        controls_[Control::Label3].text = form1::Label3Text;
        controls_[Control::Button1].text = form1::Button1.caption;
        questionnaire::TestFlow flow(*this, ".");
        flow.FormActivate();
    }

    const Shown& operator[](Control control) const { return controls_.at(control); }

private:
    void SetText(Control control, std::string_view text) override { controls_[control].text = text; }
    void SetVisible(Control control, bool visible) override { controls_[control].visible = visible; }
    void SetEnabled(Control control, bool enabled) override { controls_[control].enabled = enabled; }
    void SetDescription(Control control, std::string_view description) override
    {
        controls_[control].description = description;
    }
    // No option is selected at creation, and the focus is the module's to
    // place: a page cannot focus anything before it answers.
    void ClearAnswer() override {}
    void SetFocus(Control) override {}
    void ShowNotice(std::string_view) override { throw std::logic_error("a notice at the start of the test"); }

    std::map<Control, Shown> controls_;
};

Element Named(std::string_view tag, const char* className, const char* name)
{
    Element element(tag);
    element.Set("class", className);
    element.Set(web::NameAttribute, name);
    return element;
}

// The picture drawn `width` pixels wide: the browser takes the size that
// suits the factor and the screen's density.
Element Picture(const std::vector<PictureFile>& pictures, int width)
{
    std::string sources;
    for (const PictureFile& picture : pictures) {
        if (!sources.empty())
            sources += ", ";
        sources += picture.name + " " + std::to_string(picture.size.width) + "w";
    }
    Element image = Named("img", "picture", "Image1");
    image.Set("alt", "");
    image.Set("src", pictures.front().name);
    image.Set("srcset", sources);
    image.Set("sizes", "calc(" + std::to_string(width) + " * " + UnsteppedPixelLength() + ")");
    return image;
}

// What the flow describes a control by, as the module sets it.
Element& Described(Element& element, std::string_view description)
{
    if (!description.empty())
        element.Set(web::DescriptionAttribute, web::DisplayLines(description));
    return element;
}

// Until the module has loaded, no button can be pressed; the module enables
// them as it takes the window over.
Element Button(std::string_view caption, const char* name)
{
    Element element = Named("button", "button", name);
    element.Set("type", "button");
    element.Flag("disabled", true);
    element.Text(caption);
    return element;
}

Element Label(const IntroductionState& state, Control control, const char* name)
{
    const IntroductionState::Shown& shown = state[control];
    Element label = Named("div", "label", name);
    label.Flag("hidden", !shown.visible);
    label.Text(shown.text);
    return label;
}

Element AnswerGroup(const IntroductionState& state)
{
    const IntroductionState::Shown& shown = state[Control::RadioGroup1];
    Element group = Named("fieldset", "group", "RadioGroup1");
    group.Set("role", "radiogroup");
    group.Flag("hidden", !shown.visible);
    group.Flag("disabled", !shown.enabled);
    Described(group, shown.description);
    group.Append(Element("legend").Set("class", "caption").Text(form1::RadioGroup1.caption));
    static constexpr const char* OptionNames[] = {"RadioGroup1.Yes", "RadioGroup1.No"};
    for (std::size_t i = 0; i < form1::RadioGroup1.items.size(); ++i) {
        Element option = Named("label", "option", OptionNames[i]);
        option.Append(Element("input").Set("type", "radio").Set("name", "RadioGroup1"));
        option.Text(form1::RadioGroup1.items[i]);
        group.Append(std::move(option));
    }
    return group;
}

} // namespace

std::string MainWindow(const std::vector<PictureFile>& pictures)
{
    const IntroductionState state;
    Element window("main");
    window.Set("class", "form form1");
    window.Set("aria-label", forms::design::Title);
    // Back to front, in creation order.
    window.Append(Picture(pictures, forms::FitPicture(pictures.front().size, form1::ClientSize).width));
    window.Append(Label(state, Control::Label1, "Label1"));
    window.Append(Label(state, Control::Label4, "Label4"));
    window.Append(Label(state, Control::Label6, "Label6"));
    window.Append(Label(state, Control::Label3, "Label3"));
    window.Append(AnswerGroup(state));
    Element button1 = Button(state[Control::Button1].text, "Button1");
    window.Append(std::move(Described(button1, state[Control::Button1].description)));
    window.Append(Button(form1::Button2.caption, "Button2"));
    window.Append(Button(form1::Button3.caption, "Button3").Set("aria-description", form1::HelpDescription));
    // Seen by nobody: what the flow describes the control with the focus by,
    // said as it changes (TForm1::SetDescription).
    window.Append(Element("div").Set("id", web::AnnouncementId).Set("class", "announcement").Set("role", "status"));
    return window.Html();
}

std::string InformationWindowTemplate(const std::vector<PictureFile>& pictures)
{
    Element window("dialog");
    window.Set("class", "form form2");
    // A dialog has no title bar: the caption is its name.
    window.Set("aria-label", forms::design::Title);
    // The picture and the text scroll together where the viewport is lower
    // than the window; the button stays in view.
    Element scroller("div");
    scroller.Set("class", "scroller");
    scroller.Append(Picture(pictures, form2::Image1.width));
    // The text is the window's creation handler's to set.
    scroller.Append(Named("div", "label", "Label1").Set("id", web::InformationTextId));
    window.Append(std::move(scroller));
    Element button = Named("button", "button", "Button1");
    button.Set("type", "button");
    button.Text(form2::Button1.caption);
    // The focus comes to the button as the window opens, and a screen reader
    // says what describes the focused control: the window's text. (Orca with
    // Firefox says nothing of the dialog around it: the main window's going
    // inert takes the focus away first.)
    button.Set("aria-describedby", web::InformationTextId);
    window.Append(std::move(button));
    return Element("template").Set("id", web::InformationWindowTemplate).Append(std::move(window)).Html();
}

std::string NoticeTemplate()
{
    // A message that holds up the program until it is answered.
    Element notice("dialog");
    notice.Set("class", "notice");
    notice.Set("role", "alertdialog");
    notice.Set("aria-label", forms::design::Title);
    notice.Append(Element("div").Set("class", "notice-caption").Text(forms::design::Title));
    notice.Append(Element("p").Set("class", "notice-text").Set("id", web::NoticeTextId));
    // As in the information window, the button that takes the focus is
    // described by the text.
    notice.Append(Element("button")
                      .Set("class", "notice-button")
                      .Set("type", "button")
                      .Set("aria-describedby", web::NoticeTextId)
                      .Text(forms::design::NoticeButton));
    return Element("template").Set("id", web::NoticeTemplate).Append(std::move(notice)).Html();
}

} // namespace page
