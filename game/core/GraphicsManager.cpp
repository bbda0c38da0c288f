#include "game/core/GraphicsManager.h"

#include "engine/bindings/Bindings.h"
#include "engine/core/Engine.h"

namespace game {

// The resolution line goes to the log at error level, as the game has always filed it, but the
// terminal echo shows it as the information it is.
void GraphicsManager::Start() {
    engine::Platform& platform = engine().platform();
    const int memory = platform.systemMemorySize;
    if (memory > 5000) {
        log().LogErrorReport("Default Resolution : " + platform.currentResolution().ToString());
        return;
    }
    if (memory <= 3500)
        platform.SetResolution(800, 480, true);
    else
        platform.SetResolution(1280, 720, true);
    log().LogErrorReport("Current Resolution: " + platform.currentResolution().ToString());
}

void GraphicsManager::Bind(engine::BindingRegistry& r) {
    r.Type<GraphicsManager>();
}

}  // namespace game
