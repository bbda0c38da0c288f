#include "game/scenes/BuildOrder.h"

#include "game/scenes/GameplayScenes.h"
#include "game/scenes/MenuScene.h"

namespace game::scenes {

std::vector<engine::SceneDefinition> BuildOrder() {
    return {
        {"Logo", {}},
        {"Splash", {}},
        {"Menu", BuildMenu},
        {"GameMenu", BuildGameMenu},
        {"FreeMode", BuildFreeMode},
    };
}

}  // namespace game::scenes
