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

TEST_P(RandomPasses, ResultMatchesTheCountOfYesAnswers)
{
    constexpr std::uint32_t Seed = 0x5eed2024;
    constexpr int Passes = 2000;
    const std::string_view separator = GetParam();
    SCOPED_TRACE(testing::Message() << "seed " << Seed);
    std::mt19937 generator(Seed);
    std::uniform_real_distribution<double> yesShare(0.0, 1.0);
    std::bernoulli_distribution allNo(0.1);
    std::bernoulli_distribution changeOfMind(0.2);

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
        std::bernoulli_distribution answer(nothingYes ? 0.0 : yesShare(generator));
        std::array<int, 4> scores{};
        for (int k = 1; k <= 80; ++k) {
            const bool yes = answer(generator);
            if (changeOfMind(generator)) {
                user.Choose(yes ? NoIndex : YesIndex); // the first thought, then the answer
            }
            user.Choose(yes ? YesIndex : NoIndex);
            user.Press();
            scores[static_cast<std::size_t>((k - 1) / 20)] += yes ? 1 : 0;
        }

        if (scores == std::array<int, 4>{}) {
            ++notices;
            ASSERT_EQ(view.noticeScreens.size(), static_cast<std::size_t>(notices));
            // The new pass has begun already.
            ASSERT_EQ(flow.State().RunningTotal, 0.0);
            ASSERT_EQ(view.screen[Control::Button1].text, "Далее");
        } else {
            ++results;
            ASSERT_EQ(view.noticeScreens.size(), static_cast<std::size_t>(notices));
            ASSERT_EQ(view.screen[Control::Label4].text, ExpectedResultText(scores, separator))
                << "scores " << scores[0] << ", " << scores[1] << ", " << scores[2] << ", " << scores[3];
            ASSERT_EQ(view.screen[Control::Button1].text, "Сначала");
            user.Press();
        }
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
