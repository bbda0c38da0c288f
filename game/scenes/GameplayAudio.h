#pragma once

namespace engine {
class Scene;
}

namespace game {
class GameMngr;
}

namespace game::scenes {

/// The sound side of a gameplay scene, added after its controller and ambience objects exist: the
/// clips of the background, rain, music and the map's ambient sources, the ambience group that follows
/// the "Sound" setting, the radio with its station, step and music buttons, the horn button, the
/// refuelling loop of the refuelling display and the scene's own sound-effect manager (which yields to
/// a surviving one).
void DressGameplayAudio(engine::Scene& scene, GameMngr& gm);

}  // namespace game::scenes
