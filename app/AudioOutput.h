#pragma once

#include <filesystem>

namespace engine {
class Engine;
}

namespace app {

/// How a run of the haulroad executable sounds.
struct AudioOutputOptions {
    /// Play the mix on the sound device, and run the frames at the pace of the wall clock so it
    /// sounds right. A device that does not open leaves the run silent, with one warning line.
    bool device = false;
    /// Also record the mix into this 16-bit stereo WAV file (empty: no recording).
    std::filesystem::path recordFile;
};

/// Adds the audio mixer with the chosen outputs to `engine`; nothing at all when neither is asked
/// for, so headless runs keep their speed. Returns false (after one error line) when the recording
/// cannot be created. Main thread, before the first frame.
bool SetUpAudioOutput(engine::Engine& engine, const AudioOutputOptions& options);

}  // namespace app
