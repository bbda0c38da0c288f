/*
 * Pairs the scene names with the functions that build them; the position in the list is the
 * scene's place in the build order.
 */
#include "game/scenes/BuildOrder.h"

#include "game/scenes/GameplayScenes.h"
#include "game/scenes/MenuScene.h"
#include "game/scenes/StartupScenes.h"

namespace game::scenes {

std::vector<engine::SceneDefinition> BuildOrder() {
    return {
        {"Logo", BuildLogo},         {"Splash", BuildSplash},     {"Menu", BuildMenu},
        {"GameMenu", BuildGameMenu}, {"FreeMode", BuildFreeMode},
    };
}

}  // namespace game::scenes
