#pragma once

#include <memory>
#include <span>

#include "engine/audio/AudioSink.h"

namespace engine {

/// Plays the mix in the browser through Web Audio: each frame's samples become a buffer scheduled
/// right after the previous one. The context stays suspended until the player's first touchend,
/// click or key (as browsers require, and also in browsers that would allow sound at once) and is
/// suspended while the page is hidden. Samples written while
/// the context is not running are dropped, as is whatever would queue more than `maxQueuedSeconds`
/// ahead, so the sound never lags the game. The page can read the state as
/// `Module.haulroadAudio.state` ("suspended", "running"). Main thread only; one per page.
class WebAudioOutput : public AudioSink {
public:
    /// Makes the audio context; nullptr when the browser has no Web Audio.
    static std::unique_ptr<WebAudioOutput> Open();
    ~WebAudioOutput() override;
    WebAudioOutput(const WebAudioOutput&) = delete;
    WebAudioOutput& operator=(const WebAudioOutput&) = delete;

    double maxQueuedSeconds = 0.2;
    void Write(std::span<const float> interleavedStereo, int sampleRate) override;

private:
    WebAudioOutput() = default;
};

}  // namespace engine
