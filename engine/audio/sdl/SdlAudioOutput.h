#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/audio/AudioSink.h"

namespace engine {

/// Plays the mix on the sound device through SDL2's audio (which the browser build also has). The mix
/// is queued, not pulled by a callback, so the game's main thread is the only one touching game state.
/// When the game runs ahead of the device (a headless fast clock) whatever would queue more than
/// `maxQueuedSeconds` is dropped rather than piling up. Main thread only.
class SdlAudioOutput : public AudioSink {
public:
    /// Opens the default device at `sampleRate`, stereo float; nullptr with `error` when there is none
    /// (no driver, no device), in which case the game goes on silently.
    static std::unique_ptr<SdlAudioOutput> Open(int sampleRate, std::string& error);
    ~SdlAudioOutput() override;
    SdlAudioOutput(const SdlAudioOutput&) = delete;
    SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;

    double maxQueuedSeconds = 0.25;
    void Write(std::span<const float> interleavedStereo, int sampleRate) override;
    /// The driver SDL chose ("alsa", "pulseaudio", "dummy", "disk").
    const std::string& driver() const { return m_driver; }

private:
    SdlAudioOutput(uint32_t device, int sampleRate, std::string driver);
    uint32_t m_device;
    int m_sampleRate;
    std::string m_driver;
};

}  // namespace engine
