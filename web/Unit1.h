#pragma once

// The main window: a panel over the picture, centred in the page, holding
// HTML controls laid out from forms/ (294 x 220 of its own pixels, scaled to
// the viewport by the stylesheet). The page paints it in its introduction
// state before the module loads; the window takes that markup over. It owns
// the test flow, forwards the user's presses and choices to it and carries
// out its presentation operations on the controls. "?" opens the information
// window (Unit2) modally; "Выход" asks the program to close the window. The
// notice the flow asks for is a modal dialog; when it closes, the window
// reports the dismissal to the flow, which then begins the fresh pass.

#include "Unit2.h"
#include "event_binding.h"
#include "notice.h"
#include "questionnaire/presentation.h"
#include "questionnaire/test_flow.h"

#include <emscripten/val.h>

#include <array>
#include <cstddef>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

class TForm1 : private questionnaire::Presentation {
public:
    // Takes over `form`, the page's markup of the window in its introduction
    // state; `closeRequested` runs when the user presses "Выход".
    TForm1(emscripten::val form, std::function<void()> closeRequested);
    ~TForm1() override;
    TForm1(const TForm1&) = delete;
    TForm1& operator=(const TForm1&) = delete;

    // Takes the window out of the page; it answers nothing afterwards.
    void Remove();

private:
    void FormActivate();
    void Button1Click();
    void RadioGroup1Click(int index);
    void OptionFocused(std::size_t index, emscripten::val from);
    void DescribeOptions(bool described);
    bool IsOption(emscripten::val element) const;
    std::size_t OptionTakingFocus() const;
    void Button2Click();
    void Button3Click();

    void SetText(questionnaire::Control control, std::string_view text) override;
    void SetVisible(questionnaire::Control control, bool visible) override;
    void SetEnabled(questionnaire::Control control, bool enabled) override;
    void SetDescription(questionnaire::Control control, std::string_view description) override;
    void ClearAnswer() override;
    void ShowNotice(std::string_view text) override;
    void SetFocus(questionnaire::Control control) override;

    emscripten::val ElementOf(questionnaire::Control control) const;
    void Bind(emscripten::val target, const char* type, web::EventBinding::Handler handler);
    void BindOption(std::size_t index);

    emscripten::val Form;
    // Back to front, in creation order.
    emscripten::val Image1;
    emscripten::val Label1;
    emscripten::val Label4;
    emscripten::val Label6;
    emscripten::val Label3;
    emscripten::val RadioGroup1;
    std::array<emscripten::val, 2> RadioGroup1Items;
    emscripten::val Button1;
    emscripten::val Button2;
    emscripten::val Button3;
    emscripten::val Announcement;

    std::vector<std::unique_ptr<web::EventBinding>> bindings_;
    std::array<std::vector<std::unique_ptr<web::EventBinding>>, 2> optionBindings_;
    std::function<void()> closeRequested_;
    web::Notice notice_;
    // The last information window, kept until the next "?" or the end.
    std::unique_ptr<TForm2> Form2;

    questionnaire::TestFlow Flow;
};
