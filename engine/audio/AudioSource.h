#pragma once

#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace engine {

/// A sound player on an object. Its own clip plays with Play (looping when `loop` is set); one-shots
/// layer on top of it. Playback time follows the game's timeline, so `isPlaying` turns false when a
/// clip's length has run out; a paused game clock holds it. A muted source keeps playing silently;
/// a disabled one stops. With `playOnAwake` the own clip starts whenever the source becomes enabled
/// and active, so a source switched off and on again plays again. The AudioMixer mixes the playing
/// sources for the sound device or a recording.
class AudioSource : public Component {
public:
    static constexpr std::string_view kTypeName = "AudioSource";
    std::string_view TypeName() const override { return kTypeName; }
    /// Registers the fields and operations that scene data and scenarios reach by name.
    static void Bind(BindingRegistry& registry);

    AudioClipRef clip;
    bool mute = false;
    bool loop = false;
    bool playOnAwake = false;
    float volume = 1.0f;
    /// Run on real time instead of the game clock, so a paused game (time scale 0) still sounds this
    /// source: for interface sounds such as the clicks of a pause menu. Off by default.
    bool ignoreTimeScale = false;

    void Play();
    void Stop();
    void Pause();
    void UnPause();
    void PlayOneShot(const AudioClipRef& oneShot, float volumeScale = 1.0f);
    bool isPlaying() const;
    /// Seconds into the own clip.
    double playbackTime() const { return m_time; }

    struct Voice {
        AudioClipRef clip;
        double time = 0;  // position in the clip, wrapped by looping
        float volume = 1;
        bool loop = false;
        double elapsed = 0;     // seconds since the voice started, not wrapped
        bool realTime = false;  // advances on real time (the source ignores the time scale)
    };
    /// What is sounding now: the own clip (when playing) and the one-shots. For the mixer and tests.
    std::vector<Voice> Voices() const;
    /// Voices() plus the voices that ran out during this frame's update, whose last stretch the mixer
    /// still has to sound.
    std::vector<Voice> MixVoices() const;
    /// MixVoices appended to `out`, which keeps its capacity from frame to frame.
    void AppendMixVoices(std::vector<Voice>& out) const;
    size_t oneShotCount() const { return m_oneShots.size(); }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void AppendVoices(std::vector<Voice>& out) const;

    bool m_playing = false;
    bool m_paused = false;
    double m_time = 0;
    double m_elapsed = 0;
    std::vector<Voice> m_oneShots;
    std::vector<Voice> m_endedThisFrame;
};

}  // namespace engine
