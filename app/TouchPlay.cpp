/*
 * Plays a range of career levels with simulated fingers: a TouchPlayer's actions become SDL events
 * on the queue the window polls, so they reach WindowControls the way real touches do. Each frame
 * takes the layout left by the frame before, runs player, events, controls and engine in that
 * order, then draws or only lays out the screen. The store carries the level, truck and control
 * mode into the scene. What was measured on the way and the level's score end up in one printed
 * line per level.
 */
#include "app/TouchPlay.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/GameView.h"
#include "app/StoreFolder.h"
#include "app/TouchPlayer.h"
#include "app/WindowControls.h"
#include "engine/core/Engine.h"
#include "engine/platform/StopSignal.h"
#include "engine/render/gl/ProgramCache.h"
#include "engine/render/sdl/GameWindow.h"
#include "engine/store/PersistentStore.h"
#include "game/GameBindings.h"
#include "game/core/SaveKeys.h"
#include "game/gameplay/GameMngr.h"
#include "game/gameplay/LevelScore.h"
#include "game/scenes/CareerFile.h"
#include "game/scenes/TruckFile.h"
#include "kits/input/DrivingLayout.h"

namespace app {

namespace {

constexpr double kFrame = 1.0 / 60.0;

/// A finger event at a window pixel, as a touch screen reports it: a fraction of the window, full
/// pressure, touch device 1.
SDL_Event FingerEvent(TouchPlayer::Action action, long long finger, glm::vec2 pixel, glm::vec2 window) {
    SDL_Event ev{};
    ev.type = action == TouchPlayer::Action::Down ? SDL_FINGERDOWN
              : action == TouchPlayer::Action::Up ? SDL_FINGERUP
                                                  : SDL_FINGERMOTION;
    ev.tfinger.touchId = 1;
    ev.tfinger.fingerId = finger;
    // A press at pixel 640 of a 1280 wide window gives 0.5; a point outside the window lands on
    // its edge.
    ev.tfinger.x = std::clamp(pixel.x / window.x, 0.0f, 1.0f);
    ev.tfinger.y = std::clamp(pixel.y / window.y, 0.0f, 1.0f);
    ev.tfinger.pressure = 1;
    return ev;
}

/// The smallest side of the mode's shown driving controls, millimetres on the screen played.
float SmallestControlMm(const kits::TouchDriver& pad, float pixelsPerDp) {
    using kits::TouchControl;
    float least = 1e9f;
    for (TouchControl c : {TouchControl::Gas, TouchControl::Brake, TouchControl::Left, TouchControl::Right,
                           TouchControl::Wheel, TouchControl::Recenter})
        if (pad.Shown(c)) least = std::min({least, pad.rect(c).w, pad.rect(c).h});
    // A dp is 1/160 inch and an inch 25.4 mm, so at 2 pixels per dp there are 320 / 25.4 = 12.6
    // pixels to a millimetre, and a 126 pixel side measures 10 mm.
    const float pixelsPerMm = pixelsPerDp * 160.0f / 25.4f;
    return least < 1e9f ? least / pixelsPerMm : 0.0f;
}

/// The first of the shown driving controls that a drawn card or panel lies over, or "" for none.
const char* CoveredControl(const kits::TouchDriver& pad, const engine::CanvasLayout& layout) {
    using kits::TouchControl;
    // Picked by position, so the order must match the loop's list below; the index moves on for
    // hidden controls too, which keeps the later names in step.
    static constexpr const char* kNames[] = {"gas", "brake", "left", "right", "wheel", "recenter"};
    int i = 0;
    for (TouchControl c : {TouchControl::Gas, TouchControl::Brake, TouchControl::Left, TouchControl::Right,
                           TouchControl::Wheel, TouchControl::Recenter}) {
        const char* name = kNames[i++];
        if (!pad.Shown(c)) continue;
        const engine::UiRect& r = pad.rect(c);
        // Two rectangles overlap when each starts before the other ends on both axes; the
        // comparisons are strict, so cards that only touch an edge do not count. Scrims are left
        // out: WindowControls::BeginFrame hides the driving controls when the layout has one.
        for (const engine::UiElement& el : layout.elements())
            if ((el.backdrop || el.opaque) && !el.scrim && el.rect.x < r.x + r.w && r.x < el.rect.x + el.rect.w &&
                el.rect.y < r.y + r.h && r.y < el.rect.y + el.rect.h)
                return name;
    }
    return "";
}

std::string Clock(double seconds) { return game::LevelScore::Clock(seconds); }

}  // namespace

// Truck 0 is owned from the start, so its price is not charged. With pay {100, 200} and prices {0,
// 150, 400}, level 1 has 100 to spend and stays on truck 0; level 2 has 300, buys truck 1 and
// keeps 150, so the result is 1.
int TruckBoughtBy(int level, const std::vector<int>& levelPay, const std::vector<int>& prices) {
    int owned = 0;
    long long balance = 0;
    for (int l = 0; l <= level; ++l) {
        // Before each level the player buys what the balance allows, in garage order.
        while (owned + 1 < static_cast<int>(prices.size()) && balance >= prices[static_cast<size_t>(owned) + 1]) {
            ++owned;
            balance -= prices[static_cast<size_t>(owned)];
        }
        // The level asked for adds nothing, as its reward comes after it is driven; levels past
        // the end of the pay list add nothing either.
        if (l < level && l < static_cast<int>(levelPay.size())) balance += levelPay[static_cast<size_t>(l)];
    }
    return owned;
}

int RunTouchPlay(const TouchPlayOptions& options) {
    // Declared first so that it goes last: a temporary folder is removed only after the engine,
    // the view and the window are gone.
    const StoreFolder store(options.storeFolder, "haulroad-touchplay");
    const std::filesystem::path& folder = store.path();

    std::string error;
    std::vector<int> pay;
    if (const auto career = game::scenes::CareerFile::Load(game::scenes::CareerFile::DefaultPath(), error)) {
        // Both rewards are counted, as if each level were finished within its time.
        for (const auto& level : career->levels) pay.push_back(level.completeReward + level.timeReward);
    } else {
        std::printf("touchplay: the career levels cannot be played: %s\n", error.c_str());
        return 1;
    }
    std::vector<int> prices;
    const game::scenes::TruckFile& trucks = game::scenes::TruckFile::Game();
    for (const auto& truck : trucks.trucks) prices.push_back(truck.price);

    engine::WindowConfig windowConfig;
    windowConfig.width = options.width;
    windowConfig.height = options.height;
    windowConfig.vsync = false;  // the clock is the game's own: frames go as fast as they are drawn
    std::unique_ptr<engine::GameWindow> window = engine::GameWindow::Open(windowConfig, error);
    if (window == nullptr) {
        std::printf("touchplay: %s (run it in a display, or under xvfb-run)\n", error.c_str());
        return 1;
    }
    engine::ProgramCache::SetFolder(folder / "programs");
    std::unique_ptr<GameView> view = GameView::Create(GameView::Prepare(), error);
    if (view == nullptr || !view->CompleteSetUp(error)) {
        std::printf("touchplay: %s\n", error.c_str());
        return 1;
    }
    const char* modeName = options.mode == 0 ? "wheel" : options.mode == 1 ? "buttons" : "tilt";
    int finished = 0;
    const int asked = options.lastLevel - options.firstLevel + 1;
    {
        engine::Engine e(engine::EngineConfig{folder, true});
        e.log().SetEcho(options.echoLog, engine::LogLevel::Error);
        game::Boot(e);
        options.device.ApplyTo(e);
        e.store().SetInt(game::keys::kControlType, options.mode);
        e.store().SetInt(game::keys::kCurrentMode, 0);
        // The larger value is kept, so a named store that has unlocked further levels does not
        // lose them.
        e.store().SetInt(game::keys::kUnlockedLevels, std::max(e.store().GetInt(game::keys::kUnlockedLevels), options.lastLevel));
        const engine::UiInsets safe{options.safeInset, options.safeInset, options.safeInset, options.safeInset};
        view->SetScreen(options.dpi > 0 ? options.dpi : window->displayDpi(), safe);
        WindowControls controls(e);
        view->SetControls(&controls);
        std::vector<engine::InputEvent> events;
        std::printf("touchplay: %s, %dx%d window, levels %d-%d\n", modeName, window->drawableSize().x,
                    window->drawableSize().y, options.firstLevel, options.lastLevel);
        for (int level = options.firstLevel; level <= options.lastLevel; ++level) {
            const int truck = options.truck >= 0 ? options.truck : TruckBoughtBy(level, pay, prices);
            // The level starts from these saved choices, so they have to be in the store before
            // LoadSceneNow.
            e.store().SetInt(game::keys::VehicleLock(truck), 1);
            e.store().SetInt(game::keys::kSelectedVehicle, truck);
            e.store().SetInt(game::keys::kSelectedLevel, level);
            e.LoadSceneNow("GameMenu");
            const glm::ivec2 size = window->drawableSize();
            // A new player for each level starts with no fingers held and its counts at zero.
            // SDL_PushEvent copies the event, so the local one may go.
            TouchPlayer player(e, controls, options.mode, [&](TouchPlayer::Action a, long long finger, glm::vec2 pixel) {
                SDL_Event ev = FingerEvent(a, finger, pixel, glm::vec2(size));
                SDL_PushEvent(&ev);
            });
            const double start = e.time().time();
            float smallest = 0;
            std::string covered;
            bool done = false;
            for (long frame = 0; e.time().time() - start < options.levelLimit; ++frame) {
                if (engine::StopSignal::Received() || e.quitRequested()) break;
                // Step has to come before PollEvents, so that the fingers it pushes are read and
                // handled in this same frame; BeginFrame then writes the vehicle's input before
                // the engine runs.
                const std::optional<float> tilt = player.Step(view->layout(), kFrame);
                events.clear();
                window->PollEvents(events);
                for (const engine::InputEvent& event : events) controls.Handle(event, view->layout());
                controls.BeginFrame(view->layout(), kFrame, tilt, safe);
                e.RunFrame(kFrame);
                // With drawEvery at 4, frames 0, 4 and 8 are drawn and Render is given a step of
                // 4/60 s; the frames between still lay the screen out, because the player and the
                // controls read the layout on the next pass.
                if (frame % std::max(1, options.drawEvery) == 0) {
                    view->Render(e, size, kFrame * std::max(1, options.drawEvery));
                    window->Present();
                } else {
                    view->LayOut(e, size);
                }
                if (controls.touchShown()) {
                    // Measured on the first frame that has controls shown; 0 means none was found,
                    // and the next frame tries again.
                    if (smallest == 0) smallest = SmallestControlMm(controls.touch(), view->layout().pixelsPerDp());
                    if (const char* name = CoveredControl(controls.touch(), view->layout()); *name && covered.empty())
                        covered = name;
                }
                if (TouchPlayer::ResultShown()) {
                    done = true;
                    break;
                }
            }
            // The break inside the frame loop leaves only that loop; this one ends the run without
            // a line for the interrupted level.
            if (engine::StopSignal::Received()) break;
            const double took = e.time().time() - start;
            const game::GameMngr* gm = game::GameMngr::instance.Get();
            const auto* score = gm != nullptr ? gm->gameObject().GetComponent<game::LevelScore>() : nullptr;
            const float par = score != nullptr && static_cast<size_t>(level) < score->pars.size()
                                  ? score->pars[static_cast<size_t>(level)] : 0.0f;
            const std::string truckName = static_cast<size_t>(truck) < trucks.trucks.size() ? trucks.trucks[static_cast<size_t>(truck)].name : "?";
            if (done) {
                ++finished;
                // The score's own time is used once it has given at least one star; otherwise the
                // game time since the level was loaded stands in.
                const double run = score != nullptr && score->earned > 0 ? score->seconds : took;
                std::printf("level %2d by touch: %s (%.1f s) against par %s, %d %s, %s, %s, %d cards closed, %d presses, "
                            "%d backed out, smallest control %.1f mm%s%s%s\n",
                            level, Clock(run).c_str(), run, Clock(par).c_str(), score != nullptr ? score->earned : 0,
                            score != nullptr && score->earned == 1 ? "star" : "stars", truckName.c_str(), modeName,
                            player.cardsClosed(), player.presses(), player.recoveries(), smallest,
                            player.cowsWalked() > 0 ? (", cows walked in " + std::to_string(player.cowsWalked())).c_str() : "",
                            covered.empty() ? "" : ", a card covered the ", covered.c_str());
            } else {
                std::printf("level %2d by touch: not finished in %s (par %s), %s, %s, %d cards closed, %d presses, %d backed out\n",
                            level, Clock(took).c_str(), Clock(par).c_str(), truckName.c_str(), modeName,
                            player.cardsClosed(), player.presses(), player.recoveries());
            }
            std::fflush(stdout);
        }
        e.store().Flush();
    }
    // Tested before the summary, so a stopped run reports the signal in its exit status rather
    // than a count of levels.
    if (engine::StopSignal::Received()) {
        std::printf("touchplay: stopped by signal %d\n", engine::StopSignal::Number());
        return engine::StopSignal::ExitStatus();
    }
    std::printf("touchplay: %d/%d levels finished by touch\n", finished, asked);
    return finished == asked ? 0 : 1;
}

}  // namespace app
