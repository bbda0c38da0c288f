#pragma once

namespace engine {
class Scene;
}

namespace game::scenes {

/// The advertising controller's object with its loading cover, no-ad notice and the reward popup, as a
/// start-up scene holds it. The first one built survives every scene load; a later one removes itself.
void AddAdsManager(engine::Scene& scene);

}  // namespace game::scenes
