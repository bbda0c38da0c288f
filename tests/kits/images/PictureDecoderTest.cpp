/*
 * Feeds encoded bytes to the decoder and checks either the picture or the error text that comes
 * back. A small red PNG read from disk is the one valid input, and most of the broken ones are cut
 * or patched from it.
 */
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

TEST(PictureDecoderTest, WhatDoesNotDecodeOrIsTooLargeIsAnErrorNotACrash) {
    // A PNG header claiming 100000 x 100000 pixels: refused before any pixel is decoded.
    std::string huge = kRed;
    // Bytes 16 to 23 of a PNG hold width and height, four big-endian bytes each. The explicit
    // length 8 is needed because the literal starts with a zero byte.
    huge.replace(16, 8, std::string("\x00\x01\x86\xa0\x00\x01\x86\xa0", 8));
    struct Case {
        const char* name;
        std::string bytes;
        const char* error;
    };
    // The cut PNGs keep their signature, so they pass the format check and fail later, with a
    // different message.
    const Case cases[] = {
        {"Empty", "", "not a PNG or JPEG picture"},
        {"Text", "<html>not found</html>", "not a PNG or JPEG picture"},
        {"Gif", "GIF89a\x01\x00\x01\x00", "not a PNG or JPEG picture"},
        {"TruncatedPng", kRed.substr(0, 40), "picture does not decode"},
        {"PngSignatureOnly", kRed.substr(0, 8), "picture does not decode"},
        {"BrokenJpeg", "\xff\xd8\xff\xe0garbage", "picture does not decode"},
        {"HugeInPixels", huge, "picture too large: 100000 x 100000 pixels"},
    };
    for (const Case& c : cases) {
        const auto decoded = kits::PictureDecoder::Decode(c.bytes);
        EXPECT_FALSE(decoded.picture) << c.name;
        // Searching backwards from position 0 can match only at the start, so this tests a prefix
        // and lets the message go on.
        EXPECT_EQ(decoded.error.rfind(c.error, 0), 0u) << c.name << ": " << decoded.error;
    }
    // The limit counts pixels, not bytes: 8 x 8 is 64, one over.
    const auto limited = kits::PictureDecoder::Decode(kRed, 63);  // over a caller's own limit
    EXPECT_EQ(limited.error, "picture too large: 8 x 8 pixels (at most 63)");
}

}  // namespace
