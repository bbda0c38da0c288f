#include "app/Autoplay.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/store/PersistentStore.h"
#include "game/GameBindings.h"
#include "game/gameplay/GameMngr.h"
#include "kits/vehicle/VehicleController.h"

namespace app {

namespace {

constexpr double kFrame = 1.0 / 60.0;

struct LevelOutcome {
    bool completed = false;
    double gameSeconds = 0;
};

/// Runs the level that the saved state selects until its result panel shows or the limit passes.
LevelOutcome PlayLevel(engine::Engine& e, double limit) {
    LevelOutcome out;
    const double start = e.time().time();
    while (e.time().time() - start < limit) {
        e.RunFrame(kFrame);
        game::GameMngr* gm = game::GameMngr::instance.Get();
        if (gm != nullptr && gm->completePanel && gm->completePanel->activeInHierarchy()) {
            out.completed = true;
            break;
        }
    }
    out.gameSeconds = e.time().time() - start;
    return out;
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
            game::GameMngr* gm = game::GameMngr::instance.Get();
            auto* vehicle = gm != nullptr && gm->playerClone ? gm->playerClone->GetComponent<kits::VehicleController>() : nullptr;
            const float fuelBefore = vehicle != nullptr ? vehicle->fuelTank : 0.0f;
            const LevelOutcome outcome = PlayLevel(e, options.levelTimeLimit);
            gameSeconds += outcome.gameSeconds;
            if (!outcome.completed) {
                std::printf("level %d not completed after %.0f s\n", level, outcome.gameSeconds);
                continue;
            }
            ++completed;
            gm = game::GameMngr::instance.Get();
            vehicle = gm != nullptr && gm->playerClone ? gm->playerClone->GetComponent<kits::VehicleController>() : nullptr;
            const int checkpoints = 0;
            const float fuelUsed = vehicle != nullptr ? fuelBefore - vehicle->fuelTank : 0.0f;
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
