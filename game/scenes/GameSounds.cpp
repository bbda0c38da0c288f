/*
 * Builds asset paths from short sound names and fetches the clips through the engine's
 * ClipLibrary. The scene builders take music, radio and ambience clips from here, while
 * AddSoundMngr uses the effect list itself to equip a new manager.
 */
#include "game/scenes/GameSounds.h"

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/audio/ClipLibrary.h"
#include "engine/core/Engine.h"
#include "engine/scene/Scene.h"
#include "game/gameplay/SoundMngr.h"

namespace game::scenes {

std::vector<engine::AudioClipRef> EffectClips(engine::Engine& engine) {
    // Order matters: the names are dropped and only positions reach the manager, so "click" must
    // stay at index 0 and "horn" at 8.
    static const char* const kFiles[] = {"click", "victory",       "loss",   "gas", "refuel_loop",
                                         "popup", "coins_falling", "reward", "horn"};
    auto& library = engine::ClipLibrary::Of(engine);
    std::vector<engine::AudioClipRef> clips;
    for (const char* file : kFiles) clips.push_back(library.Get("sounds/" + std::string(file) + ".ogg"));
    return clips;
}

engine::AudioClipRef MenuMusic(engine::Engine& engine) {
    return engine::ClipLibrary::Of(engine).Get("sounds/menu_music.ogg");
}

std::vector<engine::AudioClipRef> RadioStations(engine::Engine& engine) {
    auto& library = engine::ClipLibrary::Of(engine);
    std::vector<engine::AudioClipRef> stations;
    // Files count from 1 but the list from 0: radio_1.ogg becomes stations[0], the clip gameplay
    // music starts with.
    for (int i = 1; i <= 5; ++i)
        stations.push_back(library.Get("sounds/radio_" + std::to_string(i) + ".ogg"));
    return stations;
}

engine::AudioClipRef AmbienceClip(engine::Engine& engine, std::string_view name) {
    return engine::ClipLibrary::Of(engine).Get("ambience/" + std::string(name) + ".ogg");
}

SoundMngr& AddSoundMngr(engine::Scene& scene) {
    engine::GameObject& root = scene.CreateObject("SoundManager");
    auto& source = root.AddComponent<engine::AudioSource>();
    // Interface sounds, such as the pause menu's clicks, sound while the game clock is stopped.
    source.ignoreTimeScale = true;
    auto& manager = root.AddComponent<SoundMngr>();
    // Set after AddComponent returns, so the manager's constructor cannot rely on its source or
    // clips.
    manager.audioSource = source;
    manager.clips = EffectClips(scene.engine());
    return manager;
}

}  // namespace game::scenes
