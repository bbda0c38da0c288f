#include "game/scenes/BuildOrder.h"

#include "game/scenes/GameplayScenes.h"
#include "game/scenes/StartupScenes.h"

namespace game::scenes {

std::vector<engine::SceneDefinition> BuildOrder() {
    return {
        {"Logo", BuildLogo},
        {"Splash", BuildSplash},
        {"Menu", {}},
        {"GameMenu", BuildGameMenu},
        {"FreeMode", BuildFreeMode},
    };
}

}  // namespace game::scenes
