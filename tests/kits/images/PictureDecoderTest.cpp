#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "kits/images/PictureDecoder.h"

namespace {

// A file that can't be opened gives an empty string, not an exception.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Loaded before any test runs, so a missing file shows up as the first test's empty check.
const std::string kRed = ReadFile(HAULROAD_TEST_DATA "/red.png");

TEST(PictureDecoderTest, APngBecomesTheWholePictureWithItsPivotAtTheCentre) {
    ASSERT_FALSE(kRed.empty());
    const auto decoded = kits::PictureDecoder::Decode(kRed);
    ASSERT_TRUE(decoded.picture) << decoded.error;
    const engine::Picture& p = *decoded.picture;
    EXPECT_EQ(p.width, 8);
    EXPECT_EQ(p.height, 8);
    EXPECT_EQ(p.rgba.size(), 8u * 8u * 4u);
    EXPECT_EQ(p.rgba[0], 255);
    EXPECT_EQ(p.rgba[1], 0);
    EXPECT_EQ(p.rgba[3], 255);
    EXPECT_EQ(p.rectWidth, 8);
    EXPECT_EQ(p.rectHeight, 8);
    EXPECT_FLOAT_EQ(p.pivotX, 0.5f);
    EXPECT_FLOAT_EQ(p.pivotY, 0.5f);
}

// Pictures come from a server we do not control. Only PNG is read, by libpng, which checks what the
// old decoder skipped (chunk checksums); the size in the header is checked before libpng sees the file.
TEST(PictureDecoderTest, WhatDoesNotDecodeOrIsTooLargeIsAnErrorNotACrash) {
    const auto withHeaderSize = [](uint32_t w, uint32_t h) {
        std::string bytes = kRed;
        for (int i = 0; i < 4; ++i) {
            bytes[16 + i] = static_cast<char>(w >> (24 - 8 * i));
            bytes[20 + i] = static_cast<char>(h >> (24 - 8 * i));
        }
        return bytes;
    };
    std::string badChecksum = kRed;
    const size_t idat = badChecksum.find("IDAT");
    ASSERT_NE(idat, std::string::npos);
    badChecksum[idat + 4 + 18] ^= 0x01;  // the first byte of the chunk's CRC, after its 18 data bytes
    // Huffman table counts adding up past 256 made the old decoder write out of bounds.
    const std::string craftedJpeg("\xff\xd8\xff\xc4\x00\x23\x00\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff"
                                  "\xff\xff\xff\xff\xff\xff\xff\xd9",
                                  26);
    struct Case {
        const char* name;
        std::string bytes;
        const char* error;
    };
    const Case cases[] = {
        {"Empty", "", "not a PNG picture"},
        {"Text", "<html>not found</html>", "not a PNG picture"},
        {"Gif", "GIF89a\x01\x00\x01\x00", "not a PNG picture"},
        {"CraftedJpeg", craftedJpeg, "not a PNG picture"},
        {"TruncatedPng", kRed.substr(0, 40), "picture does not decode"},
        {"PngSignatureOnly", kRed.substr(0, 8), "picture does not decode: no header chunk"},
        {"ChunkChecksumWrong", badChecksum, "picture does not decode: IDAT: CRC error"},
        {"HugeInPixels", withHeaderSize(100000, 100000), "picture too large: 100000 x 100000 pixels"},
        {"TooWide", withHeaderSize(4096, 1), "picture too large: 4096 x 1 pixels"},
        {"EmptyInSize", withHeaderSize(0, 8), "picture does not decode"},
    };
    for (const Case& c : cases) {
        const auto decoded = kits::PictureDecoder::Decode(c.bytes);
        EXPECT_FALSE(decoded.picture) << c.name;
        EXPECT_EQ(decoded.error.rfind(c.error, 0), 0u) << c.name << ": " << decoded.error;
    }
    const auto limited = kits::PictureDecoder::Decode(kRed, 63);  // over a caller's own limit
    EXPECT_EQ(limited.error, "picture too large: 8 x 8 pixels (at most 2048 a side and 63 in all)");
}

}  // namespace
