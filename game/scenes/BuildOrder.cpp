#include "game/scenes/BuildOrder.h"

#include "game/scenes/GameplayScenes.h"

namespace game::scenes {

std::vector<engine::SceneDefinition> BuildOrder() {
    return {
        {"Logo", {}},
        {"Splash", {}},
        {"Menu", {}},
        {"GameMenu", BuildGameMenu},
        {"FreeMode", BuildFreeMode},
    };
}

}  // namespace game::scenes
