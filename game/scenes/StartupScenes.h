#pragma once

namespace engine {
class Scene;
}

namespace game::scenes {

/// "Logo", the first scene: the logo, the sound-effect manager that then survives every scene, the
/// start-up graphics adjustment and the 6 s timer to "Splash".
void BuildLogo(engine::Scene& scene);
/// "Splash": the title, the continue button and the loading screen whose bar fills over the 10 s
/// before the next scene of the build order.
void BuildSplash(engine::Scene& scene);

}  // namespace game::scenes
