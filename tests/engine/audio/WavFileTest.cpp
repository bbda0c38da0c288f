/*
 * Tests the WAV reader with files assembled byte by byte in memory, with damaged or unusual files
 * on disk, and with the recorder's own output. A WavSpec describes a file and Make turns it into
 * bytes, so a test changes just the field it is about. Failures are judged by exact error text
 * together with a silent clip that isn't null. The check on folders, devices and oversized files
 * runs the Ogg loader through the same cases, as both loaders share a signature.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/audio/OggFile.h"
#include "engine/audio/WavFile.h"
#include "engine/audio/WavRecorder.h"
#include "tests/support/TempFolder.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Low byte first, as RIFF requires: 0xFFFE is stored as FE FF.
void Put16(Bytes& b, uint16_t v) {
    b.push_back(static_cast<uint8_t>(v & 0xFF));
    b.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(Bytes& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>((v >> (8 * i)) & 0xFF));
}
// Copies exactly four characters and no terminator, so the id must have at least four.
void PutId(Bytes& b, const char* id) {
    b.insert(b.end(), id, id + 4);
}

/// A WAV file with a format chunk of the given fields, an optional chunk before it, and `samples`.
struct WavSpec {
    uint16_t format = 1;
    uint16_t channels = 1;
    uint32_t rate = 22050;
    // Changes the header fields alone; Make still writes two bytes for each sample, whatever is
    // set here.
    uint16_t bits = 16;
    std::vector<int16_t> samples = {0, 16384, -16384, 32767};
    bool extraChunk = false;
    bool extensible = false;
};

// The body is built first because the RIFF header needs its size, which counts the WAVE id and the
// chunks but not the eight bytes before them. The default spec gives 4 + 24 + 16 = 44 bytes of
// body and a 52-byte file.
Bytes Make(const WavSpec& s) {
    Bytes body;
    PutId(body, "WAVE");
    if (s.extraChunk) {  // an odd-sized chunk the reader must skip, with its pad byte
        PutId(body, "LIST");
        // The declared size is 3 although four bytes follow: the pad byte isn't counted. A reader
        // that trusted the 3 alone would look for the next chunk one byte early.
        Put32(body, 3);
        body.insert(body.end(), {'a', 'b', 'c', 0});
    }
    PutId(body, "fmt ");
    // The extensible form adds 24 bytes to the basic 16: the extension's size field (2) and the 22
    // bytes it announces.
    Put32(body, s.extensible ? 40 : 16);
    Put16(body, s.extensible ? 0xFFFE : s.format);
    Put16(body, s.channels);
    Put32(body, s.rate);
    Put32(body, s.rate * s.channels * s.bits / 8);
    Put16(body, static_cast<uint16_t>(s.channels * s.bits / 8));
    Put16(body, s.bits);
    if (s.extensible) {
        Put16(body, 22);
        Put16(body, s.bits);
        Put32(body, 0);
        Put16(body, s.format);  // the sub-format GUID starts with the real format
        body.insert(body.end(), 14, 0);
    }
    PutId(body, "data");
    Put32(body, static_cast<uint32_t>(s.samples.size() * 2));
    for (int16_t v : s.samples) Put16(body, static_cast<uint16_t>(v));
    Bytes out;
    PutId(out, "RIFF");
    Put32(out, static_cast<uint32_t>(body.size()));
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

// Samples are scaled by 1/32768, so 16384 reads as 0.5. Stereo frames are averaged: (0.5 + 0) / 2
// gives 0.25, and two equal channels keep their value.
TEST(WavFileTest, ReadsSixteenBitMonoAndFoldsStereo) {
    std::string error;
    WavSpec mono;
    mono.extraChunk = true;
    auto clip = engine::WavFile::Parse(Make(mono), "tone", error);
    EXPECT_EQ(error, "");
    EXPECT_EQ(clip->name, "tone");
    EXPECT_EQ(clip->sampleRate, 22050);
    ASSERT_EQ(clip->samples.size(), 4u);
    EXPECT_FLOAT_EQ(clip->samples[1], 0.5f);
    EXPECT_FLOAT_EQ(clip->samples[2], -0.5f);
    EXPECT_NEAR(clip->length, 4.0 / 22050, 1e-12);

    WavSpec stereo;
    stereo.channels = 2;
    stereo.rate = 48000;
    stereo.extensible = true;
    stereo.samples = {16384, 0, -16384, -16384};  // two frames: (0.5, 0) and (-0.5, -0.5)
    clip = engine::WavFile::Parse(Make(stereo), "wide", error);
    EXPECT_EQ(error, "");
    ASSERT_EQ(clip->samples.size(), 2u);
    EXPECT_FLOAT_EQ(clip->samples[0], 0.25f);
    EXPECT_FLOAT_EQ(clip->samples[1], -0.5f);
    EXPECT_EQ(clip->sampleRate, 48000);
}

TEST(WavFileTest, BrokenFilesGiveASilentClipAndSayWhy) {
    struct Case {
        const char* what;
        Bytes bytes;
        const char* error;
    };
    WavSpec eightBit;
    eightBit.bits = 8;
    WavSpec floats;
    floats.format = 3;
    WavSpec surround;
    surround.channels = 6;
    Bytes truncated = Make(WavSpec{});
    // Cuts into the samples: the data chunk still declares 8 bytes, but 49 - 44 = 5 remain.
    truncated.resize(truncated.size() - 3);
    Bytes noData = Make(WavSpec{});
    // 12 bytes of RIFF header, 8 of chunk header and 16 of format fields make 36.
    noData.resize(36);  // RIFF header and format chunk only
    const Case cases[] = {
        {"empty", {}, "not a RIFF/WAVE file"},
        {"text", Bytes{'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!'}, "not a RIFF/WAVE file"},
        {"8-bit", Make(eightBit), "8-bit samples; only 16-bit PCM is read"},
        {"float", Make(floats), "format 3 is not PCM"},
        {"6 channels", Make(surround), "6 channels; only mono and stereo are read"},
        {"truncated", truncated, "chunk \"data\" runs past the end (8 bytes declared, 5 left)"},
        {"no data", noData, "no data chunk"},
    };
    for (const Case& c : cases) {
        std::string error;
        auto clip = engine::WavFile::Parse(c.bytes, "bad", error);
        EXPECT_EQ(error, c.error) << c.what;
        ASSERT_NE(clip, nullptr) << c.what;
        EXPECT_EQ(clip->name, "bad");
        EXPECT_TRUE(clip->samples.empty()) << c.what;
        EXPECT_EQ(clip->length, 0) << c.what;
    }
}

TEST(WavFileTest, LoadNamesTheFileInItsErrors) {
    testing_support::TempFolder folder;
    std::string error;
    auto missing = engine::WavFile::Load(folder.path() / "nothing.wav", error);
    EXPECT_EQ(missing->name, "nothing");
    EXPECT_EQ(error, "sound file " + (folder.path() / "nothing.wav").string() + ": cannot be opened");

    const auto broken = folder.path() / "broken.wav";
    // After the 12-byte header only four bytes are left, too few for a chunk's id and size, so the
    // search ends without a format chunk.
    std::ofstream(broken) << "RIFF----WAVEjunk";
    engine::WavFile::Load(broken, error);
    EXPECT_EQ(error, "sound file " + broken.string() + ": no format chunk");
}

// A folder used to abort the game at start-up (a buffer of tellg()'s 2^63 bytes), a FIFO hung it and
// /dev/zero filled memory: each is now one error naming the file, and silence, for both sound readers.
TEST(WavFileTest, AnythingButAFileOfSaneSizeIsOneErrorAndSilence) {
    using Loader = engine::AudioClipRef (*)(const std::filesystem::path&, std::string&);
    const struct {
        const char* extension;
        Loader load;
        size_t maxBytes;
    } readers[] = {
        {".wav", &engine::WavFile::Load, engine::WavFile::kMaxFileBytes},
        {".ogg", &engine::OggFile::Load, engine::OggFile::kMaxFileBytes},
    };
    for (const auto& reader : readers) {
        testing_support::TempFolder folder;
        const auto dir = folder.path() / ("dir" + std::string(reader.extension));
        std::filesystem::create_directories(dir);
        const auto fifo = folder.path() / ("fifo" + std::string(reader.extension));
        // Opening a FIFO for reading normally blocks until a writer appears, and none ever does
        // here, so a loader that simply opened it would hang the test.
        ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
        const auto zero = folder.path() / ("zero" + std::string(reader.extension));
        // The link's own name has a sound file's extension, yet the error must report the device
        // it leads to.
        std::filesystem::create_symlink("/dev/zero", zero);
        const auto huge = folder.path() / ("huge" + std::string(reader.extension));
        { std::ofstream touch(huge); }
        // One byte over the limit is the smallest size that must be refused; extending the file
        // this way avoids writing the contents out.
        std::filesystem::resize_file(huge, reader.maxBytes + 1);
        const struct {
            std::filesystem::path file;
            std::string says;
        } cases[] = {
            {dir, "'" + dir.string() + "' is a folder, not a file"},
            {fifo, "'" + fifo.string() + "' is a FIFO, not a file"},
            {zero, "'" + zero.string() + "' is a device, not a file"},
            {huge, "'" + huge.string() + "' is larger than " + std::to_string(reader.maxBytes) + " bytes"},
        };
        for (const auto& c : cases) {
            std::string error;
            auto clip = reader.load(c.file, error);
            ASSERT_NE(clip, nullptr);
            EXPECT_TRUE(clip->samples.empty()) << c.file;
            EXPECT_EQ(error, "sound file " + c.file.string() + ": " + c.says);
        }
    }
}

TEST(WavFileTest, ARecordingReadsBackAsItsMonoMix) {
    testing_support::TempFolder folder;
    const auto file = folder.path() / "mix.wav";
    {
        // The inner scope destroys the recorder before the file is loaded below, so the reader
        // meets a finished recording.
        engine::WavRecorder recorder(file);
        ASSERT_TRUE(recorder.ok());
        const float block[] = {0.5f, 0.5f, -1.0f, -1.0f, 2.0f, 2.0f};  // the last frame is clipped to 1
        recorder.Write(block, 44100);
        recorder.Write(block, 44100);
        // Frames are counted, not floats: two blocks of six floats are 2 * 3 stereo frames.
        EXPECT_EQ(recorder.framesWritten(), 6u);
    }
    std::string error;
    auto clip = engine::WavFile::Load(file, error);
    EXPECT_EQ(error, "");
    EXPECT_EQ(clip->sampleRate, 44100);
    ASSERT_EQ(clip->samples.size(), 6u);
    // The tolerance covers 16-bit rounding, where one step is about 0.00003. Full scale reads back
    // as at most 32767 / 32768, just under 1.
    EXPECT_NEAR(clip->samples[0], 0.5f, 1e-4);
    EXPECT_NEAR(clip->samples[1], -1.0f, 1e-4);
    EXPECT_NEAR(clip->samples[2], 1.0f, 1e-4);

    // The parent folders don't exist, so creation fails; the failure is reported through ok() and
    // error() and the constructor still returns.
    engine::WavRecorder nowhere(folder.path() / "no" / "such" / "folder.wav");
    EXPECT_FALSE(nowhere.ok());
    EXPECT_NE(nowhere.error().find("cannot create the recording"), std::string::npos);
}

}  // namespace
