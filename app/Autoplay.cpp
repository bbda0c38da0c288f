#include "app/Autoplay.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>

#include "app/AdViewer.h"
#include "app/CowWalker.h"
#include "app/PanelClicker.h"
#include "app/PlayerTrip.h"
#include "app/StoreFolder.h"
#include "engine/core/Engine.h"
#include "engine/platform/StopSignal.h"
#include "engine/store/PersistentStore.h"
#include "game/GameBindings.h"
#include "game/ads/AdsService.h"
#include "game/core/SaveKeys.h"
#include "game/gameplay/GameMngr.h"
#include "game/gameplay/LevelMngr.h"
#include "game/gameplay/LevelScore.h"
#include "game/scenes/CareerFile.h"
#include "game/scenes/TruckFile.h"
#include "kits/vehicle/Autopilot.h"
#include "kits/vehicle/VehicleController.h"

namespace app {

namespace {

constexpr double kFrame = 1.0 / 60.0;

struct LevelOutcome {
    bool completed = false;
    int cowsWalked = 0;
    double gameSeconds = 0;
    float fuelUsed = 0;
};

kits::VehicleController* PlayerVehicle() {
    game::GameMngr* gm = game::GameMngr::instance.Get();
    return gm != nullptr && gm->playerClone ? gm->playerClone->GetComponent<kits::VehicleController>()
                                            : nullptr;
}

/// Plays the level that the saved state selects until its result panel shows or the limit passes:
/// closes each checkpoint message, takes the local refuel offer and otherwise lets the autopilot
/// drive towards the current checkpoint.
LevelOutcome PlayLevel(engine::Engine& e, double limit, AdViewer& ads) {
    LevelOutcome out;
    kits::Autopilot pilot(e);
    CowWalker walker(e);
    PanelClicker checkpointMessage(e, "CheckpointMngr", "checkpointContainer");
    PanelClicker refuelOffer(e, "GameMngr", "LocalFuelFillingConatiner");
    const double start = e.time().time();
    kits::VehicleController* vehicle = PlayerVehicle();
    float lastFuel = vehicle != nullptr ? vehicle->fuelTank : 0.0f;
    while (e.time().time() - start < limit && !e.quitRequested()) {
        ads.Tick();
        // Once in the run, a while into a level, the tank runs dry and the refuel offer by ad is taken.
        if (ads.refuelWanted() && e.time().time() - start > 20 && game::AdsService::Live() != nullptr &&
            game::AdsService::Live()->IsRewardedAvailable())
            ads.RefuelByAd();
        // On foot the thumb walks the cows in; in the truck the autopilot drives.
        if (!checkpointMessage.ClickIfOpen() && !refuelOffer.ClickIfOpen() &&
            walker.Update() == CowWalker::State::NoCow)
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
    out.cowsWalked = walker.cowsLoaded();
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
    const StoreFolder store(options.storeFolder, "haulroad-autoplay");
    const std::filesystem::path& folder = store.path();
    int completed = 0;
    const int requested = options.lastLevel - options.firstLevel + 1;
    double gameSeconds = 0;
    bool tripFailed = false;
    bool saveFailed = false;
    {
        engine::EngineConfig config;
        config.storeFolder = folder;
        engine::Engine e(config);
        e.log().SetEcho(options.echoLog, engine::LogLevel::Error);
        game::Boot(e);
        if (e.store().HeldByAnotherInstance()) {
            std::printf(
                "autoplay: another instance of the game is using the store folder %s; nothing played\n",
                folder.c_str());
            return 1;
        }
        if (e.store().LockedOut()) {
            std::printf("autoplay: progress could not be saved: %s; nothing played\n",
                        e.store().LockProblem().c_str());
            return 1;
        }
        if (const std::string problem = game::scenes::CareerFileProblem(); !problem.empty()) {
            std::printf("autoplay: the career levels cannot be played: %s\n", problem.c_str());
            return 1;
        }
        if (const std::string problem = game::scenes::TruckFileProblem(); !problem.empty()) {
            std::printf("autoplay: the garage's trucks cannot be driven: %s\n", problem.c_str());
            return 1;
        }
        options.device.ApplyTo(e);
        if (options.prepare) options.prepare(e);
        PlayerTrip trip(e);
        AdViewer ads(e);
        e.onSceneLoaded = [&trip](engine::Scene& scene) {
            trip.SceneLoaded();
            std::printf("scene %s\n", scene.name().c_str());
        };
        // A run that starts past the first level finds those levels open, as a player who has played
        // them would.
        if (e.store().GetInt(game::keys::kUnlockedLevels) < options.firstLevel)
            e.store().SetInt(game::keys::kUnlockedLevels, options.firstLevel);

        // Logo, splash, a tap, the menu; then garage, truck, career and level selection for the first
        // level. A completed level goes on from its result panel, or through the menu and the garage
        // when the next truck has become affordable; a level that is not completed is left through the
        // pause panel. After the last level the trip ends in the menu, whose balance and level buttons
        // must agree with what the levels paid and opened.
        bool onTrack = trip.BootToMenu();
        if (onTrack) {
            ads.LeaveAndReturn();  // an app-open ad on the way back
            ads.TakeMenuCoins();
        }
        bool doubled = false;
        bool inLevel = false;
        for (int level = options.firstLevel; onTrack && level <= options.lastLevel; ++level) {
            if (!inLevel && level > e.store().GetInt(game::keys::kUnlockedLevels)) {
                std::printf("level %d is locked, not played\n", level);  // an earlier level was not completed
                continue;
            }
            if (!inLevel && !(onTrack = trip.EnterLevel(level))) break;
            const int cashBefore = e.store().GetInt(game::keys::kTotalCash);
            const LevelOutcome outcome = PlayLevel(e, options.levelTimeLimit, ads);
            gameSeconds += outcome.gameSeconds;
            const bool more = level < options.lastLevel;
            if (!outcome.completed) {
                std::printf("level %d not completed after %.0f s\n", level, outcome.gameSeconds);
                inLevel = false;
                onTrack = trip.BackToMenu();
                continue;
            }
            ++completed;
            const int checkpoints = CheckpointsReached();
            const float fuelUsed = outcome.fuelUsed;
            const int cash = e.store().GetInt(game::keys::kTotalCash);
            // The result panel's score: the run's time against the level's par and its stars.
            std::string score;
            if (const game::GameMngr* gm = game::GameMngr::instance.Get())
                if (const auto* rated = gm->gameObject().GetComponent<game::LevelScore>(); rated != nullptr && rated->earned > 0) {
                    const size_t at = static_cast<size_t>(level);
                    const float par = at < rated->pars.size() ? rated->pars[at] : 0.0f;
                    const engine::GameObject* truck = gm->playerClone.Get();
                    score = ", score " + std::to_string(rated->earned) + (rated->earned == 1 ? " star" : " stars") +
                            " (" + game::LevelScore::Clock(rated->seconds) + " against par " + game::LevelScore::Clock(par) +
                            (truck != nullptr ? ", " + truck->name() : std::string()) + ")";
                }
            std::printf("level %d complete: checkpoints %d, time %.1f s%s, fuel used %.1f, coins +%d (total %d)%s\n",
                        level, checkpoints, outcome.gameSeconds, score.c_str(), fuelUsed, cash - cashBefore, cash,
                        outcome.cowsWalked > 0
                            ? (", cows walked in " + std::to_string(outcome.cowsWalked)).c_str()
                            : "");
            if (!doubled) doubled = ads.DoubleReward();
            if (more && !trip.NextTruckAffordable()) {
                onTrack = inLevel = trip.NextLevel();
            } else {
                inLevel = false;
                onTrack = trip.BackToMenu();
            }
        }
        if (onTrack) onTrack = trip.MenuAgreesWithTheSavedState();
        ads.PrintShown();
        if (engine::StopSignal::Received()) {
            std::printf("autoplay: stopped by signal %d\n", engine::StopSignal::Number());
        } else if (!onTrack) {
            std::printf("autoplay: stuck: %s\n", trip.failure().c_str());
            tripFailed = true;
        }
        e.store().Flush();
        if (e.store().FailedSaves() > 0) {
            std::printf("autoplay: progress could not be saved (%d failed saves): %s\n",
                        e.store().FailedSaves(), e.store().LastSaveError().c_str());
            saveFailed = true;
        }
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    std::printf("autoplay: %d/%d levels completed in %.1f s of game time (%.2f s wall)\n", completed,
                requested, gameSeconds, wall);
    return completed == requested && !tripFailed && !saveFailed ? 0 : 1;
}

}  // namespace app
