/*
 * Checks the interface theme from three sides: the shipped file matches the defaults compiled into
 * Theme, a partial theme overrides just the values it gives, and a malformed one is refused with
 * an error naming the culprit. Load reads a file and Parse takes JSON text; both return an empty
 * optional on failure and fill the error string.
 */
#include <gtest/gtest.h>

#include "engine/platform/AssetFolder.h"
#include "engine/ui/Theme.h"

namespace {

TEST(ThemeTest, TheShippedThemeIsTheBuiltInLook) {
    std::string error;
    const std::optional<engine::Theme> shipped =
        engine::Theme::Load(engine::AssetFolder::Resolve(engine::Theme::kFile), error);
    ASSERT_TRUE(shipped) << error;
    // A default-constructed theme holds the built-in values.
    const engine::Theme built;
    // The file writes each colour to the nearest of 256 steps.
    for (const auto& [file, own] : {std::pair{shipped->card, built.card}, std::pair{shipped->button, built.button},
                                   std::pair{shipped->scrim, built.scrim}, std::pair{shipped->text, built.text},
                                   std::pair{shipped->buttonChosen, built.buttonChosen}})
        for (int c = 0; c < 4; ++c) EXPECT_NEAR(file[c], own[c], 1.0f / 255.0f);
    // Unlike colours, radii and spacing are not rounded to steps, so they must match as floats.
    EXPECT_FLOAT_EQ(shipped->cardRadius, built.cardRadius);
    EXPECT_FLOAT_EQ(shipped->buttonRadius, built.buttonRadius);
    // The layout tests lay out with the built-in spacing: the file's must be the same.
    EXPECT_FLOAT_EQ(shipped->margin, built.margin);
    EXPECT_FLOAT_EQ(shipped->gap, built.gap);
    EXPECT_FLOAT_EQ(shipped->cardPadding, built.cardPadding);
}

TEST(ThemeTest, ValuesItGivesReplaceTheDefaultsAndTheRestStay) {
    std::string error;
    const auto theme = engine::Theme::Parse(
        R"({"colors": {"button": "#336699"}, "radii": {"card": 8}, "spacing": {"gap": 9.5}})", error);
    ASSERT_TRUE(theme) << error;
    // Each pair of hex digits is one channel over 255: 0x33 is 51, giving 0.2, and 0x99 is 153,
    // giving 0.6. Six digits carry no alpha, which then is 1.
    EXPECT_NEAR(theme->button.r, 0x33 / 255.0f, 1e-6f);
    EXPECT_NEAR(theme->button.b, 0x99 / 255.0f, 1e-6f);
    EXPECT_FLOAT_EQ(theme->button.a, 1.0f);
    EXPECT_FLOAT_EQ(theme->cardRadius, 8.0f);
    EXPECT_EQ(theme->card, engine::Theme{}.card);
    EXPECT_FLOAT_EQ(theme->gap, 9.5f);
    EXPECT_FLOAT_EQ(theme->margin, engine::Theme{}.margin);
}

TEST(ThemeTest, ABrokenThemeIsRefusedWithTheFieldNamed) {
    struct Case {
        const char* json;
        // Text the error must contain: the section and field joined by a dot, or the section alone
        // when that is what is wrong.
        const char* named;
    } cases[] = {{"not json", "not a JSON object"},
                 {"[1, 2]", "not a JSON object"},
                 {R"({"colours": {}})", "colours"},
                 {R"({"colors": {"button": "orange"}})", "colors.button"},
                 {R"({"colors": {"button": "#12345"}})", "colors.button"},
                 {R"({"colors": {"button": "#GG0000"}})", "colors.button"},
                 {R"({"colors": {"buton": "#FF0000"}})", "colors.buton"},
                 {R"({"radii": {"card": -1}})", "radii.card"},
                 {R"({"radii": {"card": "big"}})", "radii.card"},
                 {R"({"radii": []})", "radii"},
                 {R"({"spacing": {"gap": 101}})", "spacing.gap"},
                 {R"({"spacing": {"margin": "wide"}})", "spacing.margin"},
                 {R"({"spacing": {"padding": 4}})", "spacing.padding"}};
    for (const Case& c : cases) {
        // Fresh for each case, so a message left by an earlier one cannot satisfy the search.
        std::string error;
        EXPECT_FALSE(engine::Theme::Parse(c.json, error)) << c.json;
        EXPECT_NE(error.find(c.named), std::string::npos) << c.json << ": " << error;
    }
    std::string error;
    EXPECT_FALSE(engine::Theme::Load("/nonexistent/theme.json", error));
    EXPECT_NE(error.find("/nonexistent/theme.json"), std::string::npos);
}

}  // namespace
