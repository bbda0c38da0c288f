#pragma once

#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine {
class Engine;
class Scene;
}  // namespace engine

namespace game {
class SoundMngr;
}

namespace game::scenes {

/// The game's sound files under the asset folder's "sounds/" and "ambience/", loaded once per engine.
/// A missing file is logged once and plays as silence.

/// The nine effects in ClipsList order: click, victory, loss, gas, refuel loop, popup, coins, reward, horn.
std::vector<engine::AudioClipRef> EffectClips(engine::Engine& engine);
/// The menu's music loop.
engine::AudioClipRef MenuMusic(engine::Engine& engine);
/// The five radio stations of the levels.
std::vector<engine::AudioClipRef> RadioStations(engine::Engine& engine);
/// An ambience loop by name ("background", "rain", "market", "birds", "machinery").
engine::AudioClipRef AmbienceClip(engine::Engine& engine, std::string_view name);

/// A root object "SoundManager" in `scene` with the sound-effect manager, its source (on real time, so
/// clicks in a paused level sound) and its effects.
SoundMngr& AddSoundMngr(engine::Scene& scene);

}  // namespace game::scenes
