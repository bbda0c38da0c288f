#pragma once

#include "engine/core/Component.h"

namespace engine {

/// A particle effect. Play starts a burst of `duration` game seconds (forever when looping); the
/// window build draws it, the headless build keeps its state.
class ParticleSystem : public Component {
public:
    static constexpr std::string_view kTypeName = "ParticleSystem";
    std::string_view TypeName() const override { return kTypeName; }
    /// Registers the fields and operations that scene data and scenarios reach by name.
    static void Bind(BindingRegistry& registry);
    double duration = 2.0;
    bool loop = false;
    bool playOnAwake = false;

    void Play();
    void Stop();
    bool isPlaying() const { return m_playing && isActiveAndEnabled(); }
    int playCount() const { return m_playCount; }

    void Awake() override;
    void Update() override;

private:
    bool m_playing = false;
    double m_time = 0;
    int m_playCount = 0;
};

}  // namespace engine
