#include "engine/render/gl/PictureMips.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/platform/AssetFolder.h"

namespace {

// Each level halves the one above down to 1×1, averaging 2×2 blocks; an odd edge folds into its
// neighbour instead of being dropped or read past the end.
TEST(PictureMips, EachLevelIsTheBoxFilteredHalfOfTheOneAbove) {
    struct Case {
        int w, h;
        std::vector<std::pair<int, int>> sizes;
    };
    const Case cases[] = {
        {4, 2, {{4, 2}, {2, 1}, {1, 1}}},
        {3, 3, {{3, 3}, {1, 1}}},
        {1, 5, {{1, 5}, {1, 2}, {1, 1}}},
        {1, 1, {{1, 1}}},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> rgba(static_cast<size_t>(c.w * c.h * 4));
        for (size_t i = 0; i < rgba.size(); ++i) rgba[i] = static_cast<uint8_t>(i * 7);
        const engine::PictureMips mips = engine::PictureMips::FromRgba(rgba.data(), c.w, c.h);
        ASSERT_EQ(mips.levels.size(), c.sizes.size()) << c.w << "x" << c.h;
        for (size_t l = 0; l < c.sizes.size(); ++l)
            EXPECT_EQ(mips.levels[l].size(), static_cast<size_t>(c.sizes[l].first * c.sizes[l].second * 4))
                << c.w << "x" << c.h << " level " << l;
        EXPECT_EQ(mips.levels[0], rgba);
    }
    // Two pixels side by side over two rows: one pixel of their rounded mean, channel by channel.
    const std::vector<uint8_t> two = {0, 10, 255, 255, 100, 11, 0, 255, 50, 12, 255, 0, 51, 13, 0, 0};
    const engine::PictureMips mips = engine::PictureMips::FromRgba(two.data(), 2, 2);
    ASSERT_EQ(mips.levels.size(), 2u);
    EXPECT_EQ(mips.levels[1], (std::vector<uint8_t>{50, 12, 128, 128}));
}

TEST(PictureMips, TheGamesPicturesDecodeAndABrokenOneSaysWhy) {
    const engine::PictureMips logo = engine::PictureMips::Decode(engine::AssetFolder::Resolve("ui/haulroad_logo.png"));
    EXPECT_EQ(logo.error, "");
    EXPECT_EQ(logo.width, 1024);
    EXPECT_EQ(logo.height, 512);
    EXPECT_EQ(logo.levels.size(), 11u);  // 1024×512 down to 1×1
    const engine::PictureMips missing = engine::PictureMips::Decode("/nonexistent/picture.png");
    EXPECT_TRUE(missing.levels.empty());
    EXPECT_NE(missing.error.find("/nonexistent/picture.png"), std::string::npos);
}

}  // namespace
