#pragma once

#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace game {

/// Keeps a group of audio sources (its own object's and its children's) in line with the "Sound"
/// setting: with sound effects off ("Sound" 1) they start muted; otherwise they keep the mute state of
/// the scene data. The group can also be switched on and off as a whole. Lives with its scene.
class AudioSourceCheck : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "AudioSourceCheck";
    std::string_view TypeName() const override { return kTypeName; }
    /// Registers the fields and operations that scene data and scenarios reach by name.
    static void Bind(engine::BindingRegistry& registry);

    /// The component of the scene that started last.
    static engine::Handle<AudioSourceCheck> instance;
    /// The active sources under this object, as last collected by Sound.
    std::vector<engine::Handle<engine::AudioSource>> sourceArray;

    /// Collects the active sources under this object; with `a` 0 and "Sound" 1 it also mutes them.
    void Sound(int a);
    /// Enable or disable every source of the last collection.
    void MusicSourceEnable();
    void MusicSourceDisable();

    void Start() override;
};

}  // namespace game
