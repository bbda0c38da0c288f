#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"

namespace engine {

namespace {

/// Adds `frames` samples of `clip` times `volume` to both channels of `out` from frame `first` on,
/// reading the clip from `pos` (in clip samples) onwards by `step` per output frame, linearly
/// between samples. A looping clip wraps; a plain one is silent outside its samples. The position
/// walks by addition and wraps by subtraction, with no division or modulo per sample.
void AddVoice(const AudioClip& clip, double pos, double step, bool loop, float volume, size_t first,
              size_t frames, std::span<float> out) {
    const std::vector<float>& samples = clip.samples;
    const size_t n = samples.size();
    const auto count = static_cast<double>(n);
    if (loop) {
        pos = std::fmod(pos, count);
        if (pos < 0) pos += count;
        for (size_t k = first; k < frames; ++k) {
            auto i = static_cast<size_t>(pos);
            if (i >= n) i = n - 1;  // pos rounded up to exactly n
            const auto frac = static_cast<float>(pos - static_cast<double>(i));
            const float a = samples[i];
            const float b = samples[i + 1 < n ? i + 1 : 0];
            const float v = (a + (b - a) * frac) * volume;
            out[2 * k] += v;
            out[2 * k + 1] += v;
            pos += step;
            while (pos >= count) pos -= count;
        }
        return;
    }
    for (size_t k = first; k < frames; ++k, pos += step) {
        if (pos < 0) continue;
        const double base = std::floor(pos);
        if (base >= count) break;  // the clip has ended; the position only grows
        const auto i = static_cast<size_t>(base);
        const auto frac = static_cast<float>(pos - base);
        const float a = samples[i];
        const float b = i + 1 < n ? samples[i + 1] : 0.0f;
        const float v = (a + (b - a) * frac) * volume;
        out[2 * k] += v;
        out[2 * k + 1] += v;
    }
}

}  // namespace

AudioMixer::AudioMixer(Engine& engine, int sampleRate)
    : m_engine(engine), m_sampleRate(std::max(1, sampleRate)) {}

AudioMixer& AudioMixer::Of(Engine& engine) {
    if (auto* mixer = engine.FindSystem<AudioMixer>()) return *mixer;
    return engine.AddSystem(std::make_unique<AudioMixer>(engine));
}

void AudioMixer::AddSink(std::unique_ptr<AudioSink> sink) {
    if (sink) m_sinks.push_back(std::move(sink));
}

void AudioMixer::AudibleVoices(std::vector<AudioSource::Voice>& out) const {
    out.clear();
    m_engine.ForEachComponent([&out](Component& c) {
        const auto* source = dynamic_cast<const AudioSource*>(&c);
        if (source != nullptr && !source->mute) source->AppendMixVoices(out);
    });
}

void AudioMixer::Mix(std::span<const AudioSource::Voice> voices, double gameDt, double realDt,
                     std::span<float> out) const {
    std::fill(out.begin(), out.end(), 0.0f);
    const size_t frames = out.size() / 2;
    if (frames == 0) return;
    for (const auto& v : voices) {
        if (!v.clip || v.clip->samples.empty() || v.volume == 0) continue;
        // The voice sounds the stretch of its clip it advanced through this frame, [time - dt, time),
        // spread over the block. The block's sample count follows the real clock and may differ from
        // that stretch by a sample (rounding): then the stretch is resampled onto the block, so frames
        // join without a skipped or repeated sample. A frame far longer in game time than the block (a
        // clamped stall) sounds only its last block's worth.
        const double dt = v.realTime ? realDt : gameDt;
        if (dt <= 0) continue;
        const bool continuous = std::abs(dt * m_sampleRate - static_cast<double>(frames)) <= 2.0;
        const double covered = continuous ? dt : static_cast<double>(frames) / m_sampleRate;
        const double offsetStep = covered / static_cast<double>(frames);
        const double start = v.time - covered;
        const double startElapsed = v.elapsed - covered;
        size_t first = 0;  // frames before the voice began stay silent
        while (first < frames && startElapsed + static_cast<double>(first) * offsetStep < -1e-9) ++first;
        const double rate = v.clip->sampleRate;
        AddVoice(*v.clip, (start + static_cast<double>(first) * offsetStep) * rate, offsetStep * rate, v.loop,
                 v.volume, first, frames, out);
    }
    for (float& s : out) s = std::clamp(s * masterVolume, -1.0f, 1.0f);
}

void AudioMixer::FrameEnd(double realDt) {
    if (m_sinks.empty() || realDt <= 0) return;
    const double exact = realDt * m_sampleRate + m_carry;
    const auto frames = static_cast<size_t>(exact);
    m_carry = exact - static_cast<double>(frames);
    m_block.assign(frames * 2, 0.0f);
    AudibleVoices(m_voices);
    Mix(m_voices, m_engine.time().deltaTime(), realDt, m_block);
    m_voices.clear();  // lets go of the clips until the next frame
    for (auto& sink : m_sinks) sink->Write(m_block, m_sampleRate);
}

}  // namespace engine
