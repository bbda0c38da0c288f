#pragma once

#include <cstdint>
#include <filesystem>
#include <cstdio>
#include <functional>
#include <string>

#include "engine/audio/AudioSink.h"

namespace engine {

/// Records the mix into a 16-bit stereo PCM WAV file, for listening to a headless run afterwards. The
/// header's sizes are written when the recorder is closed or destroyed; a file cut short by a crash
/// still holds every sample written before it (most players read it). A file that cannot be created
/// leaves `ok()` false and `error()` saying why; writes are then ignored. A write, or the closing, that
/// fails (a full disk) sets `error()` with the system's reason and calls `onFailed` once; the run's
/// owner reports it. Main thread only.
class WavRecorder : public AudioSink {
public:
    explicit WavRecorder(std::filesystem::path file);
    ~WavRecorder() override;
    WavRecorder(const WavRecorder&) = delete;
    WavRecorder& operator=(const WavRecorder&) = delete;

    bool ok() const { return m_out != nullptr && m_error.empty(); }
    const std::string& error() const { return m_error; }
    uint64_t framesWritten() const { return m_frames; }

    /// Writes the header's sizes and closes the file; later writes are ignored.
    void Close();
    void Write(std::span<const float> interleavedStereo, int sampleRate) override;

    /// Called with error() when writing first fails.
    std::function<void(const std::string&)> onFailed;

private:
    void WriteHeader();
    void Fail(int err);

    std::filesystem::path m_file;
    std::FILE* m_out = nullptr;
    std::string m_error;
    int m_sampleRate = 0;
    uint64_t m_frames = 0;
};

}  // namespace engine
