#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace engine {
class AudioSink;
class Engine;
}  // namespace engine

namespace app {

/// How a run of the haulroad executable sounds.
struct AudioOutputOptions {
    /// Play the mix on the sound device, and run the frames at the pace of the wall clock so it
    /// sounds right. A device that does not open leaves the run silent, with one warning line.
    bool device = false;
    /// Also record the mix into this 16-bit stereo WAV file (empty: no recording).
    std::filesystem::path recordFile;
    /// Opens the sound device at a sample rate (nullptr with a reason when there is none). Given by
    /// the part of the executable that has a sound output (the window build's SDL2); without it a run
    /// asked to play on the device says that this build has no sound output and plays silently.
    std::function<std::unique_ptr<engine::AudioSink>(int sampleRate, std::string& error)> openDevice;
    /// Called once, with the reason, when writing the recording fails during the run or at its end
    /// (a full disk): the run then ends with a failure status.
    std::function<void(const std::string& reason)> onRecordingFailed;
};

/// Adds the audio mixer with the chosen outputs to `engine`; nothing at all when neither is asked
/// for, so headless runs keep their speed. Returns false (after one error line) when the recording
/// cannot be created. Main thread, before the first frame.
bool SetUpAudioOutput(engine::Engine& engine, const AudioOutputOptions& options);

}  // namespace app
