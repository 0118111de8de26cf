#include "questionnaire/test_flow.h"

#include "questionnaire/statement_bank.h"

#include "exact_shares.h"
#include "recording_presentation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

namespace {

using namespace questionnaire_test;
using questionnaire::NoIndex;
using questionnaire::StatementText;
using questionnaire::TestFlow;
using questionnaire::YesIndex;

constexpr std::string_view Introduction =
    "Тест позволяет определить процентное соотно-\rшение типов темперамента, присущее конкрет-\rному человеку";
constexpr std::string_view Instruction =
    "Отметьте те качества темперамента, указанные\rниже, которые для Вас обычны, повседневны";
constexpr std::string_view Further = "Далее";
constexpr std::string_view ToResult = "Результат";
constexpr std::string_view Again = "Сначала";
constexpr std::string_view UntruthfulNotice = "Вы неправдиво отвечали на вопросы";
constexpr std::string_view ChooseAnswer = "Выберите ответ";

std::string Number(int k)
{
    return "Ворос №" + std::to_string(k);
}

// What a choice does to the window: the advance button can be pressed, and
// no longer says why it cannot.
const std::vector<Call> ChoiceCalls{Enable(Control::Button1), Describe(Control::Button1, "")};

// What a listener hears as the focus lands on the answers to statement k.
std::string AnswersDescription(int k)
{
    return "Вы: " + std::string(StatementText(k)) + "\r" + Number(k) + (k == 1 ? "\rВыберите ответ" : "");
}

auto StateFields(const TTestState& state)
{
    return std::tuple(state.Step, state.QuestionNo, state.PendingAnswer, state.RunningTotal, state.Choleric,
                      state.Sanguine, state.Phlegmatic, state.Melancholic);
}

class TestFlowTest : public testing::Test {
protected:
    // Statement k on show; `answered` tells whether an option is selected.
    void ExpectStatementOnShow(int k, bool answered)
    {
        SCOPED_TRACE(testing::Message() << "statement " << k << (answered ? " answered" : " not answered"));
        const Screen& screen = view.screen;
        EXPECT_EQ(flow.State().Step, k);
        EXPECT_EQ(flow.State().QuestionNo, k);
        EXPECT_TRUE(screen[Control::Label1].visible);
        EXPECT_EQ(screen[Control::Label1].text, Instruction);
        EXPECT_TRUE(screen[Control::Label3].visible);
        EXPECT_TRUE(screen[Control::Label6].visible);
        EXPECT_EQ(screen[Control::Label6].text, Number(k));
        EXPECT_TRUE(screen[Control::Label4].visible);
        EXPECT_EQ(screen[Control::Label4].text, StatementText(k));
        EXPECT_TRUE(screen[Control::RadioGroup1].visible);
        EXPECT_TRUE(screen[Control::RadioGroup1].enabled);
        EXPECT_EQ(screen.selectedAnswer.has_value(), answered);
        EXPECT_TRUE(screen[Control::Button1].visible);
        EXPECT_EQ(screen[Control::Button1].enabled, answered);
        EXPECT_EQ(screen[Control::Button1].text, k < 80 ? Further : ToResult);
        EXPECT_EQ(screen[Control::RadioGroup1].description, AnswersDescription(k));
        EXPECT_EQ(screen[Control::Button1].description, answered ? "" : ChooseAnswer);
        // The answers hold the focus: placed there by the advance, and kept
        // there by the click that answered.
        EXPECT_EQ(screen.focus, Control::RadioGroup1);
    }

    void ExpectResultOnShow(const std::string& resultText)
    {
        const Screen& screen = view.screen;
        EXPECT_EQ(flow.State().Step, 81);
        EXPECT_FALSE(screen[Control::Label1].visible);
        EXPECT_FALSE(screen[Control::Label3].visible);
        EXPECT_FALSE(screen[Control::Label6].visible);
        EXPECT_TRUE(screen[Control::Label4].visible);
        EXPECT_EQ(screen[Control::Label4].text, resultText);
        EXPECT_FALSE(screen[Control::RadioGroup1].visible);
        EXPECT_TRUE(screen[Control::Button1].visible);
        EXPECT_TRUE(screen[Control::Button1].enabled);
        EXPECT_EQ(screen[Control::Button1].text, Again);
        EXPECT_EQ(screen[Control::Button1].description, resultText);
        EXPECT_EQ(screen.focus, Control::Button1);
    }

    // No yes counted anywhere: the total and every block score zero.
    void ExpectNothingCounted()
    {
        const TTestState& state = flow.State();
        EXPECT_EQ(state.RunningTotal, 0.0);
        EXPECT_EQ(state.Choleric, 0.0);
        EXPECT_EQ(state.Sanguine, 0.0);
        EXPECT_EQ(state.Phlegmatic, 0.0);
        EXPECT_EQ(state.Melancholic, 0.0);
    }

    // A fresh pass: statement 1 and nothing remembered.
    void ExpectNewPassBegun()
    {
        ExpectStatementOnShow(1, false);
        EXPECT_EQ(flow.State().PendingAnswer, 0.0);
        ExpectNothingCounted();
    }

    // Answers statements `from`..80 and presses after each.
    void AnswerFrom(int from, const std::function<bool(int)>& yes)
    {
        for (int k = from; k <= 80; ++k) {
            user.AnswerAndPress(yes(k));
        }
    }

    RecordingPresentation view;
    TestFlow flow{view, ","};
    User user{flow, view};
};

// The flow once the window has been created and has run FormActivate.
class ActivatedFlowTest : public TestFlowTest {
protected:
    void SetUp() override
    {
        flow.FormActivate();
        view.TakeCalls();
    }
};

TEST_F(TestFlowTest, FormActivateSetsUpTheIntroduction)
{
    EXPECT_TRUE(view.calls.empty()); // the flow waits for the window
    flow.FormActivate();
    const Screen& screen = view.screen;
    EXPECT_EQ(flow.State().Step, 0);
    EXPECT_EQ(screen[Control::Label1].text, Introduction);
    EXPECT_TRUE(screen[Control::Label1].visible);
    EXPECT_FALSE(screen[Control::Label3].visible);
    EXPECT_TRUE(screen[Control::Label6].visible);
    EXPECT_EQ(screen[Control::Label6].text, "");
    EXPECT_EQ(screen[Control::Label4].text, "");
    EXPECT_FALSE(screen[Control::RadioGroup1].visible);
    EXPECT_FALSE(screen[Control::RadioGroup1].enabled);
    EXPECT_FALSE(screen.selectedAnswer.has_value());
    EXPECT_EQ(screen[Control::Button1].text, "Старт");
    EXPECT_EQ(screen[Control::Button1].description, Introduction);
    EXPECT_TRUE(screen[Control::Button1].visible);
    EXPECT_TRUE(screen[Control::Button1].enabled);
    EXPECT_EQ(screen.focus, Control::Button1);
    // In this order: the group is disabled before it is hidden.
    EXPECT_EQ(view.TakeCalls(), (std::vector<Call>{Disable(Control::RadioGroup1), Hide(Control::RadioGroup1),
                                                   Hide(Control::Label3), Text(Control::Label1, Introduction),
                                                   Describe(Control::Button1, Introduction), Focus(Control::Button1)}));
    const TTestState& state = flow.State();
    EXPECT_EQ(state.QuestionNo, 0.0);
    EXPECT_EQ(state.PendingAnswer, 0.0);
    EXPECT_EQ(state.RunningTotal, 0.0);
}

TEST_F(ActivatedFlowTest, StartPressShowsTheInstructionAndStatementOne)
{
    user.Press();
    ExpectNewPassBegun();
}

TEST_F(ActivatedFlowTest, ChoosingAnAnswerOnlySetsThePendingAnswerAndEnablesTheButton)
{
    user.Press();
    view.TakeCalls();
    flow.RadioGroup1Click(YesIndex);
    EXPECT_EQ(view.TakeCalls(), ChoiceCalls);
    EXPECT_EQ(flow.State().PendingAnswer, 1.0);
    flow.RadioGroup1Click(NoIndex);
    EXPECT_EQ(view.TakeCalls(), ChoiceCalls);
    EXPECT_EQ(flow.State().PendingAnswer, 0.0);
    EXPECT_EQ(flow.State().Step, 1);
    EXPECT_EQ(flow.State().RunningTotal, 0.0);
}

class AnswerIndexOutOfRange : public ActivatedFlowTest, public testing::WithParamInterface<int> {};

TEST_P(AnswerIndexOutOfRange, ThrowsAndChangesNothing)
{
    user.Press();
    user.Choose(YesIndex);
    view.TakeCalls();
    EXPECT_THROW(flow.RadioGroup1Click(GetParam()), std::out_of_range);
    EXPECT_TRUE(view.calls.empty());
    EXPECT_EQ(flow.State().PendingAnswer, 1.0);
    EXPECT_EQ(flow.State().Step, 1);
}

INSTANTIATE_TEST_SUITE_P(Indices, AnswerIndexOutOfRange, testing::Values(-1, 2, 3, INT_MIN, INT_MAX));

TEST_F(ActivatedFlowTest, AWholePassGoesThroughEveryStateAsTheUserSeesIt)
{
    // Yes to every third statement: 6, 7, 7 and 6 per block, 26 in all.
    const auto yes = [](int k) { return k % 3 == 0; };
    std::array<int, 4> scores{};
    user.Press();
    view.TakeCalls();
    for (int k = 1; k <= 80; ++k) {
        ExpectStatementOnShow(k, false);
        user.Choose(yes(k) ? YesIndex : NoIndex);
        EXPECT_EQ(view.TakeCalls(), ChoiceCalls);
        ExpectStatementOnShow(k, true);
        scores[static_cast<std::size_t>((k - 1) / 20)] += yes(k) ? 1 : 0;
        user.Press();
        view.TakeCalls();
        if (k < 80) {
            EXPECT_EQ(flow.State().PendingAnswer, yes(k) ? 1.0 : 0.0) << "kept after press " << k;
        }
        if (k == 20) {
            EXPECT_EQ(flow.State().Choleric, scores[0]);
        }
        if (k == 40) {
            EXPECT_EQ(flow.State().Sanguine, scores[1]);
        }
        if (k == 60) {
            EXPECT_EQ(flow.State().Phlegmatic, scores[2]);
        }
    }
    ASSERT_EQ(scores, (std::array<int, 4>{6, 7, 7, 6}));
    ExpectResultOnShow(ExpectedResultText(scores, ","));
    EXPECT_EQ(flow.State().RunningTotal, 26.0);
    EXPECT_EQ(flow.State().QuestionNo, 81.0);
    EXPECT_TRUE(view.noticeTexts.empty());

    user.Press();
    ExpectNewPassBegun();
}

// A screen reader speaks what a control carries as the focus lands on it:
// each press describes the statement to the group once, right before the
// focus goes there, and the result to the advance button before it takes
// the focus back.
TEST_F(ActivatedFlowTest, EachPressDescribesWhatTheFocusLandsOnOnceAndBeforeIt)
{
    const auto describedThenFocused = [](const std::vector<Call>& calls, Control control) {
        const auto described = std::count_if(calls.begin(), calls.end(), [control](const Call& call) {
            return call.kind == Call::SetDescription && call.control == control;
        });
        return calls.size() >= 2 && calls.back() == Focus(control) &&
               calls[calls.size() - 2].kind == Call::SetDescription && calls[calls.size() - 2].control == control &&
               described == (control == Control::RadioGroup1 ? 1 : 2);
    };
    user.Press();
    for (int k = 1; k <= 80; ++k) {
        const std::vector<Call> press = view.TakeCalls();
        EXPECT_TRUE(describedThenFocused(press, Control::RadioGroup1)) << "statement " << k;
        EXPECT_EQ(press[press.size() - 2], Describe(Control::RadioGroup1, AnswersDescription(k)));
        user.Choose(k == 33 ? YesIndex : NoIndex);
        view.TakeCalls();
        user.Press();
    }
    // The result press disables the button for its Next (the hint) and then
    // describes it with the result.
    EXPECT_TRUE(describedThenFocused(view.TakeCalls(), Control::Button1));
    ExpectResultOnShow(ExpectedResultText({0, 1, 0, 0}, ","));
}

TEST_F(ActivatedFlowTest, AClickOnTheSelectedOptionIsNoChoice)
{
    user.Press();
    view.TakeCalls();
    user.Choose(YesIndex);
    EXPECT_EQ(view.TakeCalls(), ChoiceCalls);
    user.Choose(YesIndex);
    EXPECT_TRUE(view.TakeCalls().empty());
    EXPECT_EQ(flow.State().PendingAnswer, 1.0);
    // The advance clears the group: the same option is a new choice again.
    user.Press();
    view.TakeCalls();
    user.Choose(YesIndex);
    EXPECT_EQ(view.TakeCalls(), ChoiceCalls);
    user.Press();
    EXPECT_EQ(flow.State().RunningTotal, 2.0);
}

class OneYes : public ActivatedFlowTest, public testing::WithParamInterface<int> {};

TEST_P(OneYes, CountsForTheBlockOfItsStatement)
{
    const int yesAt = GetParam();
    const int block = (yesAt - 1) / 20;
    user.Press();
    for (int k = 1; k <= 80; ++k) {
        user.AnswerAndPress(k == yesAt);
        if (k == 20) {
            EXPECT_EQ(flow.State().Choleric, block == 0 ? 1.0 : 0.0);
        }
        if (k == 40) {
            EXPECT_EQ(flow.State().Sanguine, block == 1 ? 1.0 : 0.0);
        }
        if (k == 60) {
            EXPECT_EQ(flow.State().Phlegmatic, block == 2 ? 1.0 : 0.0);
        }
    }
    std::array<int, 4> scores{};
    scores[static_cast<std::size_t>(block)] = 1;
    ExpectResultOnShow(ExpectedResultText(scores, ","));
    const TTestState& state = flow.State();
    EXPECT_EQ(state.RunningTotal, 1.0);
    EXPECT_EQ(state.Choleric, block == 0 ? 100.0 : 0.0);
    EXPECT_EQ(state.Sanguine, block == 1 ? 100.0 : 0.0);
    EXPECT_EQ(state.Phlegmatic, block == 2 ? 100.0 : 0.0);
    EXPECT_EQ(state.Melancholic, block == 3 ? 100.0 : 0.0);
}

INSTANTIATE_TEST_SUITE_P(EveryStatement, OneYes, testing::Range(1, 81));

TEST_F(ActivatedFlowTest, OneYesAtStatementTwentyIsCholericAndTwentyOneSanguine)
{
    user.Press();
    AnswerFrom(1, [](int k) { return k == 20; });
    EXPECT_EQ(view.screen[Control::Label4].text, "Ваш темперамет:\rна 100% холерический\rна 0% сангвинический\r"
                                                 "на 0% флегматический\rна 0% меланхолический");
    user.Press();
    for (int k = 1; k <= 20; ++k) {
        user.AnswerAndPress(false);
    }
    EXPECT_EQ(flow.State().Choleric, 0.0);
    user.AnswerAndPress(true); // statement 21
    EXPECT_EQ(flow.State().Choleric, 0.0);
    AnswerFrom(22, [](int) { return false; });
    EXPECT_EQ(view.screen[Control::Label4].text, "Ваш темперамет:\rна 0% холерический\rна 100% сангвинический\r"
                                                 "на 0% флегматический\rна 0% меланхолический");
}

TEST_F(ActivatedFlowTest, OnlyTheLastChoiceBeforeThePressCounts)
{
    user.Press();
    user.Choose(YesIndex);
    user.Choose(NoIndex);
    user.Press(); // statement 1: yes, then no
    EXPECT_EQ(flow.State().RunningTotal, 0.0);
    user.Choose(NoIndex);
    user.Choose(YesIndex);
    user.Press(); // statement 2: no, then yes
    EXPECT_EQ(flow.State().RunningTotal, 1.0);
    user.Choose(YesIndex);
    user.Choose(NoIndex);
    user.Choose(YesIndex);
    user.Choose(NoIndex);
    user.Press(); // statement 3
    EXPECT_EQ(flow.State().RunningTotal, 1.0);
    AnswerFrom(4, [](int k) { return k == 45; });
    ExpectResultOnShow(ExpectedResultText({1, 0, 1, 0}, ","));
}

TEST_F(ActivatedFlowTest, ThePendingAnswerOutlivesTheAdvanceButTheButtonWaitsForAChoice)
{
    user.Press();
    user.AnswerAndPress(true);
    EXPECT_EQ(flow.State().PendingAnswer, 1.0);
    EXPECT_FALSE(view.screen.selectedAnswer.has_value());
    EXPECT_FALSE(view.screen[Control::Button1].enabled);
    EXPECT_THROW(user.Press(), std::logic_error); // the user cannot skip statement 2
    EXPECT_EQ(flow.State().Step, 2);
    user.AnswerAndPress(false);
    EXPECT_EQ(flow.State().PendingAnswer, 0.0);
    EXPECT_EQ(flow.State().RunningTotal, 1.0);
}

// The flow once a pass of 80 "нет" has ended with the notice on show.
class NoticeOpenTest : public ActivatedFlowTest {
protected:
    void SetUp() override
    {
        ActivatedFlowTest::SetUp();
        user.Press();
        for (int k = 1; k < 80; ++k) {
            user.AnswerAndPress(false);
        }
        user.Choose(NoIndex);
        view.TakeCalls();
        user.Press();
        lastPress = view.TakeCalls();
        ASSERT_TRUE(view.screen.notice.has_value());
    }

    // The notice is open over the pass it ended: statement 80 behind it, the
    // state of that pass, and no control of the window holding the focus.
    void ExpectNoticeOverStatementEighty()
    {
        const Screen& screen = view.screen;
        EXPECT_EQ(screen.notice, std::optional<std::string>(UntruthfulNotice));
        EXPECT_EQ(view.noticeTexts, std::vector<std::string>{std::string(UntruthfulNotice)});
        EXPECT_EQ(screen[Control::Label4].text, StatementText(80));
        EXPECT_TRUE(screen[Control::Label4].visible);
        EXPECT_FALSE(screen[Control::Label1].visible);
        EXPECT_FALSE(screen[Control::Label3].visible);
        EXPECT_FALSE(screen[Control::Label6].visible);
        EXPECT_FALSE(screen[Control::RadioGroup1].visible);
        EXPECT_TRUE(screen[Control::Button1].enabled);
        EXPECT_EQ(screen[Control::Button1].text, ToResult);
        EXPECT_FALSE(screen.focus.has_value());
        EXPECT_EQ(flow.State().Step, 81);
        EXPECT_EQ(flow.State().QuestionNo, 81.0);
        ExpectNothingCounted();
    }

    std::vector<Call> lastPress; // what the press that counted statement 80 did
};

TEST_F(NoticeOpenTest, ThePressOpensTheNoticeLastAndPlacesNoFocus)
{
    // The notice is the last thing the press does (the recorder refuses any
    // operation after it), and the press places no focus before it either.
    ASSERT_FALSE(lastPress.empty());
    EXPECT_EQ(lastPress.back(), Notice(UntruthfulNotice));
    EXPECT_EQ(
        std::count_if(lastPress.begin(), lastPress.end(), [](const Call& call) { return call.kind == Call::SetFocus; }),
        0);
    ExpectNoticeOverStatementEighty();
}

TEST_F(NoticeOpenTest, TheDismissalBeginsTheFreshPassAsTheStartPressDoes)
{
    user.DismissNotice();
    const std::vector<Call> dismissal = view.TakeCalls();
    ExpectNewPassBegun();
    EXPECT_FALSE(view.screen.notice.has_value());

    // The same operations, focus included, as "Старт" on a new window.
    RecordingPresentation otherView;
    TestFlow otherFlow(otherView, ",");
    otherFlow.FormActivate();
    otherView.TakeCalls();
    User(otherFlow, otherView).Press();
    EXPECT_EQ(dismissal, otherView.TakeCalls());

    // And the new pass is a normal one.
    AnswerFrom(1, [](int k) { return k == 80; });
    ExpectResultOnShow(ExpectedResultText({0, 0, 0, 1}, ","));
    EXPECT_EQ(view.noticeTexts.size(), 1u);
}

// What reaches the flow while the notice is open: the front ends let no
// input through to the window then, and the flow takes none either. The
// recorder throws on any operation made while the notice is open.
struct InputBehindNotice {
    const char* name;
    std::vector<int> actions; // an answer index is a choice, AdvancePress a press of the advance button
};

constexpr int AdvancePress = -1;

class InputWhileNoticeOpen : public NoticeOpenTest, public testing::WithParamInterface<InputBehindNotice> {};

TEST_P(InputWhileNoticeOpen, ChangesNothingAndTheDismissalStillBeginsAFreshPass)
{
    for (const int action : GetParam().actions) {
        if (action == AdvancePress) {
            EXPECT_NO_THROW(flow.Button1Click());
        } else {
            EXPECT_NO_THROW(flow.RadioGroup1Click(action));
        }
        ExpectNoticeOverStatementEighty();
    }
    user.DismissNotice();
    ExpectNewPassBegun();
    // No choice was kept from behind the notice: either option is a new one.
    view.TakeCalls();
    user.Choose(YesIndex);
    EXPECT_EQ(view.TakeCalls(), ChoiceCalls);
    user.Choose(NoIndex);
    EXPECT_EQ(view.TakeCalls(), ChoiceCalls);
    user.Press();
    EXPECT_EQ(flow.State().Step, 2);
    EXPECT_EQ(flow.State().RunningTotal, 0.0);
}

const InputBehindNotice InputsBehindNotice[] = {
    {"Press", {AdvancePress}},
    {"Yes", {YesIndex}},
    {"No", {NoIndex}},
    {"YesThenPress", {YesIndex, AdvancePress}},
    {"PressTwice", {AdvancePress, AdvancePress}},
    {"NoYesPressNo", {NoIndex, YesIndex, AdvancePress, NoIndex}},
};

INSTANTIATE_TEST_SUITE_P(Inputs, InputWhileNoticeOpen, testing::ValuesIn(InputsBehindNotice),
                         [](const testing::TestParamInfo<InputBehindNotice>& row) {
                             return std::string(row.param.name);
                         });

TEST_F(NoticeOpenTest, AnAnswerIndexOutOfRangeStillThrows)
{
    // Not the recorder's std::logic_error: the flow makes no operation.
    EXPECT_THROW(flow.RadioGroup1Click(2), std::out_of_range);
    ExpectNoticeOverStatementEighty();
}

// A dismissal reported when no notice is open: before the window has been
// activated, at the introduction, during a pass, with the result on show,
// and a second report after the notice's own.
enum class Moment { BeforeActivation, IntroductionOnShow, StatementOnShow, ResultOnShow, AfterDismissal };

class DismissalWithoutNotice : public TestFlowTest, public testing::WithParamInterface<Moment> {};

TEST_P(DismissalWithoutNotice, ChangesNothing)
{
    const Moment moment = GetParam();
    if (moment != Moment::BeforeActivation) {
        flow.FormActivate();
    }
    switch (moment) {
    case Moment::BeforeActivation:
    case Moment::IntroductionOnShow: break;
    case Moment::StatementOnShow:
        user.Press();
        for (int k = 1; k <= 4; ++k) {
            user.AnswerAndPress(k % 2 == 0);
        }
        user.Choose(YesIndex);
        break;
    case Moment::ResultOnShow:
        user.Press();
        AnswerFrom(1, [](int k) { return k == 7; });
        break;
    case Moment::AfterDismissal:
        user.Press();
        AnswerFrom(1, [](int) { return false; });
        user.DismissNotice();
        break;
    }
    view.TakeCalls();
    const Screen before = view.screen;
    const TTestState state = flow.State();

    flow.NoticeDismissed();
    EXPECT_TRUE(view.calls.empty());
    EXPECT_EQ(view.screen, before);
    EXPECT_EQ(StateFields(flow.State()), StateFields(state));
}

INSTANTIATE_TEST_SUITE_P(Moments, DismissalWithoutNotice,
                         testing::Values(Moment::BeforeActivation, Moment::IntroductionOnShow, Moment::StatementOnShow,
                                         Moment::ResultOnShow, Moment::AfterDismissal));

TEST_F(ActivatedFlowTest, ASecondPassScoresIndependentlyOfTheFirst)
{
    user.Press();
    AnswerFrom(1, [](int k) { return k <= 20; });
    ExpectResultOnShow(ExpectedResultText({20, 0, 0, 0}, ","));
    user.Press(); // "Сначала"
    ExpectNewPassBegun();
    AnswerFrom(1, [](int k) { return k == 50 || k >= 78; });
    ExpectResultOnShow(ExpectedResultText({0, 0, 1, 3}, ","));
    EXPECT_EQ(view.screen[Control::Label4].text, "Ваш темперамет:\rна 0% холерический\rна 0% сангвинический\r"
                                                 "на 25% флегматический\rна 75% меланхолический");
}

TEST(TestFlowSeparator, TheResultAndNumbersUseTheGivenSeparator)
{
    RecordingPresentation view;
    TestFlow flow(view, ".");
    User user(flow, view);
    user.Press();
    for (int k = 1; k <= 80; ++k) {
        EXPECT_EQ(view.screen[Control::Label6].text, Number(k));
        user.AnswerAndPress(k == 1 || k == 21 || k == 41);
    }
    EXPECT_EQ(view.screen[Control::Label4].text, "Ваш темперамет:\rна 33.3% холерический\rна 33.3% сангвинический\r"
                                                 "на 33.3% флегматический\rна 0% меланхолический");
}

// A separator from a source is asked for when the first number is written,
// and once: never at start, where a browser's answer would hold up the page.
TEST(TestFlowSeparator, ASourceIsAskedOnceWhenTheFirstNumberIsWritten)
{
    RecordingPresentation view;
    int asked = 0;
    TestFlow flow(view, [&asked] {
        ++asked;
        return std::string(",");
    });
    User user(flow, view);
    flow.FormActivate();
    EXPECT_EQ(asked, 0);
    user.Press();
    EXPECT_EQ(asked, 1);
    for (int k = 1; k <= 80; ++k)
        user.AnswerAndPress(k == 1 || k == 21 || k == 41);
    user.Press(); // "Сначала"
    EXPECT_EQ(asked, 1);
    for (int k = 1; k <= 80; ++k)
        user.AnswerAndPress(k == 1 || k == 21 || k == 41);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(view.screen[Control::Label4].text, "Ваш темперамет:\rна 33,3% холерический\rна 33,3% сангвинический\r"
                                                 "на 33,3% флегматический\rна 0% меланхолический");
}

} // namespace
