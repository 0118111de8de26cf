#pragma once

#include "questionnaire/presentation.h"
#include "questionnaire/test_state.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

// The state machine behind the advance button and the answer group: it leads
// through the 80 statements, counts the answers, takes the block scores at the
// block boundaries and ends a pass with the result or, when nothing was
// answered yes, with a notice; the fresh pass begins once the notice has been
// dismissed.
namespace questionnaire {

inline constexpr std::string_view IntroductionText =
    "Тест позволяет определить процентное соотно-\rшение типов темперамента, присущее конкрет-\rному человеку";
inline constexpr std::string_view InstructionText =
    "Отметьте те качества темперамента, указанные\rниже, которые для Вас обычны, повседневны";
inline constexpr std::string_view NextCaption = "Далее";
inline constexpr std::string_view ResultCaption = "Результат";
inline constexpr std::string_view RestartCaption = "Сначала";

inline constexpr int YesIndex = 0;
inline constexpr int NoIndex = 1;

// Gives the decimal separator of the user's regional settings.
using DecimalSeparatorSource = std::function<std::string()>;

class TestFlow {
public:
    // The decimal separator is the one of the user's regional settings. The
    // flow asks its source once, when it first writes a number, and never
    // at start: a browser takes tens of milliseconds to answer, which would
    // otherwise hold up the page's start.
    TestFlow(Presentation& view, std::string decimalSeparator);
    TestFlow(Presentation& view, DecimalSeparatorSource decimalSeparator);

    // The window has just been created: the introduction, and "Старт" takes
    // the keyboard focus.
    void FormActivate();
    // The user pressed the advance button (only possible while it is enabled).
    // Ends with the focus on the advance button when it can be pressed, else
    // on the answers; after a press that opens the notice, it places none.
    void Button1Click();
    // The user clicked answer `index` (YesIndex or NoIndex); only a newly
    // selected option is a choice, a click on the one already selected does
    // nothing. Throws std::out_of_range for any other index.
    void RadioGroup1Click(int index);
    // The user dismissed the notice: the fresh pass begins, statement 1 with
    // the focus on the answers. Without a notice open it does nothing.
    void NoticeDismissed();

    // While the notice awaits its dismissal, presses and choices change
    // nothing, and the state is that of the pass it ended: step 81, QuestionNo
    // 81 and every total zero. The dismissal resets it.
    const TTestState& State() const { return state_; }

private:
    void BeginPass();
    void ShowStatementAndAdvance(int statement);
    void Next();
    void FinishPass();
    void Reset();
    void PlaceFocus();
    const std::string& DecimalSeparator();

    Presentation& view_;
    DecimalSeparatorSource separatorSource_;
    std::optional<std::string> decimalSeparator_; // once asked for
    TTestState state_;
    std::optional<int> selected_; // the option the user selected, until the flow clears the group
    bool noticeOpen_ = false;     // the notice is on show and awaits its dismissal
};

} // namespace questionnaire
