#pragma once

#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace game {

/// Indices of the effects in SoundMngr::clips.
enum class ClipsList {
    ButtonClick = 0,
    Victory = 1,
    Loss = 2,
    Gas = 3,
    Refuel = 4,
    Popup = 5,
    CoinsFalling = 6,
    Reward = 7,
    HornButton = 8,
};

/// The sound-effect manager: every short sound of the game plays once, layered, on its one source.
/// The first manager to start survives all scene loads; a later one destroys its own object at once.
/// Callers reach it through Live(), which is none before the first manager starts: then they play
/// nothing.
class SoundMngr : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "SoundMngr";
    std::string_view TypeName() const override { return kTypeName; }
    /// Registers the fields and operations that scene data and scenarios reach by name.
    static void Bind(engine::BindingRegistry& registry);

    static engine::Handle<SoundMngr> instance;
    /// The surviving manager, or nullptr: the one place callers test whether sounds can play.
    static SoundMngr* Live() { return instance.Get(); }

    engine::Handle<engine::AudioSource> audioSource;
    std::vector<engine::AudioClipRef> clips;

    void ButtonClick() { PlayClip(ClipsList::ButtonClick); }
    void Victory() { PlayClip(ClipsList::Victory); }
    void Loss() { PlayClip(ClipsList::Loss); }
    void Gas() { PlayClip(ClipsList::Gas); }
    void Popup() { PlayClip(ClipsList::Popup); }
    void CoinsFalling() { PlayClip(ClipsList::CoinsFalling); }
    void Reward() { PlayClip(ClipsList::Reward); }
    /// Plays `clip` once, layered over whatever the source plays.
    void PlayAudio(const engine::AudioClipRef& clip);
    /// The horn; ignored while the source is still playing after the last press.
    void HornButton();
    /// Makes the refuelling clip the source's own clip and plays it, looping when `loop` is set.
    void Refuel(bool loop);
    void StopSound();
    /// Pause and resume of the refuelling loop; nothing when the source's clip is another one.
    void StopRefuelSound();
    void PlayRefuelSound();
    bool isOffHorn() const { return m_isOffHorn; }

    void Start() override;
    void Update() override;

private:
    const engine::AudioClipRef* Clip(ClipsList which);
    void PlayClip(ClipsList which);
    bool m_isOffHorn = false;
};

}  // namespace game
