#include "app/Autoplay.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>

#include "engine/bindings/FieldPath.h"
#include "engine/core/Engine.h"
#include "engine/store/PersistentStore.h"
#include "engine/ui/Button.h"
#include "game/GameBindings.h"
#include "game/gameplay/GameMngr.h"
#include "game/gameplay/LevelMngr.h"
#include "kits/vehicle/Autopilot.h"
#include "kits/vehicle/VehicleController.h"

namespace app {

namespace {

constexpr double kFrame = 1.0 / 60.0;

struct LevelOutcome {
    bool completed = false;
    double gameSeconds = 0;
    float fuelUsed = 0;
};

/// When the panel that `path` names is open, clicks its first live button as a player would (the
/// checkpoint message's close button, the local refuel offer's button). False when it is not open.
bool ClickOpenPanel(engine::Engine& e, std::string_view path) {
    std::string error;
    const auto found = engine::FieldPath::Resolve(e, path, error);
    if (!found) return false;  // that panel's component is not in this scene
    engine::GameObject* panel = engine::FieldPath::ObjectOf(found->value);
    if (panel == nullptr || !panel->activeInHierarchy()) return false;
    for (engine::Button* button : panel->GetComponentsInChildren<engine::Button>())
        if (button->interactable && button->Click()) return true;
    return false;
}

kits::VehicleController* PlayerVehicle() {
    game::GameMngr* gm = game::GameMngr::instance.Get();
    return gm != nullptr && gm->playerClone ? gm->playerClone->GetComponent<kits::VehicleController>() : nullptr;
}

/// Plays the level that the saved state selects until its result panel shows or the limit passes:
/// closes each checkpoint message, takes the local refuel offer and otherwise lets the autopilot
/// drive towards the current checkpoint.
LevelOutcome PlayLevel(engine::Engine& e, double limit) {
    LevelOutcome out;
    kits::Autopilot pilot(e);
    const double start = e.time().time();
    kits::VehicleController* vehicle = PlayerVehicle();
    float lastFuel = vehicle != nullptr ? vehicle->fuelTank : 0.0f;
    while (e.time().time() - start < limit && !e.quitRequested()) {
        if (!ClickOpenPanel(e, "CheckpointMngr.checkpointContainer") &&
            !ClickOpenPanel(e, "GameMngr.LocalFuelFillingConatiner"))
            pilot.Update(kFrame);
        e.RunFrame(kFrame);
        if ((vehicle = PlayerVehicle()) != nullptr) {
            out.fuelUsed += std::max(0.0f, lastFuel - vehicle->fuelTank);  // refills do not count back
            lastFuel = vehicle->fuelTank;
        }
        game::GameMngr* gm = game::GameMngr::instance.Get();
        if (gm != nullptr && gm->completePanel && gm->completePanel->activeInHierarchy()) {
            out.completed = true;
            break;
        }
    }
    out.gameSeconds = e.time().time() - start;
    return out;
}

int CheckpointsReached() {
    game::GameMngr* gm = game::GameMngr::instance.Get();
    engine::GameObject* level = gm != nullptr ? gm->levelClone.Get() : nullptr;
    auto* mngr = level != nullptr ? level->GetComponent<game::LevelMngr>() : nullptr;
    return mngr != nullptr ? mngr->checkpointNumber : 0;
}

}  // namespace

int RunAutoplay(const AutoplayOptions& options) {
    const auto wallStart = std::chrono::steady_clock::now();
    std::filesystem::path folder = options.storeFolder;
    std::filesystem::path temp;
    if (folder.empty()) {
        std::string templ = (std::filesystem::temp_directory_path() / "haulroad-autoplay-XXXXXX").string();
        if (mkdtemp(templ.data()) != nullptr) temp = templ;
        folder = temp;
    }
    int completed = 0;
    const int requested = options.lastLevel - options.firstLevel + 1;
    double gameSeconds = 0;
    {
        engine::EngineConfig config;
        config.storeFolder = folder;
        engine::Engine e(config);
        e.log().SetEcho(options.echoLog, engine::LogLevel::Error);
        game::Boot(e);
        if (options.prepare) options.prepare(e);
        e.onSceneLoaded = [](engine::Scene& scene) { std::printf("scene %s\n", scene.name().c_str()); };

        for (int level = options.firstLevel; level <= options.lastLevel; ++level) {
            // The menu hands a level over through the saved state.
            e.store().SetInt("CurrentMode", 0);
            e.store().SetInt("SelectedLevel", level);
            if (e.activeScene() == nullptr)
                e.LoadSceneNow("GameMenu");
            else {
                e.LoadScene("GameMenu");
                e.RunFrame(kFrame);
            }
            const int cashBefore = e.store().GetInt("TotalCash");
            const LevelOutcome outcome = PlayLevel(e, options.levelTimeLimit);
            gameSeconds += outcome.gameSeconds;
            if (!outcome.completed) {
                std::printf("level %d not completed after %.0f s\n", level, outcome.gameSeconds);
                continue;
            }
            ++completed;
            const int checkpoints = CheckpointsReached();
            const float fuelUsed = outcome.fuelUsed;
            const int cash = e.store().GetInt("TotalCash");
            std::printf("level %d complete: checkpoints %d, time %.1f s, fuel used %.1f, coins +%d (total %d)\n", level,
                        checkpoints, outcome.gameSeconds, fuelUsed, cash - cashBefore, cash);
        }
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    std::printf("autoplay: %d/%d levels completed in %.1f s of game time (%.2f s wall)\n", completed, requested,
                gameSeconds, wall);
    if (!temp.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(temp, ec);
    }
    return completed == requested ? 0 : 1;
}

}  // namespace app
