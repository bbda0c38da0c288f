// The icon font is cut down to the icons the interface names (tools/subset-icons.sh): every one of
// them must still have its own glyph, or it would draw as nothing.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/platform/AssetFolder.h"
#include "engine/render/gl/IconNames.h"

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb/stb_truetype.h>

namespace {

TEST(IconFont, HasAGlyphForEveryIconTheInterfaceNames) {
    std::ifstream in(engine::AssetFolder::Resolve("fonts/MaterialIcons-Regular.ttf"), std::ios::binary);
    ASSERT_TRUE(in) << "no icon font in the assets";
    const std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    stbtt_fontinfo font{};
    ASSERT_NE(stbtt_InitFont(&font, data.data(), stbtt_GetFontOffsetForIndex(data.data(), 0)), 0);
    const std::vector<uint32_t> icons = engine::IconCodepoints();
    ASSERT_FALSE(icons.empty());
    for (uint32_t cp : icons) {
        const int glyph = stbtt_FindGlyphIndex(&font, static_cast<int>(cp));
        char hex[16];
        std::snprintf(hex, sizeof hex, "U+%04X", cp);
        EXPECT_NE(glyph, 0) << hex << " is not in the icon font: run tools/subset-icons.sh";
        if (glyph != 0) {
            EXPECT_FALSE(stbtt_IsGlyphEmpty(&font, glyph)) << hex << " has no outline";
        }
    }
}

}  // namespace
