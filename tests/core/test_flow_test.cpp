#include "questionnaire/test_flow.h"

#include "questionnaire/statement_bank.h"

#include "exact_shares.h"
#include "recording_presentation.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace questionnaire_test;
using questionnaire::NoIndex;
using questionnaire::StatementText;
using questionnaire::TestFlow;
using questionnaire::YesIndex;

constexpr std::string_view Instruction =
    "Отметьте те качества темперамента, указанные\rниже, которые для Вас обычны, повседневны";
constexpr std::string_view Further = "Далее";
constexpr std::string_view ToResult = "Результат";
constexpr std::string_view Again = "Сначала";
constexpr std::string_view UntruthfulNotice = "Вы неправдиво отвечали на вопросы";

std::string Number(int k)
{
    return "Ворос №" + std::to_string(k);
}

// What a press at step 0 (and after a reset) does, in order.
std::vector<Call> StepZeroCalls()
{
    return {Show(Control::Label1),
            Show(Control::RadioGroup1),
            Text(Control::Label1, Instruction),
            Show(Control::Label3),
            Show(Control::Label6),
            Text(Control::Label4, StatementText(1)),
            Text(Control::Button1, Further),
            Clear(),
            Enable(Control::RadioGroup1),
            Disable(Control::Button1),
            Text(Control::Label6, Number(1))};
}

// What the press at step k (1..79) does: the next statement, then Next.
std::vector<Call> StatementPressCalls(int k)
{
    std::vector<Call> calls = {Text(Control::Label4, StatementText(k + 1)), Clear(), Enable(Control::RadioGroup1),
                               Disable(Control::Button1), Text(Control::Label6, Number(k + 1))};
    if (k == 79) {
        calls.push_back(Text(Control::Button1, ToResult));
    }
    return calls;
}

// The part of the press at step 80 before the evaluation.
std::vector<Call> LastPressCalls()
{
    return {Clear(),
            Enable(Control::RadioGroup1),
            Disable(Control::Button1),
            Text(Control::Label6, Number(81)),
            Hide(Control::RadioGroup1),
            Enable(Control::Button1),
            Hide(Control::Label1),
            Hide(Control::Label3),
            Hide(Control::Label6)};
}

std::vector<Call> Joined(std::vector<Call> first, const std::vector<Call>& second)
{
    first.insert(first.end(), second.begin(), second.end());
    return first;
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
    }

    // A fresh pass: statement 1 and nothing remembered.
    void ExpectNewPassBegun()
    {
        ExpectStatementOnShow(1, false);
        const TTestState& state = flow.State();
        EXPECT_EQ(state.PendingAnswer, 0.0);
        EXPECT_EQ(state.RunningTotal, 0.0);
        EXPECT_EQ(state.Choleric, 0.0);
        EXPECT_EQ(state.Sanguine, 0.0);
        EXPECT_EQ(state.Phlegmatic, 0.0);
        EXPECT_EQ(state.Melancholic, 0.0);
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

TEST_F(TestFlowTest, DoesNothingBeforeTheFirstPress)
{
    EXPECT_TRUE(view.calls.empty());
    const TTestState& state = flow.State();
    EXPECT_EQ(state.Step, 0);
    EXPECT_EQ(state.QuestionNo, 0.0);
    EXPECT_EQ(state.PendingAnswer, 0.0);
    EXPECT_EQ(state.RunningTotal, 0.0);
    EXPECT_EQ(view.screen[Control::Button1].text, StartCaption);
}

TEST_F(TestFlowTest, StartPressShowsTheInstructionAndStatementOne)
{
    user.Press();
    EXPECT_EQ(view.TakeCalls(), StepZeroCalls());
    ExpectNewPassBegun();
}

TEST_F(TestFlowTest, ChoosingAnAnswerOnlySetsThePendingAnswerAndEnablesTheButton)
{
    user.Press();
    view.TakeCalls();
    flow.RadioGroup1Click(YesIndex);
    EXPECT_EQ(view.TakeCalls(), std::vector<Call>{Enable(Control::Button1)});
    EXPECT_EQ(flow.State().PendingAnswer, 1.0);
    flow.RadioGroup1Click(NoIndex);
    EXPECT_EQ(view.TakeCalls(), std::vector<Call>{Enable(Control::Button1)});
    EXPECT_EQ(flow.State().PendingAnswer, 0.0);
    EXPECT_EQ(flow.State().Step, 1);
    EXPECT_EQ(flow.State().RunningTotal, 0.0);
}

class AnswerIndexOutOfRange : public TestFlowTest, public testing::WithParamInterface<int> {};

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

TEST_F(TestFlowTest, AWholePassGoesThroughEveryStateWithTheStatedOperations)
{
    // Yes to every third statement: 6, 7, 7 and 6 per block, 26 in all.
    const auto yes = [](int k) { return k % 3 == 0; };
    std::array<int, 4> scores{};
    user.Press();
    view.TakeCalls();
    for (int k = 1; k <= 80; ++k) {
        ExpectStatementOnShow(k, false);
        user.Choose(yes(k) ? YesIndex : NoIndex);
        EXPECT_EQ(view.TakeCalls(), std::vector<Call>{Enable(Control::Button1)});
        ExpectStatementOnShow(k, true);
        scores[static_cast<std::size_t>((k - 1) / 20)] += yes(k) ? 1 : 0;
        user.Press();
        if (k < 80) {
            EXPECT_EQ(view.TakeCalls(), StatementPressCalls(k)) << "press at step " << k;
            EXPECT_FALSE(view.screen[Control::Button1].enabled) << "after press " << k;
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
    const std::string result = ExpectedResultText(scores, ",");
    EXPECT_EQ(view.TakeCalls(),
              Joined(LastPressCalls(), {Text(Control::Label4, result), Text(Control::Button1, Again)}));
    ExpectResultOnShow(result);
    EXPECT_EQ(flow.State().RunningTotal, 26.0);
    EXPECT_EQ(flow.State().QuestionNo, 81.0);
    EXPECT_TRUE(view.noticeScreens.empty());

    user.Press();
    EXPECT_EQ(view.TakeCalls(), StepZeroCalls());
    ExpectNewPassBegun();
}

class OneYes : public TestFlowTest, public testing::WithParamInterface<int> {};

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

TEST_F(TestFlowTest, OneYesAtStatementTwentyIsCholericAndTwentyOneSanguine)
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

TEST_F(TestFlowTest, OnlyTheLastChoiceBeforeThePressCounts)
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

TEST_F(TestFlowTest, ThePendingAnswerOutlivesTheAdvanceButTheButtonWaitsForAChoice)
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

TEST_F(TestFlowTest, AllNoShowsTheNoticeOverStatementEightyThenBeginsAgain)
{
    TTestState duringNotice;
    view.duringNotice = [&] { duringNotice = flow.State(); };
    user.Press();
    AnswerFrom(1, [](int) { return false; });
    // The first 79 presses behave as always; look at the last one.
    std::vector<Call> calls = view.TakeCalls();
    const std::vector<Call> expectedLast =
        Joined(Joined(LastPressCalls(), {Notice(UntruthfulNotice)}), StepZeroCalls());
    ASSERT_GE(calls.size(), expectedLast.size());
    EXPECT_EQ(std::vector<Call>(calls.end() - static_cast<std::ptrdiff_t>(expectedLast.size()), calls.end()),
              expectedLast);

    ASSERT_EQ(view.noticeScreens.size(), 1u);
    const Screen& behind = view.noticeScreens.front();
    EXPECT_EQ(behind[Control::Label4].text, StatementText(80));
    EXPECT_FALSE(behind[Control::Label1].visible);
    EXPECT_FALSE(behind[Control::Label3].visible);
    EXPECT_FALSE(behind[Control::Label6].visible);
    EXPECT_FALSE(behind[Control::RadioGroup1].visible);
    EXPECT_TRUE(behind[Control::Button1].enabled);
    EXPECT_EQ(behind[Control::Button1].text, ToResult);
    EXPECT_EQ(duringNotice.Step, 81);
    EXPECT_EQ(duringNotice.RunningTotal, 0.0);
    EXPECT_EQ(duringNotice.Melancholic, 0.0);

    ExpectNewPassBegun();

    // And the new pass is a normal one.
    AnswerFrom(1, [](int k) { return k == 80; });
    ExpectResultOnShow(ExpectedResultText({0, 0, 0, 1}, ","));
    EXPECT_EQ(view.noticeScreens.size(), 1u);
}

TEST_F(TestFlowTest, ASecondPassScoresIndependentlyOfTheFirst)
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

} // namespace
