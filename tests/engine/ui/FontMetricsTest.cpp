#include <gtest/gtest.h>

#include <fstream>

#include "engine/platform/AssetFolder.h"
#include "engine/ui/FontMetrics.h"
#include "tests/support/TempFolder.h"

namespace {

TEST(FontMetricsTest, TheInterfaceFontMeasuresEachGlyphByItsOwnAdvance) {
    engine::FontMetrics font;
    std::string error;
    ASSERT_TRUE(font.Load(engine::AssetFolder::Resolve(engine::FontMetrics::kTextFont), error)) << error;
    // A proportional font: narrow and wide letters differ, unlike the old flat 0.55 em a letter.
    EXPECT_LT(font.Measure("iiii", 32), font.Measure("WWWW", 32));
    EXPECT_FLOAT_EQ(font.Measure("", 32), 0.0f);
    // Widths grow with the size and add up word by word.
    EXPECT_NEAR(font.Measure("Coins in the bank", 48), 1.5f * font.Measure("Coins in the bank", 32), 0.01f);
    EXPECT_NEAR(font.Measure("Coins bank", 32), font.Measure("Coins", 32) + font.Measure(" bank", 32), 0.01f);
    // What the atlas cannot draw measures as the '?' drawn instead, malformed bytes too.
    EXPECT_FLOAT_EQ(font.Measure("\xE2\x86\x92", 32), font.Measure("?", 32));
    EXPECT_FLOAT_EQ(font.Measure("\xC3", 32), font.Measure("?", 32));
    // The interface measures with it.
    EXPECT_FLOAT_EQ(engine::FontMetrics::Interface()("Resume", 32), font.Measure("Resume", 32));
}

TEST(FontMetricsTest, AMissingOrBrokenFileIsAnErrorNamingIt) {
    testing_support::TempFolder folder;
    const auto junk = folder.path() / "junk.ttf";
    std::ofstream(junk) << "not a font";
    for (const auto& file : {folder.path() / "missing.ttf", junk}) {
        engine::FontMetrics font;
        std::string error;
        EXPECT_FALSE(font.Load(file, error));
        EXPECT_NE(error.find(file.string()), std::string::npos) << error;
    }
}

}  // namespace
