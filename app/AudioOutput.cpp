/*
 * Connects the engine's mixer to a WAV recorder, a sound device, both or neither. The recorder
 * comes first because its failure is the one that stops the run; a device that cannot open only
 * costs a warning.
 */
#include "app/AudioOutput.h"

#include <cstdio>
#include <memory>
#include <string>

#include "app/FramePacer.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/ClipLibrary.h"
#include "engine/audio/WavRecorder.h"
#include "engine/core/Engine.h"

namespace app {

bool SetUpAudioOutput(engine::Engine& engine, const AudioOutputOptions& options) {
    if (!options.device && options.recordFile.empty()) {
        // Nothing will be heard: keep the sounds' lengths, not their samples.
        engine::ClipLibrary::Of(engine).decodeSamples = false;
        return true;
    }
    auto& mixer = engine::AudioMixer::Of(engine);
    if (!options.recordFile.empty()) {
        auto recorder = std::make_unique<engine::WavRecorder>(options.recordFile);
        if (!recorder->ok()) {
            std::fprintf(stderr, "haulroad: %s\n", recorder->error().c_str());
            return false;
        }
        // Set before the move below, which leaves this pointer empty.
        recorder->onFailed = options.onRecordingFailed;
        mixer.AddSink(std::move(recorder));
    }
    if (options.device) {
        // Added before the device is tried, so frames keep wall-clock pace even if the run ends up
        // silent.
        engine.AddSystem(std::make_unique<FramePacer>(engine));
        // Stands when no opener was given; a failed open replaces it with the reason.
        std::string line = "audio: this build has no sound output; playing silently";
        if (options.openDevice) {
            std::string error;
            if (auto output = options.openDevice(mixer.sampleRate(), error)) {
                mixer.AddSink(std::move(output));
                return true;
            }
            line = "audio: " + error + "; playing silently";
        }
        engine.log().LogWarning(line);
        std::fprintf(stderr, "haulroad: %s\n", line.c_str());
    }
    return true;
}

}  // namespace app
