#include "questionnaire/test_flow.h"

#include "forms/form1.h"
#include "questionnaire/scoring.h"
#include "questionnaire/statement_bank.h"

#include <stdexcept>
#include <string>
#include <utility>

namespace questionnaire {
namespace {

// The presses after which a block score is taken: after the Next of the
// press at step 20 the total holds the answers to statements 1 to 20, and so on.
constexpr int CholericTaken = BlockSize;
constexpr int SanguineTaken = 2 * BlockSize;
constexpr int PhlegmaticTaken = 3 * BlockSize;
// The press that shows the last statement, and the one that counts its answer.
constexpr int LastStatementShown = StatementCount - 1;
constexpr int LastAnswerCounted = StatementCount;
// The step while the result is on show.
constexpr int ResultOnShow = StatementCount + 1;

// What a listener hears as the focus lands on the answers: the prompt, the
// statement and its number, all of which the window shows above the group.
// The first statement of a pass adds why the advance button waits.
std::string AnswersDescription(int statement, std::string_view questionLabel)
{
    std::string description(forms::form1::Label3Text);
    description += ' ';
    description += StatementText(statement);
    description += '\r';
    description += questionLabel;
    if (statement == 1) {
        description += '\r';
        description += forms::form1::ChooseAnswerHint;
    }
    return description;
}

} // namespace

TestFlow::TestFlow(Presentation& view, std::string decimalSeparator)
    : view_(view), decimalSeparator_(std::move(decimalSeparator))
{
}

TestFlow::TestFlow(Presentation& view, DecimalSeparatorSource decimalSeparator)
    : view_(view), separatorSource_(std::move(decimalSeparator))
{
}

const std::string& TestFlow::DecimalSeparator()
{
    if (!decimalSeparator_)
        decimalSeparator_ = separatorSource_();
    return *decimalSeparator_;
}

void TestFlow::FormActivate()
{
    view_.SetEnabled(Control::RadioGroup1, false);
    view_.SetVisible(Control::RadioGroup1, false);
    view_.SetVisible(Control::Label3, false);
    view_.SetText(Control::Label1, IntroductionText);
    // "Старт" leads on from the introduction, which a listener hears with it.
    view_.SetDescription(Control::Button1, IntroductionText);
    view_.SetFocus(Control::Button1);
}

void TestFlow::Button1Click()
{
    // The notice is modal: nothing of the window takes a press while it is open.
    if (noticeOpen_) {
        return;
    }
    const int step = state_.Step;
    if (step == 0) {
        BeginPass();
    } else if (step < LastStatementShown) {
        ShowStatementAndAdvance(step + 1);
        if (step == CholericTaken) {
            state_.Choleric = state_.RunningTotal;
        } else if (step == SanguineTaken) {
            state_.Sanguine = state_.RunningTotal - state_.Choleric;
        } else if (step == PhlegmaticTaken) {
            state_.Phlegmatic = state_.RunningTotal - state_.Choleric - state_.Sanguine;
        }
    } else if (step == LastStatementShown) {
        ShowStatementAndAdvance(StatementCount);
        view_.SetText(Control::Button1, ResultCaption);
    } else if (step == LastAnswerCounted) {
        Next();
        view_.SetVisible(Control::RadioGroup1, false);
        view_.SetEnabled(Control::Button1, true);
        state_.Melancholic = state_.RunningTotal - state_.Choleric - state_.Phlegmatic - state_.Sanguine;
        view_.SetVisible(Control::Label1, false);
        view_.SetVisible(Control::Label3, false);
        view_.SetVisible(Control::Label6, false);
        FinishPass();
    } else {
        // Step 81: the result is on show and the button reads "Сначала".
        Reset();
        BeginPass();
    }
    // The notice holds the keyboard; the fresh pass places the focus.
    if (!noticeOpen_) {
        PlaceFocus();
    }
}

void TestFlow::RadioGroup1Click(int index)
{
    if (index != YesIndex && index != NoIndex) {
        throw std::out_of_range("answer index " + std::to_string(index) + " is neither yes (" +
                                std::to_string(YesIndex) + ") nor no (" + std::to_string(NoIndex) + ")");
    }
    if (noticeOpen_ || selected_ == index) {
        return;
    }
    selected_ = index;
    if (index == YesIndex) {
        state_.PendingAnswer = 1.0;
    } else {
        state_.PendingAnswer = 0.0;
    }
    view_.SetEnabled(Control::Button1, true);
    view_.SetDescription(Control::Button1, {});
}

// The action of step 0: the instruction, statement 1 and its number.
void TestFlow::BeginPass()
{
    view_.SetVisible(Control::Label1, true);
    view_.SetVisible(Control::RadioGroup1, true);
    view_.SetText(Control::Label1, InstructionText);
    view_.SetVisible(Control::Label3, true);
    view_.SetVisible(Control::Label6, true);
    view_.SetText(Control::Label4, StatementText(1));
    view_.SetText(Control::Button1, NextCaption);
    Next();
}

void TestFlow::ShowStatementAndAdvance(int statement)
{
    view_.SetText(Control::Label4, StatementText(statement));
    Next();
}

// Counts the answer to the statement that was on show and moves the number
// on. The pending answer stays: the button is disabled until a new choice.
void TestFlow::Next()
{
    view_.ClearAnswer();
    selected_.reset();
    view_.SetEnabled(Control::RadioGroup1, true);
    view_.SetEnabled(Control::Button1, false);
    view_.SetDescription(Control::Button1, forms::form1::ChooseAnswerHint);
    state_.Step = state_.Step + 1;
    state_.RunningTotal = state_.RunningTotal + state_.PendingAnswer;
    state_.QuestionNo = state_.QuestionNo + 1;
    view_.SetText(Control::Label6, QuestionLabelText(state_.QuestionNo, DecimalSeparator()));
}

// Ends the pass: the result, or for a pass without a single yes the notice.
// The fresh pass waits for the notice's dismissal, so Label4 keeps the last
// statement behind it.
void TestFlow::FinishPass()
{
    if (IsZeroTotal(state_)) {
        noticeOpen_ = true;
        view_.ShowNotice(UntruthfulAnswersNotice);
        return;
    }
    ComputeShares(state_);
    const std::string result = ResultText(state_, DecimalSeparator());
    view_.SetText(Control::Label4, result);
    view_.SetText(Control::Button1, RestartCaption);
    // "Сначала" keeps the focus: the result is what a listener hears there.
    view_.SetDescription(Control::Button1, result);
}

void TestFlow::NoticeDismissed()
{
    if (!noticeOpen_) {
        return;
    }
    noticeOpen_ = false;
    Reset();
    BeginPass();
    PlaceFocus();
}

void TestFlow::Reset()
{
    state_ = TTestState{};
}

// The keyboard user goes on where the test goes on. After a press a statement
// waits for its answer with the advance button disabled, or the result is on
// show with the button enabled: the focus goes to what can be used next,
// never to "Выход". A statement is described to the group just before the
// focus lands there, so that a listener hears it then, once.
void TestFlow::PlaceFocus()
{
    if (state_.Step == ResultOnShow) {
        view_.SetFocus(Control::Button1);
        return;
    }
    view_.SetDescription(Control::RadioGroup1,
                         AnswersDescription(state_.Step, QuestionLabelText(state_.QuestionNo, DecimalSeparator())));
    view_.SetFocus(Control::RadioGroup1);
}

} // namespace questionnaire
