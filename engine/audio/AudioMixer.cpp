#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"

namespace engine {

namespace {

/// The clip's value at `seconds`, linearly between its samples; 0 outside a non-looping clip.
float SampleAt(const AudioClip& clip, double seconds, bool loop) {
    const size_t n = clip.samples.size();
    if (n == 0) return 0;
    const double pos = seconds * clip.sampleRate;
    const double base = std::floor(pos);
    const auto frac = static_cast<float>(pos - base);
    auto index = static_cast<int64_t>(base);
    const auto count = static_cast<int64_t>(n);
    if (loop) {
        index %= count;
        if (index < 0) index += count;
        const float a = clip.samples[static_cast<size_t>(index)];
        const float b = clip.samples[static_cast<size_t>((index + 1) % count)];
        return a + (b - a) * frac;
    }
    if (index < 0 || index >= count) return 0;
    const float a = clip.samples[static_cast<size_t>(index)];
    const float b = index + 1 < count ? clip.samples[static_cast<size_t>(index + 1)] : 0.0f;
    return a + (b - a) * frac;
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

std::vector<AudioSource::Voice> AudioMixer::AudibleVoices() const {
    std::vector<AudioSource::Voice> voices;
    for (Component* c : m_engine.AllComponents()) {
        auto* source = dynamic_cast<AudioSource*>(c);
        if (source == nullptr || source->mute) continue;
        for (auto& v : source->MixVoices()) voices.push_back(std::move(v));
    }
    return voices;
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
        for (size_t k = 0; k < frames; ++k) {
            const double offset = static_cast<double>(k) * offsetStep;
            if (startElapsed + offset < -1e-9) continue;  // before the voice began
            const float s = SampleAt(*v.clip, start + offset, v.loop) * v.volume;
            out[2 * k] += s;
            out[2 * k + 1] += s;
        }
    }
    for (float& s : out) s = std::clamp(s * masterVolume, -1.0f, 1.0f);
}

void AudioMixer::FrameEnd(double realDt) {
    if (m_sinks.empty() || realDt <= 0) return;
    const double exact = realDt * m_sampleRate + m_carry;
    const auto frames = static_cast<size_t>(exact);
    m_carry = exact - static_cast<double>(frames);
    m_block.assign(frames * 2, 0.0f);
    const auto voices = AudibleVoices();
    Mix(voices, m_engine.time().deltaTime(), realDt, m_block);
    for (auto& sink : m_sinks) sink->Write(m_block, m_sampleRate);
}

}  // namespace engine
