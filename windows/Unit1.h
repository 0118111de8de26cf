#pragma once

// The main window. It owns its controls and the test flow; the flow drives
// the controls through the presentation operations below, and the window
// forwards the user's presses and choices to it. "?" opens the information
// window (Unit2) modally; "Выход" and the close box end the program. The
// notice the flow asks for is shown once the flow's press has returned, and
// its dismissal goes back to the flow, which then begins the fresh pass.

#include "font.h"
#include "forms/form1.h"
#include "picture.h"
#include "platform.h"
#include "questionnaire/presentation.h"
#include "questionnaire/test_flow.h"
#include "transparent_label.h"

#include <array>
#include <memory>
#include <optional>
#include <string>

class TForm1 : private questionnaire::Presentation {
public:
    // Builds the window's object only; Create() makes the window itself.
    TForm1();
    ~TForm1() override;
    TForm1(const TForm1&) = delete;
    TForm1& operator=(const TForm1&) = delete;

    // Creates the window and its controls. The window sends messages while
    // it is being created, so it is made only once this object is whole.
    void Create();
    void Show();

    // The main window itself, for whoever watches it from outside.
    HWND Window() const { return window_; }

    LRESULT Handle(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

private:
    static HWND CreateForm(TForm1* form);

    void FormActivate();
    void Button1Click();
    void RadioGroup1Click(int index);
    void Button2Click();
    void Button3Click();

    void SetText(questionnaire::Control control, std::string_view text) override;
    void SetVisible(questionnaire::Control control, bool visible) override;
    void SetEnabled(questionnaire::Control control, bool enabled) override;
    void SetDescription(questionnaire::Control control, std::string_view description) override;
    void ClearAnswer() override;
    void ShowNotice(std::string_view text) override;
    void SetFocus(questionnaire::Control control) override;

    void ShowPendingNotice();
    void ApplyDpi(UINT dpi);
    void Paint();
    void AnswerClicked(int index);
    win::TransparentLabel* LabelOf(questionnaire::Control control);
    HWND TabStop(forms::form1::Control control) const;
    void FocusAnswer();
    void FocusFirst();
    void RepaintArea(HWND control);

    HWND window_ = nullptr;
    win::Picture picture_;
    std::unique_ptr<win::FormFonts> fonts_;
    UINT dpi_ = 0;
    HWND savedFocus_ = nullptr;
    int checked_ = -1;
    bool ready_ = false;

    // Back to front, in creation order; the group and the buttons lie above
    // the picture and the labels.
    win::TransparentLabel Label1;
    win::TransparentLabel Label4;
    win::TransparentLabel Label6;
    win::TransparentLabel Label3;
    HWND RadioGroup1 = nullptr;
    std::array<HWND, 2> RadioGroup1Items{};
    HWND Button1 = nullptr;
    HWND Button2 = nullptr;
    HWND Button3 = nullptr;

    // The notice the flow opened, until the window shows it.
    std::optional<std::string> pendingNotice_;
    questionnaire::TestFlow Flow;
};
