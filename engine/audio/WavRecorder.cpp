/*
 * Turns float stereo into 16-bit WAV data as it arrives. The first Write fixes the sample rate and
 * puts down a header for zero frames; Close goes back and writes it again with the real count.
 * Failures after opening go through Fail, whose stored error makes ok() false and so stops further
 * writes.
 */
#include "engine/audio/WavRecorder.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <vector>

namespace engine {

namespace {

// WAV numbers are little-endian: the low byte goes first, whatever the host's own order.
void Put16(std::vector<char>& out, uint16_t v) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>(v >> 8));
}
void Put32(std::vector<char>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

}  // namespace

WavRecorder::WavRecorder(std::filesystem::path file) : m_file(std::move(file)) {
    m_out = std::fopen(m_file.c_str(), "wb");
    if (m_out == nullptr) m_error = "cannot create the recording " + m_file.string() + ": " + std::strerror(errno);
}

void WavRecorder::Fail(int err) {
    // The first failure wins, so onFailed runs at most once.
    if (!m_error.empty()) return;
    m_error = "writing the recording " + m_file.string() + " failed: " + std::strerror(err);
    if (onFailed) onFailed(m_error);
}

WavRecorder::~WavRecorder() {
    Close();
}

void WavRecorder::WriteHeader() {
    // Capped so that adding 36 still fits in 32 bits. One second at 44100 Hz gives 176400 data
    // bytes and a RIFF size of 176436.
    const uint64_t dataBytes = std::min<uint64_t>(m_frames * 4, 0xFFFFFFFFull - 36);
    // The rate is still 0 when Close comes before any Write.
    const auto rate = static_cast<uint32_t>(m_sampleRate > 0 ? m_sampleRate : 44100);
    std::vector<char> h;
    h.insert(h.end(), {'R', 'I', 'F', 'F'});
    Put32(h, static_cast<uint32_t>(36 + dataBytes));
    h.insert(h.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    Put32(h, 16);
    Put16(h, 1);  // PCM
    Put16(h, 2);  // stereo
    Put32(h, rate);
    Put32(h, rate * 4);
    Put16(h, 4);
    Put16(h, 16);
    h.insert(h.end(), {'d', 'a', 't', 'a'});
    Put32(h, static_cast<uint32_t>(dataBytes));
    // A pipe or a device cannot seek back: its header keeps the placeholder sizes.
    const bool rewound = std::fseek(m_out, 0, SEEK_SET) == 0;
    if (!rewound && m_frames > 0) return;
    if (std::fwrite(h.data(), 1, h.size(), m_out) != h.size()) Fail(errno);
    // Seeking writes out what is buffered: a full disk can show here.
    if (rewound && std::fseek(m_out, 0, SEEK_END) != 0) Fail(errno);
}

void WavRecorder::Write(std::span<const float> interleavedStereo, int sampleRate) {
    if (!ok()) return;
    if (m_sampleRate == 0) {
        m_sampleRate = sampleRate;
        WriteHeader();  // a placeholder until Close knows the sizes
    }
    std::vector<char> bytes;
    bytes.reserve(interleavedStereo.size() * 2);
    for (float s : interleavedStereo) {
        // Scaling by 32767 keeps both ends in range: 1.0 gives 32767, -1.0 gives -32767, and 0.5
        // gives 16383.5, rounded to 16384.
        const auto v = static_cast<int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
        Put16(bytes, static_cast<uint16_t>(v));
    }
    if (std::fwrite(bytes.data(), 1, bytes.size(), m_out) != bytes.size()) Fail(errno);
    m_frames += interleavedStereo.size() / 2;
}

void WavRecorder::Close() {
    if (m_out == nullptr) return;
    if (m_error.empty()) WriteHeader();
    // What is still buffered reaches the disk here: a full disk shows at the latest now.
    const bool flushed = std::fflush(m_out) == 0 && std::ferror(m_out) == 0;
    // Taken before fclose, which may change errno.
    const int err = errno != 0 ? errno : EIO;
    const bool closed = std::fclose(m_out) == 0;
    // Makes the destructor's Close return at once after an explicit one.
    m_out = nullptr;
    if (!flushed || !closed) Fail(flushed ? errno : err);
}

}  // namespace engine
