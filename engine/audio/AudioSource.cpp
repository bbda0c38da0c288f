/*
 * Keeps the playback clocks of one sound player and reports them as voices; no samples are touched
 * here. Play, Pause and Stop set the state of the own clip, while PlayOneShot queues independent
 * voices beside it. Update moves them all forward and sets aside those that ran out, and
 * AppendMixVoices then gives the mixer both the sounding and the just-ended ones, so it has to be
 * read after Update in the same frame.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/bindings/Bindings.h"
#include "engine/time/Time.h"

namespace engine {

void AudioSource::OnEnable() {
    if (playOnAwake && clip) Play();
}

void AudioSource::Play() {
    if (!clip) return;
    m_playing = true;
    m_paused = false;
    m_time = 0;
    m_elapsed = 0;
}

void AudioSource::Stop() {
    m_playing = false;
    m_paused = false;
    m_time = 0;
    m_elapsed = 0;
    m_oneShots.clear();
    m_endedThisFrame.clear();
}

void AudioSource::Pause() {
    // One-shots have no pause state, so they run on and keep isPlaying true.
    if (m_playing) m_paused = true;
}

void AudioSource::UnPause() {
    m_paused = false;
}

void AudioSource::PlayOneShot(const AudioClipRef& oneShot, float volumeScale) {
    if (!oneShot || !isActiveAndEnabled()) return;
    // Holds the bare scale; the source's volume is multiplied in on reading, so a later volume
    // change reaches one-shots already sounding.
    m_oneShots.push_back(Voice{oneShot, 0, volumeScale, false, 0});
}

bool AudioSource::isPlaying() const {
    return isActiveAndEnabled() && ((m_playing && !m_paused) || !m_oneShots.empty());
}

void AudioSource::AppendVoices(std::vector<Voice>& out) const {
    if (!isActiveAndEnabled()) return;
    if (m_playing && !m_paused && clip)
        out.push_back(Voice{clip, m_time, volume, loop, m_elapsed, ignoreTimeScale});
    for (const Voice& v : m_oneShots)
        out.push_back(Voice{v.clip, v.time, v.volume * volume, false, v.elapsed, ignoreTimeScale});
}

std::vector<AudioSource::Voice> AudioSource::Voices() const {
    std::vector<Voice> out;
    AppendVoices(out);
    return out;
}

std::vector<AudioSource::Voice> AudioSource::MixVoices() const {
    std::vector<Voice> out;
    AppendMixVoices(out);
    return out;
}

void AudioSource::AppendMixVoices(std::vector<Voice>& out) const {
    if (!isActiveAndEnabled()) return;
    AppendVoices(out);
    // Copied as they are, since Update already multiplied in the source's volume.
    for (const Voice& v : m_endedThisFrame) out.push_back(v);
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::Update() {
    const double dt = ignoreTimeScale ? time().unscaledDeltaTime() : time().deltaTime();
    // An ended voice is offered for one frame only; kept longer, its tail would sound again.
    m_endedThisFrame.clear();
    if (m_playing && !m_paused && clip && !clip->pending) {
        m_time += dt;
        m_elapsed += dt;
        if (m_time >= clip->length) {
            // With length 2, a time of 2.5 wraps to 0.5 while m_elapsed keeps growing. A zero
            // length would make fmod return NaN, so such a clip ends instead.
            if (loop && clip->length > 0)
                m_time = std::fmod(m_time, clip->length);
            else {
                // Keeps the overrun time, because the mixer counts back from it: 0.99 plus a 0.02
                // step gives 1.01, so the last stretch starts at 0.99.
                m_endedThisFrame.push_back(Voice{clip, m_time, volume, false, m_elapsed, ignoreTimeScale});
                m_playing = false;
                m_time = 0;
            }
        }
    }
    for (Voice& v : m_oneShots) {
        v.time += dt;
        v.elapsed += dt;
    }
    std::erase_if(m_oneShots, [this](const Voice& v) {
        if (v.time < v.clip->length) return false;
        m_endedThisFrame.push_back(
            Voice{v.clip, v.time, v.volume * volume, false, v.elapsed, ignoreTimeScale});
        return true;
    });
}

void AudioSource::Bind(BindingRegistry& r) {
    r.Type<AudioSource>()
        .Field("mute", &AudioSource::mute)
        .Field("loop", &AudioSource::loop)
        .Field("volume", &AudioSource::volume)
        .Field("playOnAwake", &AudioSource::playOnAwake)
        .Field("ignoreTimeScale", &AudioSource::ignoreTimeScale)
        .Custom("enabled", EnabledField())
        .Getter<AudioSource>("isPlaying", [](AudioSource& a) { return a.isPlaying(); })
        .Getter<AudioSource>("clip", [](AudioSource& a) { return a.clip ? a.clip->name : std::string(); })
        .Op("Play", &AudioSource::Play)
        .Op("Stop", &AudioSource::Stop);
}

}  // namespace engine
