/*
 * Checks that Ogg sounds decode whole, that the length read without decoding equals the decoded
 * one, and that bad streams give a silent clip with an error. Good input comes from the game's own
 * asset folders. Bad input is made in memory, either as plain junk or by changing header fields of
 * a real sound and repairing the page checksum, so that the altered field itself is what gets
 * tested. Most failure cases run through both the decoding and the length-only parser, which must
 * agree.
 */
#include "engine/audio/OggFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <iterator>
#include <vector>

#include "engine/platform/AssetFolder.h"

namespace {

// A file that cannot be opened gives an empty vector, so callers assert on the content before they
// slice or index it.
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
    // One value per frame, so the clip is mono. The 0.5 rounds to the nearest count, since the
    // product of length and rate may land just under a whole number and the cast would drop one.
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
            // Two loads that fail alike would pass this line too; the check below that the length
            // is above 0 catches them.
            EXPECT_EQ(lengthError, decodeError) << entry.path();
            EXPECT_EQ(probed->name, decoded->name);
            EXPECT_EQ(probed->sampleRate, decoded->sampleRate) << entry.path();
            EXPECT_EQ(probed->length, decoded->length) << entry.path();
            EXPECT_GT(probed->length, 0) << entry.path();
            EXPECT_TRUE(probed->samples.empty());
            ++checked;
        }
    }
    // Without a minimum, empty folders would let the loops pass with nothing compared.
    EXPECT_GE(checked, 20u);
}

TEST(OggFile, ABrokenOrMissingFileIsASilentClipAndANamedError) {
    const std::vector<uint8_t> whole = Bytes(engine::AssetFolder::Resolve("sounds/horn.ogg"));
    // Stops the test here if the file is short, because the truncated case below takes the first
    // 200 bytes by iterator.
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

/// Ogg's page checksum (CRC-32, polynomial 0x04c11db7, not reflected), over the page with its own
/// checksum field zeroed.
uint32_t PageCrc(const uint8_t* page, size_t size) {
    uint32_t crc = 0;
    for (size_t i = 0; i < size; ++i) {
        // The checksum is not reflected, so a byte enters at the top of the register and its
        // highest bit is worked off first.
        crc ^= static_cast<uint32_t>(page[i]) << 24;
        for (int bit = 0; bit < 8; ++bit) crc = (crc & 0x80000000u) ? (crc << 1) ^ 0x04c11db7u : crc << 1;
    }
    return crc;
}

/// Rewrites the page that starts at `at` with `edit`, then fixes its checksum.
void EditPage(std::vector<uint8_t>& file, size_t at, const std::function<void(uint8_t* page)>& edit) {
    uint8_t* page = file.data() + at;
    edit(page);
    // An Ogg page has 27 fixed bytes, the last of them the number of segments, then one length
    // byte per segment, then the body. One segment of 30 bytes makes 27 + 1 + 30 = 58. The size is
    // taken after the edit, so it follows any change to these bytes.
    size_t size = 27 + page[26];
    for (int i = 0; i < page[26]; ++i) size += page[27 + i];
    // The checksum is defined over the page with these four bytes at zero, so they are cleared
    // before it is computed and then written back lowest byte first. A page with a stale checksum
    // could be refused as damaged before the edited field is looked at.
    std::fill(page + 22, page + 26, 0);
    const uint32_t crc = PageCrc(page, size);
    for (int i = 0; i < 4; ++i) page[22 + i] = static_cast<uint8_t>(crc >> (8 * i));
}

// Sets the position stored on the last page, which in a Vorbis stream declares the total number of
// samples per channel. The last page is the last place where the capture pattern "OggS" occurs,
// and the position is the 64-bit little-endian number at byte 6. The file is taken by value, so
// the caller's bytes stay as they were.
std::vector<uint8_t> WithLastGranule(std::vector<uint8_t> file, uint64_t granule) {
    size_t last = 0;
    for (size_t i = 0; i + 4 <= file.size(); ++i)
        if (std::equal(file.begin() + i, file.begin() + i + 4, "OggS")) last = i;
    EditPage(file, last, [&](uint8_t* page) {
        for (int i = 0; i < 8; ++i) page[6 + i] = static_cast<uint8_t>(granule >> (8 * i));
    });
    return file;
}

// A crafted 4 KB sound took 1.7 GB and seconds to refuse. What a stream may decode to is now bounded by
// what it declares (its channels in the first header, its length on its last page) and by the file
// cap, checked before any audio is decoded; decoding never goes past the declared length.
TEST(OggFile, DecodingIsBoundedByWhatTheStreamDeclares) {
    const std::vector<uint8_t> horn = Bytes(engine::AssetFolder::Resolve("sounds/horn.ogg"));
    std::string error;
    const auto whole = engine::OggFile::Parse(horn, "horn", error);
    ASSERT_EQ(error, "");
    // The case that declares 3000 samples only proves that decoding stops early if the sound
    // really holds more.
    ASSERT_GT(whole->samples.size(), 3000u);

    // The comment header's lengths: a vendor text of 2 GB, and one of 4 GB that wraps to nothing.
    const size_t secondPage = 27 + horn[26] + horn[27];
    const auto withVendorLength = [&](uint32_t length) {
        std::vector<uint8_t> bytes = horn;
        EditPage(bytes, secondPage, [&](uint8_t* page) {
            uint8_t* packet = page + 27 + page[26];
            // The comment packet opens with a type byte and the six letters "vorbis", so the
            // vendor text's length is the 32-bit little-endian number at byte 7.
            for (int i = 0; i < 4; ++i) packet[7 + i] = static_cast<uint8_t>(length >> (8 * i));
        });
        return bytes;
    };
    std::vector<uint8_t> sixChannels = horn;
    // In the identification packet the channel count follows the type byte, "vorbis" and a
    // four-byte version: 1 + 6 + 4 = 11.
    EditPage(sixChannels, 0, [](uint8_t* page) { page[27 + page[26] + 11] = 6; });
    // A frames value of 0 means the stream must be refused. An empty error then accepts whatever
    // message comes, while a filled one must match exactly. The day of sound is 22050 * 86400 =
    // 1905120000 samples. The count of 1 << 40 has only zeros in its low 32 bits, so a reader
    // keeping just those would see no length at all.
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        std::string error;
        size_t frames;
    } cases[] = {
        {"declares less than it holds", WithLastGranule(horn, 3000), "", 3000},
        {"declares a day of sound", WithLastGranule(horn, 22050ull * 86400),
         "declares 1905120000 samples, more than the 16777216 a sound may have", 0},
        {"declares more than 32 bits of samples", WithLastGranule(horn, 1ull << 40), "", 0},
        {"six channels", sixChannels, "has 6 channels (mono or stereo only)", 0},
        {"a vendor text of 2 GB", withVendorLength(0x7fffffff), "its comment header declares more than the file holds", 0},
        {"a vendor text that wraps", withVendorLength(0xffffffff), "its comment header declares more than the file holds",
         0},
        {"over the file cap", std::vector<uint8_t>(engine::OggFile::kMaxFileBytes + 1, 0), "too large", 0},
    };
    for (const Case& c : cases) {
        for (auto parse : {&engine::OggFile::Parse, &engine::OggFile::ParseLength}) {
            // The string is shared by all the runs, so a message left from the case before must
            // not count for this one.
            error.clear();
            const auto clip = parse(c.bytes, "horn", error);
            if (c.frames == 0) {
                EXPECT_NE(error, "") << c.what;
                if (!c.error.empty()) {
                    EXPECT_EQ(error, c.error) << c.what;
                }
                EXPECT_EQ(clip->length, 0) << c.what;
                EXPECT_TRUE(clip->samples.empty()) << c.what;
                continue;
            }
            EXPECT_EQ(error, "") << c.what;
            EXPECT_DOUBLE_EQ(clip->length, static_cast<double>(c.frames) / 22050) << c.what;
            // The length-only parser is held to the same length, 3000 / 22050 or about 0.136 s,
            // but it fills in no samples to count.
            if (parse == &engine::OggFile::Parse) {
                EXPECT_EQ(clip->samples.size(), c.frames) << c.what;
            }
        }
    }
}

}  // namespace
