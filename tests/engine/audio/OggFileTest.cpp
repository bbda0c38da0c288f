/*
 * Checks the Ogg reader against the game's own sound files and against damaged input. Full
 * decoding is compared with the length-only path, since both must agree on name, rate, length and
 * error text. Bad input must still yield a named clip, with zero length and no samples, while the
 * reason comes back through the error string.
 */
#include "engine/audio/OggFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/platform/AssetFolder.h"

namespace {

// A file that can't be opened gives an empty vector, which the size assertion in the broken-file
// test catches.
std::vector<uint8_t> Bytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(OggFile, DecodesTheGamesCompressedSoundsWhole) {
    std::string error;
    const auto click = engine::OggFile::Load(engine::AssetFolder::Resolve("sounds/click.ogg"), error);
    EXPECT_EQ(error, "");
    EXPECT_EQ(click->name, "click");
    EXPECT_EQ(click->sampleRate, 22050);
    EXPECT_NEAR(click->length, 0.045, 0.02);
    // Adding 0.5 rounds to the nearest count; a product landing just below a whole number would
    // otherwise lose a sample in the cast.
    EXPECT_EQ(click->samples.size(), static_cast<size_t>(click->length * 22050 + 0.5));
    float peak = 0;
    for (float s : click->samples) peak = std::max(peak, std::abs(s));
    EXPECT_GT(peak, 0.05f);  // not silence
    EXPECT_LE(peak, 1.0f);
    // A loop keeps its exact length: the ambience loops are 6 s to the sample.
    const auto rain = engine::OggFile::Load(engine::AssetFolder::Resolve("ambience/rain.ogg"), error);
    EXPECT_EQ(error, "");
    EXPECT_EQ(rain->samples.size(), 6u * 22050u);
}

// Headless runs read only the length; the game's timing hangs on it, so it must be the decoded one.
TEST(OggFile, TheLengthWithoutDecodingIsTheDecodedLengthOfEveryGameSound) {
    size_t checked = 0;
    for (const char* folder : {"sounds", "ambience"}) {
        for (const auto& entry : std::filesystem::directory_iterator(engine::AssetFolder::Resolve(folder))) {
            if (entry.path().extension() != ".ogg") continue;
            std::string decodeError, lengthError;
            const auto decoded = engine::OggFile::Load(entry.path(), decodeError);
            const auto probed = engine::OggFile::LoadLength(entry.path(), lengthError);
            EXPECT_EQ(lengthError, decodeError) << entry.path();
            EXPECT_EQ(probed->name, decoded->name);
            EXPECT_EQ(probed->sampleRate, decoded->sampleRate) << entry.path();
            // Compared exactly, without a tolerance: both paths must arrive at the same double.
            EXPECT_EQ(probed->length, decoded->length) << entry.path();
            EXPECT_GT(probed->length, 0) << entry.path();
            EXPECT_TRUE(probed->samples.empty());
            ++checked;
        }
    }
    // Guards against the loops passing because the folders held few or no Ogg files.
    EXPECT_GE(checked, 20u);
}

TEST(OggFile, ABrokenOrMissingFileIsASilentClipAndANamedError) {
    const std::vector<uint8_t> whole = Bytes(engine::AssetFolder::Resolve("sounds/horn.ogg"));
    // Must stop the test here if the file is short, because the truncated case below takes a
    // 200-byte prefix through iterators.
    ASSERT_GT(whole.size(), 4000u);
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    const Case cases[] = {
        {"empty", {}},
        {"truncated in its headers", std::vector<uint8_t>(whole.begin(), whole.begin() + 200)},
        {"not Ogg at all", std::vector<uint8_t>(5000, 0x41)},
    };
    for (const Case& c : cases) {
        // Both parsers share one signature, so each damaged input goes through the decoding and
        // the length-only path alike.
        for (auto parse : {&engine::OggFile::Parse, &engine::OggFile::ParseLength}) {
            std::string error;
            const auto clip = parse(c.bytes, "horn", error);
            EXPECT_NE(error, "") << c.what;
            EXPECT_EQ(clip->name, "horn") << c.what;
            EXPECT_EQ(clip->length, 0) << c.what;
            EXPECT_TRUE(clip->samples.empty()) << c.what;
        }
    }
    std::string error;
    const auto missing = engine::OggFile::Load("/nonexistent/radio_9.ogg", error);
    EXPECT_EQ(error, "sound file /nonexistent/radio_9.ogg: cannot be opened");
    EXPECT_EQ(missing->name, "radio_9");
    EXPECT_EQ(missing->length, 0);
}

}  // namespace
