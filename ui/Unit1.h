#pragma once

// The main window. It owns its controls and the test flow; the flow drives
// the controls through the presentation operations below, and the window
// forwards the user's presses and choices to it. "?" opens the information
// window (Unit2) modally; "Выход" and the close box end the program. The
// notice the flow asks for is shown once the flow's press has returned, and
// its dismissal goes back to the flow, which then begins the fresh pass.

#include "controls/tannouncement.h"
#include "controls/tbutton.h"
#include "controls/tform.h"
#include "controls/timage.h"
#include "controls/tlabel.h"
#include "controls/tradiogroup.h"
#include "forms/form1.h"
#include "questionnaire/presentation.h"
#include "questionnaire/test_flow.h"

#include <QString>
#include <QWidget>

#include <optional>

class TForm1 : public TForm<QWidget>, private questionnaire::Presentation {
public:
    explicit TForm1(QWidget* parent = nullptr);

    // Back to front, in creation order; the group and the buttons lie above
    // the picture and the labels.
    TImage* const Image1;
    TLabel* const Label1;
    TLabel* const Label4;
    TLabel* const Label6;
    TLabel* const Label3;
    TRadioGroup* const RadioGroup1;
    TButton* const Button1;
    TButton* const Button2;
    TButton* const Button3;
    // What a screen reader must hear where the focus does not move.
    TAnnouncement* const Announcement;

    const TTestState& TestState() const { return Flow.State(); }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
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
    QWidget* ControlOf(questionnaire::Control control) const;
    QWidget* TabStop(forms::form1::Control control) const;
    void LetGoOfFocus(QWidget* widget);

    // The control whose focus the window took while the flow hid or
    // disabled it, until the flow places the focus again.
    QWidget* focusTakenFrom_ = nullptr;
    // The notice the flow opened, until the window shows it.
    std::optional<QString> pendingNotice_;
    questionnaire::TestFlow Flow;
};
