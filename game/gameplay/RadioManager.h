#pragma once

#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace game {

/// The truck's radio in a level. The station button steps through stations 1 to 4 and then switches
/// the in-level music off (through GameMngr.instance's music switch); the step buttons walk the whole
/// list. It plays on `AudioManager`, which the scene data makes the level controller's music source, so
/// switching the music off silences the stations too. A station missing from the list, or a missing
/// level controller, skips the step with one error line instead of reading past the list.
class RadioManager : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "RadioManager";
    std::string_view TypeName() const override { return kTypeName; }
    /// Registers the fields and operations that scene data and scenarios reach by name.
    static void Bind(engine::BindingRegistry& registry);

    engine::Handle<engine::AudioSource> AudioManager;
    /// The stations; the station button needs at least 5.
    std::vector<engine::AudioClipRef> AudioClip_Music;
    int MusicIndex = 0;

    /// The station button.
    void play();
    void Next();
    void Previous();

private:
    void PlayStation();
    void SetMusicOff(bool off);
};

}  // namespace game
