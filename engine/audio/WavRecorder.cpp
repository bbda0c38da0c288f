/*
 * Streams stereo float samples to disk as 16-bit WAV behind a 44-byte header. The first Write puts
 * down a header to hold the space, later ones append samples, and Close goes back to fill in the
 * final sizes from m_frames. A recorded error stops further writes and also the final header.
 */
#include "engine/audio/WavRecorder.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine {

namespace {

void Put16(std::vector<char>& out, uint16_t v) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>(v >> 8));
}
void Put32(std::vector<char>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

}  // namespace

WavRecorder::WavRecorder(std::filesystem::path file) : m_file(std::move(file)) {
    m_out.open(m_file, std::ios::binary | std::ios::trunc);
    if (!m_out) m_error = "cannot create the recording " + m_file.string();
}

WavRecorder::~WavRecorder() {
    Close();
}

void WavRecorder::WriteHeader() {
    // The sizes are 32-bit fields and the RIFF size adds 36 header bytes, so the data size is
    // capped to fit. For 100 frames they are 400 and 436.
    const uint64_t dataBytes = std::min<uint64_t>(m_frames * 4, 0xFFFFFFFFull - 36);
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
    m_out.seekp(0);
    m_out.write(h.data(), static_cast<std::streamsize>(h.size()));
    m_out.seekp(0, std::ios::end);
}

void WavRecorder::Write(std::span<const float> interleavedStereo, int sampleRate) {
    if (!ok()) return;
    // Without this space reserved first, the header from Close would overwrite the first 11
    // frames.
    if (m_sampleRate == 0) {
        m_sampleRate = sampleRate;
        WriteHeader();  // a placeholder until Close knows the sizes
    }
    std::vector<char> bytes;
    bytes.reserve(interleavedStereo.size() * 2);
    for (float s : interleavedStereo) {
        // Clamping first keeps loud samples from wrapping; 1.0 gives 32767 and 0.5 rounds to
        // 16384.
        const auto v = static_cast<int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
        Put16(bytes, static_cast<uint16_t>(v));
    }
    m_out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    m_frames += interleavedStereo.size() / 2;
    if (!m_out) m_error = "writing the recording " + m_file.string() + " failed";
}

void WavRecorder::Close() {
    // Lets the destructor call this again after an explicit Close without effect.
    if (!m_out.is_open()) return;
    if (m_error.empty()) WriteHeader();
    m_out.close();
}

}  // namespace engine
