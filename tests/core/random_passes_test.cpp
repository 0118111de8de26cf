// Many whole passes with random answers, scored against a plain count of the
// yes answers per block.

#include "questionnaire/statement_bank.h"
#include "questionnaire/test_flow.h"

#include "exact_shares.h"
#include "recording_presentation.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <random>
#include <string>

namespace {

using namespace questionnaire_test;
using questionnaire::NoIndex;
using questionnaire::TestFlow;
using questionnaire::YesIndex;

class RandomPasses : public testing::TestWithParam<std::string_view> {};

// The parameter is only the decimal separator, so the same seed replays the same answers once with
// a comma and once with a point.
TEST_P(RandomPasses, ResultMatchesTheCountOfYesAnswers)
{
    constexpr std::uint32_t Seed = 0x5eed2024;
    constexpr int Passes = 2000;
    const std::string_view separator = GetParam();
    SCOPED_TRACE(testing::Message() << "seed " << Seed);
    std::mt19937 generator(Seed);
    std::uniform_real_distribution<double> yesShare(0.0, 1.0);
    // One pass in ten is forced to all no, because a random yes share seldom leaves 80 answers
    // without a single yes. 2000 passes then give about 200 notices, well above the 100 asked for
    // at the end.
    std::bernoulli_distribution allNo(0.1);
    std::bernoulli_distribution changeOfMind(0.2);
    std::uniform_int_distribution<int> strayInputs(0, 3);
    constexpr int StrayPress = 2; // beside YesIndex and NoIndex
    static_assert(StrayPress != YesIndex && StrayPress != NoIndex);
    std::uniform_int_distribution<int> strayInput(0, StrayPress);

    RecordingPresentation view;
    TestFlow flow(view, std::string(separator));
    User user(flow, view);
    flow.FormActivate();
    user.Press(); // "Старт"
    int notices = 0;
    int results = 0;
    for (int pass = 0; pass < Passes; ++pass) {
        SCOPED_TRACE(testing::Message() << "pass " << pass);
        ASSERT_EQ(flow.State().Step, 1);
        ASSERT_EQ(view.screen[Control::Label4].text, questionnaire::StatementText(1));

        const bool nothingYes = allNo(generator);
        // The yes share is drawn anew for the pass, so the totals spread from a few yes answers to
        // nearly 80 instead of crowding round 40.
        std::bernoulli_distribution answer(nothingYes ? 0.0 : yesShare(generator));
        std::array<int, 4> scores{};
        for (int k = 1; k <= 80; ++k) {
            const bool yes = answer(generator);
            if (changeOfMind(generator)) {
                user.Choose(yes ? NoIndex : YesIndex); // the first thought, then the answer
            }
            user.Choose(yes ? YesIndex : NoIndex);
            user.Press();
            // Blocks are runs of 20 statements: k = 20 gives index 0, k = 21 gives 1 and k = 80
            // gives 3.
            scores[static_cast<std::size_t>((k - 1) / 20)] += yes ? 1 : 0;
        }

        // Decided by the count and not by nothingYes, since a very small yes share can also end
        // without a yes.
        if (scores == std::array<int, 4>{}) {
            ++notices;
            ASSERT_EQ(view.noticeTexts.size(), static_cast<std::size_t>(notices));
            // The last statement stays on show until the notice is dismissed;
            // a press or a choice that reaches the flow meanwhile is none.
            ASSERT_TRUE(view.screen.notice.has_value());
            ASSERT_EQ(view.screen[Control::Label4].text, questionnaire::StatementText(80));
            // The strays go straight to the flow because User throws while a notice is open. The
            // recording view throws in turn if the flow answers one with a presentation call.
            for (int stray = strayInputs(generator); stray > 0; --stray) {
                const int input = strayInput(generator);
                if (input == StrayPress) {
                    flow.Button1Click();
                } else {
                    flow.RadioGroup1Click(input);
                }
            }
            ASSERT_EQ(flow.State().Step, 81);
            ASSERT_EQ(flow.State().RunningTotal, 0.0);
            ASSERT_EQ(view.screen[Control::Button1].text, "Результат");
            user.DismissNotice();
            // The new pass has begun.
            ASSERT_EQ(flow.State().RunningTotal, 0.0);
            ASSERT_EQ(view.screen[Control::Button1].text, "Далее");
        } else {
            ++results;
            ASSERT_EQ(view.noticeTexts.size(), static_cast<std::size_t>(notices));
            ASSERT_EQ(view.screen[Control::Label4].text, ExpectedResultText(scores, separator))
                << "scores " << scores[0] << ", " << scores[1] << ", " << scores[2] << ", " << scores[3];
            ASSERT_EQ(view.screen[Control::Button1].text, "Сначала");
            // Starts the next pass; the checks at the top of the loop then see whether it begins
            // at statement 1.
            user.Press();
        }
        // Keeps the record from growing over 2000 passes. noticeTexts is left alone, as it is
        // compared with the running count.
        view.calls.clear();
    }
    // Both endings were exercised many times.
    EXPECT_GT(notices, 100);
    EXPECT_GT(results, 1000);
}

INSTANTIATE_TEST_SUITE_P(Separators, RandomPasses, testing::Values(",", "."),
                         [](const testing::TestParamInfo<std::string_view>& row) {
                             return std::string(row.param == "," ? "Comma" : "Point");
                         });

} // namespace
