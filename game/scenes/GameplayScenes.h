#pragma once

namespace engine {
class Scene;
}

namespace game::scenes {

/// "GameMenu": the career map with its 16 level objects (inactive) and the level controller.
void BuildGameMenu(engine::Scene& scene);
/// "FreeMode": the open map with the free-drive start point and no levels.
void BuildFreeMode(engine::Scene& scene);

}  // namespace game::scenes
