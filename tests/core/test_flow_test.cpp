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

constexpr std::string_view Introduction =
    "Тест позволяет определить процентное соотно-\rшение типов темперамента, присущее конкрет-\rному человеку";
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
        EXPECT_EQ(screen.focus, Control::Button1);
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
    EXPECT_TRUE(screen[Control::Button1].visible);
    EXPECT_TRUE(screen[Control::Button1].enabled);
    EXPECT_EQ(screen.focus, Control::Button1);
    // In this order: the group is disabled before it is hidden.
    EXPECT_EQ(view.TakeCalls(),
              (std::vector<Call>{Disable(Control::RadioGroup1), Hide(Control::RadioGroup1), Hide(Control::Label3),
                                 Text(Control::Label1, Introduction), Focus(Control::Button1)}));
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
    EXPECT_EQ(view.TakeCalls(), std::vector<Call>{Enable(Control::Button1)});
    EXPECT_EQ(flow.State().PendingAnswer, 1.0);
    flow.RadioGroup1Click(NoIndex);
    EXPECT_EQ(view.TakeCalls(), std::vector<Call>{Enable(Control::Button1)});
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
        EXPECT_EQ(view.TakeCalls(), std::vector<Call>{Enable(Control::Button1)});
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
    EXPECT_TRUE(view.noticeScreens.empty());

    user.Press();
    ExpectNewPassBegun();
}

TEST_F(ActivatedFlowTest, AClickOnTheSelectedOptionIsNoChoice)
{
    user.Press();
    view.TakeCalls();
    user.Choose(YesIndex);
    EXPECT_EQ(view.TakeCalls(), std::vector<Call>{Enable(Control::Button1)});
    user.Choose(YesIndex);
    EXPECT_TRUE(view.TakeCalls().empty());
    EXPECT_EQ(flow.State().PendingAnswer, 1.0);
    // The advance clears the group: the same option is a new choice again.
    user.Press();
    view.TakeCalls();
    user.Choose(YesIndex);
    EXPECT_EQ(view.TakeCalls(), std::vector<Call>{Enable(Control::Button1)});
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

TEST_F(ActivatedFlowTest, AllNoShowsTheNoticeOverStatementEightyThenBeginsAgain)
{
    TTestState duringNotice;
    view.duringNotice = [&] { duringNotice = flow.State(); };
    user.Press();
    AnswerFrom(1, [](int) { return false; });
    EXPECT_EQ(view.noticeTexts, std::vector<std::string>{std::string(UntruthfulNotice)});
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

} // namespace
