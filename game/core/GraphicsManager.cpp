#include "game/core/GraphicsManager.h"

#include "engine/bindings/Bindings.h"
#include "engine/core/Engine.h"

namespace game {

void GraphicsManager::Start() {
    engine::Platform& platform = engine().platform();
    const int memory = platform.systemMemorySize;
    if (memory > 5000) {
        log().LogError("Default Resolution : " + platform.currentResolution().ToString());
        return;
    }
    if (memory <= 3500)
        platform.SetResolution(800, 480, true);
    else
        platform.SetResolution(1280, 720, true);
    log().LogError("Current Resolution: " + platform.currentResolution().ToString());
}

void GraphicsManager::Bind(engine::BindingRegistry& r) {
    r.Type<GraphicsManager>();
}

}  // namespace game
