/*
 * Checks how colour-tagged text is split into runs and how runs are then wrapped into lines. The
 * split cases form a table: each row goes through SplitColorRuns with white as the base colour,
 * and the result is compared run by run. The wrapping tests give WrapRuns a made-up measure of ten
 * units a character, so the expected breaks can be worked out by counting characters.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/TextRun.h"

namespace {

using engine::TextRun;

const glm::vec4 kWhite{1.0f};
const glm::vec4 kRed{1.0f, 0.0f, 0.0f, 1.0f};
const glm::vec4 kGreen{0.0f, 1.0f, 0.0f, 1.0f};

struct RunCase {
    const char* name;
    std::string text;
    std::vector<TextRun> runs;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case name for a
// failing row instead of dumping its bytes.
void PrintTo(const RunCase& c, std::ostream* os) {
    *os << c.name;
}

class SplitColorRunsTest : public ::testing::TestWithParam<RunCase> {};

TEST_P(SplitColorRunsTest, SplitsAsAPlayerSeesIt) {
    const RunCase& c = GetParam();
    const auto runs = engine::SplitColorRuns(c.text, kWhite);
    // This has to stop the test on a mismatch, because the loop below indexes c.runs with
    // positions taken from runs.
    ASSERT_EQ(runs.size(), c.runs.size()) << c.text;
    for (size_t i = 0; i < runs.size(); ++i) {
        EXPECT_EQ(runs[i].text, c.runs[i].text) << c.text << " run " << i;
        // The tolerance of 0.001 is finer than one step of a two-digit hex channel, 1/255 or about
        // 0.0039.
        for (int k = 0; k < 4; ++k)
            EXPECT_NEAR(runs[i].color[k], c.runs[i].color[k], 1e-3f) << c.text << " run " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Tags, SplitColorRunsTest,
    ::testing::Values(RunCase{"plain", "LEVEL 3", {{"LEVEL 3", kWhite}}},
                      RunCase{"one tag",
                              "Fuel <color=#FF0000FF>LOW</color>!",
                              {{"Fuel ", kWhite}, {"LOW", kRed}, {"!", kWhite}}},
                      RunCase{"six digits", "<color=#00ff00>go</color>", {{"go", kGreen}}},
                      RunCase{"nested returns to outer",
                              "<color=#FF0000FF>a<color=#00FF00FF>b</color>c</color>",
                              {{"a", kRed}, {"b", kGreen}, {"c", kRed}}},
                      RunCase{"transparent run kept invisible",
                              "500<color=#FFFFFF00> coins</color>",
                              {{"500", kWhite}, {" coins", {1, 1, 1, 0}}}},
                      RunCase{"hidden inside hidden stays hidden",
                              "<color=#00000000>x<color=#FF0000FF>y</color>z</color>w",
                              {{"xyz", {0, 0, 0, 0}}, {"w", kWhite}}},
                      RunCase{"malformed tag shown as written",
                              "<color=red>hot</color>",
                              {{"<color=red>hot</color>", kWhite}}},
                      RunCase{"stray closing tag shown", "a</color>b", {{"a</color>b", kWhite}}},
                      RunCase{"empty", "", {}}),
    [](const auto& info) {
        std::string n = info.param.name;
        // GoogleTest allows only letters, digits and underscores here, so "one tag" becomes
        // one_tag. Names must still differ from each other after this.
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST(WrapRunsTest, BreaksAtSpacesWithinTheWidthAndKeepsEachWordsColour) {
    const engine::MeasureText measure = [](std::string_view t, float) {
        return 10.0f * static_cast<float>(t.size());
    };
    const auto runs = engine::SplitColorRuns("drive to the <color=#FF0000FF>red zone</color> now", kWhite);
    const auto lines = engine::WrapRuns(runs, 10, 120, measure);
    ASSERT_EQ(lines.size(), 2u);
    // "drive to the" is 12 characters: exactly the width.
    ASSERT_EQ(lines[0].size(), 1u);
    // Adding " red" would make 16 characters, 160 units against 120, so the line ends here and the
    // space at the break is on neither line.
    EXPECT_EQ(lines[0][0].text, "drive to the");
    ASSERT_EQ(lines[1].size(), 2u);
    EXPECT_EQ(lines[1][0].text, "red zone");
    EXPECT_EQ(lines[1][0].color, kRed);
    // This space is inside the line, so it stays: "red zone now" is again 12 characters.
    EXPECT_EQ(lines[1][1].text, " now");
    EXPECT_EQ(lines[1][1].color, kWhite);
}

TEST(WrapRunsTest, ExplicitBreaksAndOverlongWords) {
    const engine::MeasureText measure = [](std::string_view t, float) {
        return 10.0f * static_cast<float>(t.size());
    };
    // Five characters fit in 50 units. The newline ends the first line after "a", and the
    // 15-character word fills the second alone, which pushes "b" to a third.
    const auto lines = engine::WrapRuns({{"a\nextraordinarily b", kWhite}}, 10, 50, measure);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0][0].text, "a");
    EXPECT_EQ(lines[1][0].text, "extraordinarily");  // longer than the line, kept whole
    EXPECT_EQ(lines[2][0].text, "b");
}

}  // namespace
