#include "engine/audio/OggFile.h"

#include "engine/audio/SoundFile.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string_view>
#include <vector>

// stb_vorbis is compiled here (the browser build has no libstb); its names stay in this file.
#define STB_VORBIS_NO_STDIO
#define STB_VORBIS_NO_PUSHDATA_API
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpragmas"  // the names below differ between GCC and clang
#pragma GCC diagnostic ignored "-Wunknown-warning-option"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wunused-value"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wpedantic"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <stb/stb_vorbis.h>
#pragma GCC diagnostic pop

#include "engine/platform/RegularFile.h"

namespace engine {

namespace {

using sound_file::Silent;

/// The decoder's own memory for one file: its setup (codebooks, floors, residues) and scratch space all
/// come from this arena, so crafted headers cannot make it allocate more. Our sounds need under 200 KB.
constexpr size_t kDecoderArenaBytes = 4u << 20;
/// Most samples a clip may hold: what a file at the size cap would fill as mono floats.
constexpr uint64_t kMaxFrames = OggFile::kMaxFileBytes / sizeof(float);
constexpr int kMaxChannels = 2;

/// An opened stream whose headers and declared length were checked before anything is decoded.
struct CheckedStream {
    std::unique_ptr<char[]> arena;  // left uninitialised: the decoder writes before it reads
    std::unique_ptr<stb_vorbis, decltype(&stb_vorbis_close)> vorbis{nullptr, &stb_vorbis_close};
    int channels = 0;
    int rate = 0;
    unsigned frames = 0;
};

constexpr std::string_view kDamaged = "not an Ogg Vorbis file, or a damaged one";

uint32_t Little32(std::span<const uint8_t> b, size_t at) {
    return static_cast<uint32_t>(b[at]) | static_cast<uint32_t>(b[at + 1]) << 8 | static_cast<uint32_t>(b[at + 2]) << 16 |
           static_cast<uint32_t>(b[at + 3]) << 24;
}

/// The stream's second packet (the comment header), joined from its pages; empty when the pages end first
/// or are not Ogg pages.
std::vector<uint8_t> CommentPacket(std::span<const uint8_t> bytes) {
    std::vector<uint8_t> packet;
    int packets = 0;
    for (size_t at = 0; at + 27 <= bytes.size();) {
        if (bytes[at] != 'O' || bytes[at + 1] != 'g' || bytes[at + 2] != 'g' || bytes[at + 3] != 'S') return {};
        const size_t segments = bytes[at + 26];
        size_t body = at + 27 + segments;
        if (body > bytes.size()) return {};
        for (size_t i = 0; i < segments; ++i) {
            const size_t lacing = bytes[at + 27 + i];
            if (body + lacing > bytes.size()) return {};
            if (packets == 1) packet.insert(packet.end(), bytes.begin() + body, bytes.begin() + body + lacing);
            body += lacing;
            if (lacing < 255 && ++packets == 2) return packet;  // a packet ends on a segment under 255
        }
        at = body;
    }
    return {};
}

/// Every length in the comment header fits in the packet that holds it. The decoder trusts them: a
/// crafted one made it allocate and read gigabytes, or write outside its memory.
bool CommentsFit(const std::vector<uint8_t>& packet) {
    const std::span<const uint8_t> p(packet);
    size_t at = 7;  // the packet type and "vorbis"
    const auto text = [&]() {
        if (at + 4 > p.size()) return false;
        const uint32_t length = Little32(p, at);
        at += 4;
        if (length > p.size() - at) return false;
        at += length;
        return true;
    };
    if (p.size() < at || !text() || at + 4 > p.size()) return false;
    uint32_t count = Little32(p, at);
    at += 4;
    if (count > (p.size() - at) / 4) return false;
    while (count-- > 0)
        if (!text()) return false;
    return at < p.size();  // the framing bit follows
}

bool Open(std::span<const uint8_t> bytes, CheckedStream& out, std::string& error) {
    if (bytes.size() > OggFile::kMaxFileBytes) {
        error = "too large";
        return false;
    }
    const std::vector<uint8_t> comments = CommentPacket(bytes);
    if (comments.empty()) {
        error = std::string(kDamaged);
        return false;
    }
    if (!CommentsFit(comments)) {
        error = "its comment header declares more than the file holds";
        return false;
    }
    out.arena.reset(new char[kDecoderArenaBytes]);
    stb_vorbis_alloc arena{out.arena.get(), static_cast<int>(kDecoderArenaBytes)};
    int openError = 0;
    out.vorbis.reset(stb_vorbis_open_memory(bytes.data(), static_cast<int>(bytes.size()), &openError, &arena));
    if (out.vorbis == nullptr) {
        error = openError == VORBIS_outofmem
                    ? "its headers ask for more than " + std::to_string(kDecoderArenaBytes) + " bytes of decoder memory"
                    : std::string(kDamaged);
        return false;
    }
    const stb_vorbis_info info = stb_vorbis_get_info(out.vorbis.get());
    if (info.channels < 1 || info.channels > kMaxChannels) {
        error = "has " + std::to_string(info.channels) + " channels (mono or stereo only)";
        return false;
    }
    if (info.sample_rate < 1000 || info.sample_rate > 384000) {
        error = "has a sample rate of " + std::to_string(info.sample_rate) + " Hz";
        return false;
    }
    // The last page declares the stream's length; decoding never goes past it.
    out.frames = stb_vorbis_stream_length_in_samples(out.vorbis.get());
    if (out.frames == 0) {
        error = std::string(kDamaged);
        return false;
    }
    if (out.frames > kMaxFrames) {
        error = "declares " + std::to_string(out.frames) + " samples, more than the " + std::to_string(kMaxFrames) +
                " a sound may have";
        return false;
    }
    out.channels = info.channels;
    out.rate = static_cast<int>(info.sample_rate);
    return true;
}

}  // namespace

AudioClipRef OggFile::Load(const std::filesystem::path& file, std::string& error) {
    return sound_file::Load(file, kMaxFileBytes, &OggFile::Parse, error);
}

AudioClipRef OggFile::Parse(std::span<const uint8_t> bytes, const std::string& name, std::string& error) {
    CheckedStream stream;
    if (!Open(bytes, stream, error)) return Silent(name);
    if (stb_vorbis_seek_start(stream.vorbis.get()) == 0) {
        error = std::string(kDamaged);
        return Silent(name);
    }
    auto clip = std::make_shared<AudioClip>();
    clip->name = name;
    clip->sampleRate = stream.rate;
    clip->samples.resize(stream.frames);
    size_t got = 0;
    while (got < stream.frames) {
        int channels = 0;
        float** outputs = nullptr;
        const int n = stb_vorbis_get_frame_float(stream.vorbis.get(), &channels, &outputs);
        if (n <= 0) break;
        const size_t take = std::min(static_cast<size_t>(n), stream.frames - got);
        const float scale = 1.0f / static_cast<float>(channels);
        for (size_t i = 0; i < take; ++i) {
            float sum = 0;
            for (int c = 0; c < channels; ++c) sum += outputs[c][i];
            // Folded to mono and kept within -1..1, as 16-bit samples were; a damaged packet can decode
            // to infinities or NaN, which would spoil the whole mix: those are silence.
            const float mono = sum * scale;
            clip->samples[got + i] = std::isfinite(mono) ? std::clamp(mono, -1.0f, 32767.0f / 32768.0f) : 0.0f;
        }
        got += take;
    }
    if (got == 0) {
        error = std::string(kDamaged);
        return Silent(name);
    }
    clip->samples.resize(got);  // a stream cut short ends where its audio does
    clip->length = static_cast<double>(got) / stream.rate;
    return clip;
}

AudioClipRef OggFile::LoadLength(const std::filesystem::path& file, std::string& error) {
    return sound_file::Load(file, kMaxFileBytes, &OggFile::ParseLength, error);
}

AudioClipRef OggFile::ParseLength(std::span<const uint8_t> bytes, const std::string& name, std::string& error) {
    CheckedStream stream;
    if (!Open(bytes, stream, error)) return Silent(name);
    auto clip = std::make_shared<AudioClip>();
    clip->name = name;
    clip->sampleRate = stream.rate;
    clip->length = static_cast<double>(stream.frames) / clip->sampleRate;
    return clip;
}

}  // namespace engine
