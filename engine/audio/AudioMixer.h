#pragma once

#include <memory>
#include <span>
#include <vector>

#include "engine/audio/AudioSink.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/EngineSystem.h"

namespace engine {

class Engine;

/// Mixes every sounding voice of every audio source into a stereo float stream and hands it to its
/// sinks at the end of each frame. Each frame covers the frame's real seconds at `sampleRate`; a voice
/// contributes the stretch of its clip it advanced through this frame on the game timeline, so a paused
/// game (time scale 0) is silent (except sources that ignore the time scale), a resumed one carries on
/// where it stopped, and frames join without a skipped sample. Muted sources and
/// silent parts before a voice started add nothing; looping voices wrap round their clip; clips of other
/// rates are resampled linearly; the sum is clipped to -1..1. Mono clips sound in both channels.
/// Without sinks nothing is mixed (a headless run pays nothing). Main thread only; owned by its engine.
class AudioMixer : public EngineSystem {
public:
    explicit AudioMixer(Engine& engine, int sampleRate = 44100);

    /// The mixer of `engine`, added on first use.
    static AudioMixer& Of(Engine& engine);

    int sampleRate() const { return m_sampleRate; }
    float masterVolume = 1.0f;

    void AddSink(std::unique_ptr<AudioSink> sink);
    size_t sinkCount() const { return m_sinks.size(); }

    /// Mixes `voices` into `out` (interleaved stereo, overwritten); each voice is taken to have advanced
    /// to its current position by `gameDt` seconds, or `realDt` for a voice on real time. For the frame
    /// loop and tests.
    void Mix(std::span<const AudioSource::Voice> voices, double gameDt, double realDt,
             std::span<float> out) const;
    /// The voices of every unmuted source, as Mix takes them, into `out` (cleared first; its
    /// capacity is kept, so a steady frame allocates nothing).
    void AudibleVoices(std::vector<AudioSource::Voice>& out) const;

    /// The block of the last frame, interleaved stereo.
    std::span<const float> lastBlock() const { return m_block; }

    void FrameEnd(double realDt) override;

private:
    Engine& m_engine;
    int m_sampleRate;
    double m_carry = 0;  // fraction of a sample owed to the next frame, so the stream keeps time
    std::vector<float> m_block;
    std::vector<AudioSource::Voice> m_voices;  // this frame's, the buffer reused
    std::vector<std::unique_ptr<AudioSink>> m_sinks;
};

}  // namespace engine
