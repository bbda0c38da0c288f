/*
 * Describes the sound and start-up components to the registry. Most members are bound directly by
 * pointer, but audio clips are referred to by name: ClipNames turns a clip list into readable
 * names, and PlayAudioByName turns a name back into a clip before playing it. The lambdas cast the
 * component without checking its type, so each binding must be attached to the type it was made
 * for.
 */
#include "game/SoundAndStartupBindings.h"

#include "engine/bindings/Bindings.h"
#include "game/core/GraphicsManager.h"
#include "game/core/LoadingPercentage.h"
#include "game/core/LogoScript.h"
#include "game/core/MngrSplash.h"
#include "game/gameplay/AudioSourceCheck.h"
#include "game/gameplay/GameMngr.h"
#include "game/gameplay/RadioManager.h"
#include "game/gameplay/SoundMngr.h"

namespace game {

namespace {

/// A list of clips read by name: `size` and the clip name at each index.
template <typename C>
engine::FieldBinding ClipNames(std::vector<engine::AudioClipRef> C::*member) {
    engine::FieldBinding b;
    // The list as a whole reads as an empty value; its contents are reached through size and
    // getAt.
    b.get = [](engine::Component&) { return engine::Value{}; };
    b.size = [member](engine::Component& c) { return (static_cast<C&>(c).*member).size(); };
    b.getAt = [member](engine::Component& c, size_t i) -> engine::Value {
        auto& list = static_cast<C&>(c).*member;
        // An index past the end and an empty clip slot both read as an empty value, so slot
        // numbers still match the list.
        return i < list.size() && list[i] ? engine::Value{list[i]->name} : engine::Value{};
    };
    return b;
}

/// SoundMngr.PlayAudio from scene data: the clip is named, and looked up among the manager's clips.
engine::OpBinding PlayAudioByName() {
    engine::OpBinding op;
    op.arity = 1;
    op.call = [](engine::Component& c, std::span<const engine::Value> args, std::string& error) {
        std::string name;
        // A wrong argument count or an argument that does not convert to a string is refused
        // before the manager is touched.
        if (args.size() != 1 || !engine::binding_detail::FromValue(args[0], name)) {
            error = "PlayAudio takes the name of one of the manager's clips";
            return false;
        }
        auto& manager = static_cast<SoundMngr&>(c);
        // Clips are searched in list order, skipping empty slots; if two share a name, the first
        // one plays.
        for (const auto& clip : manager.clips)
            if (clip && clip->name == name) {
                manager.PlayAudio(clip);
                return true;
            }
        // Nothing has been played at this point, and the message repeats the requested name so
        // that a misspelling can be found.
        error = "no clip named \"" + name + "\" in SoundMngr.clips";
        return false;
    };
    return op;
}

}  // namespace

void RegisterSoundAndStartupBindings(engine::BindingRegistry& r) {
    r.Type("SoundMngr")
        .Custom("clips", ClipNames(&SoundMngr::clips))
        .CustomOp("PlayAudio", PlayAudioByName());
    r.Type("AudioSourceCheck")
        .StaticField("instance", &AudioSourceCheck::instance)
        .Field("sourceArray", &AudioSourceCheck::sourceArray)
        .Op("Sound", &AudioSourceCheck::Sound)
        .Op("MusicSourceEnable", &AudioSourceCheck::MusicSourceEnable)
        .Op("MusicSourceDisable", &AudioSourceCheck::MusicSourceDisable);
    r.Type("RadioManager")
        .Field("AudioManager", &RadioManager::AudioManager)
        .Custom("AudioClip_Music", ClipNames(&RadioManager::AudioClip_Music))
        .Field("MusicIndex", &RadioManager::MusicIndex)
        .Op("play", &RadioManager::play)
        .Op("Next", &RadioManager::Next)
        .Op("Previous", &RadioManager::Previous);
    // Skyboxes are exposed by name only, read afresh from the controller at each access.
    r.Type("GameMngr")
        .Getter<GameMngr>("daySkybox", [](GameMngr& g) { return g.daySkybox.name; })
        .Getter<GameMngr>("nightSkybox", [](GameMngr& g) { return g.nightSkybox.name; })
        .Op("ToggleMusic", &GameMngr::ToggleMusic)
        .Op("HornSound", &GameMngr::HornSound);
    r.Type("LogoScript");
    r.Type("MngrSplash")
        .Field("loading", &MngrSplash::loading)
        .Op("LoadNextScene", &MngrSplash::LoadNextScene);
    r.Type("LoadingPercentage")
        .Field("fill", &LoadingPercentage::fill)
        .Field("counter", &LoadingPercentage::counter);
    r.Type("GraphicsManager");
}

}  // namespace game
