/*
 * Leaves the logo scene after a timed wait: Start launches the routine, which then loads the next
 * scene by name.
 */
#include "game/core/LogoScript.h"

#include "engine/bindings/Bindings.h"
#include "engine/core/Engine.h"

namespace game {

void LogoScript::Start() {
    StartCoroutine(GoTOSplash());
}

engine::Routine LogoScript::GoTOSplash() {
    co_await engine::WaitForSeconds(6);
    engine().LoadScene("Splash");
}

void LogoScript::Bind(engine::BindingRegistry& r) {
    r.Type<LogoScript>();
}

}  // namespace game
