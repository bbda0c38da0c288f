#pragma once

namespace engine {
class Scene;
}

namespace game::scenes {

/// "Menu": main menu, garage (the gameplay scenes' trucks in their order, with prices), mode panel,
/// level selection with 16 level buttons, settings, not-enough-money panel, rewarded-ad offer, rating
/// prompt, loading screen and the menu's music and sound players.
void BuildMenu(engine::Scene& scene);

}  // namespace game::scenes
