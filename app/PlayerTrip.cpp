/*
 * Plays through the game's scenes by tapping buttons by name and stepping the engine until the
 * expected screen or scene appears. The steps chain Tap and RunUntil, so the first one that fails
 * ends the step and leaves its reason in m_failure. Arrival in a level is recognised by the load
 * counter rising, so SceneLoaded must be called for scene loads. The garage visit stores the
 * prices that NextTruckAffordable reads later, when the menu may be gone.
 */
#include "app/PlayerTrip.h"

#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/store/PersistentStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/SaveKeys.h"
#include "game/gameplay/GameMngr.h"
#include "game/menu/MenuMngr.h"

namespace app {

namespace {

constexpr double kFrame = 1.0 / 60.0;

bool Shown(const engine::Handle<engine::GameObject>& object) {
    return object && object->activeInHierarchy();
}

std::string SceneName(engine::Engine& e) {
    return e.activeScene() != nullptr ? e.activeScene()->name() : "(none)";
}

// A missing object, an object without a Button and a refused click all give false, so Tap reports
// the three with the same message.
bool ClickObject(engine::GameObject* object) {
    engine::Button* button = object != nullptr ? object->GetComponent<engine::Button>() : nullptr;
    return button != nullptr && button->Click();
}

}  // namespace

PlayerTrip::PlayerTrip(engine::Engine& engine) : m_engine(engine) {}

bool PlayerTrip::Tap(std::string_view name) {
    if (ClickObject(m_engine.Find(name))) return true;
    m_failure = "no \"" + std::string(name) + "\" button to tap in scene " + SceneName(m_engine);
    return false;
}

// The condition is tested before the first frame and again before the limit, so one that already
// holds costs no frame and one met by the last frame still succeeds. The limit is read from the
// engine's time, not the wall clock. A quit request ends the wait with the timeout's message.
template <typename Done>
bool PlayerTrip::RunUntil(Done done, double seconds, std::string_view what) {
    const double start = m_engine.time().time();
    while (!done()) {
        if (m_engine.time().time() - start > seconds || m_engine.quitRequested()) {
            m_failure = std::string(what) + " did not happen within " +
                        std::to_string(static_cast<int>(seconds)) + " s (scene " + SceneName(m_engine) + ")";
            return false;
        }
        m_engine.RunFrame(kFrame);
    }
    return true;
}

bool PlayerTrip::BootToMenu() {
    // front() needs a build order with at least one scene.
    m_engine.LoadSceneNow(m_engine.buildOrder().front().name);
    return RunUntil([&] { return SceneName(m_engine) == "Splash"; }, 7, "the splash") &&
           RunUntil([] { return true; }, 1, "") && Tap("ContinueButton") &&
           RunUntil([&] { return SceneName(m_engine) == "Menu"; }, 11, "the menu after the tap") &&
           RunUntil([&] { return game::MenuMngr::instance.Get() != nullptr; }, 1, "the menu's start");
}

// Looks at the first unowned truck only. With prices 0, 500 and 900 and just truck 0 owned, a
// balance of 600 gives true and 450 gives false. Gives false when no truck is left to buy or the
// garage has not been visited.
bool PlayerTrip::NextTruckAffordable() const {
    auto& store = m_engine.store();
    for (size_t i = 0; i < m_prices.size(); ++i)
        if (store.GetInt(game::keys::VehicleLock(i)) == 0)
            return m_prices[i] <= store.GetInt(game::keys::kTotalCash);
    return false;
}

// Uses the menu without a null test, so the caller checks the instance first, as EnterLevel does.
bool PlayerTrip::VisitGarage() {
    game::MenuMngr* menu = game::MenuMngr::instance.Get();
    if (!Tap("PlayButton") || !RunUntil([&] { return Shown(menu->vehicleSelectionPanel); }, 3, "the garage"))
        return false;
    m_prices = menu->vehiclePrices;  // remembered for the choice on the result panel
    auto& store = m_engine.store();
    // Buy the first truck not owned yet when the balance allows it.
    for (int i = 0; i < static_cast<int>(menu->vehicles.size()); ++i) {
        if (store.GetInt(game::keys::VehicleLock(i)) != 0) continue;
        // A truck without a price or beyond the balance ends the search; later trucks are not
        // considered even if they cost less.
        if (i >= static_cast<int>(menu->vehiclePrices.size()) ||
            menu->vehiclePrices[static_cast<size_t>(i)] > store.GetInt(game::keys::kTotalCash))
            break;
        while (menu->vehicleIndex != i)
            if (!Tap("NextButton")) return false;
        // Read before the purchase for the message; the total printed after it is the balance once
        // the tap has been handled.
        const int price = menu->vehiclePrices[static_cast<size_t>(i)];
        if (!Tap("BuyButton")) return false;
        std::printf("garage: bought truck %d for %d coins (total %d)\n", i, price, store.GetInt(game::keys::kTotalCash));
        break;
    }
    // Drive the best truck owned: the last one in garage order.
    int best = 0;
    // There is no break, so the last owned index wins: with trucks 0 and 2 owned, best is 2.
    for (int i = 0; i < static_cast<int>(menu->vehicles.size()); ++i)
        if (store.GetInt(game::keys::VehicleLock(i)) != 0) best = i;
    while (menu->vehicleIndex != best)
        if (!Tap("NextButton")) return false;
    return Tap("SelectButton") && RunUntil([&] { return Shown(menu->ModePanel); }, 3, "the mode panel");
}

bool PlayerTrip::EnterLevel(int level) {
    game::MenuMngr* menu = game::MenuMngr::instance.Get();
    if (menu == nullptr) {
        m_failure = "not in the menu (scene " + SceneName(m_engine) + ")";
        return false;
    }
    if (!VisitGarage() || !Tap("CareerButton") ||
        !RunUntil([&] { return Shown(menu->levelSelectionPanel); }, 1, "the level selection"))
        return false;
    // Levels count from 0, and the range test must come before the index into the list.
    if (level < 0 || level >= static_cast<int>(menu->levels.size()) ||
        !ClickObject(menu->levels[static_cast<size_t>(level)].Get())) {
        m_failure = "level button " + std::to_string(level) + " did not take the tap";
        return false;
    }
    const int loads = m_loads;
    return RunUntil([&] { return m_loads > loads && SceneName(m_engine) == "GameMenu"; }, 3,
                    "the level's load") &&
           RunUntil([] { return game::GameMngr::instance.Get() != nullptr; }, 1, "the level's start");
}

bool PlayerTrip::NextLevel() {
    // Taken before the tap because the finished level's scene is also named GameMenu: by name
    // alone the wait would end at once, still in the old level.
    const int loads = m_loads;
    return Tap("NextButton") &&
           RunUntil([&] { return m_loads > loads && SceneName(m_engine) == "GameMenu"; }, 3,
                    "the next level's load") &&
           RunUntil([] { return game::GameMngr::instance.Get() != nullptr; }, 1, "the level's start");
}

bool PlayerTrip::BackToMenu() {
    game::GameMngr* gm = game::GameMngr::instance.Get();
    // Without a result panel on screen, the pause button has to bring up the menu button first.
    if (gm != nullptr && !Shown(gm->completePanel) && !Shown(gm->failPanel) && !Tap("PauseButton"))
        return false;
    return Tap("MenuButton") && RunUntil([&] { return SceneName(m_engine) == "Menu"; }, 1, "the menu") &&
           RunUntil([&] { return game::MenuMngr::instance.Get() != nullptr; }, 1, "the menu's start");
}

bool PlayerTrip::MenuAgreesWithTheSavedState() {
    game::MenuMngr* menu = game::MenuMngr::instance.Get();
    if (menu == nullptr) {
        m_failure = "not in the menu";
        return false;
    }
    auto& store = m_engine.store();
    const std::string cash = std::to_string(store.GetInt(game::keys::kTotalCash));
    const engine::Text* shown = menu->totalCashHolder.Get();
    if (shown == nullptr || shown->text != cash) {
        m_failure = "the menu shows a balance of \"" + (shown != nullptr ? shown->text : std::string("?")) +
                    "\", the wallet holds " + cash;
        return false;
    }
    const int unlocked = store.GetInt(game::keys::kUnlockedLevels);
    for (size_t i = 0; i < menu->levels.size(); ++i) {
        engine::GameObject* button = menu->levels[i].Get();
        // The lock picture is the button's second child. A missing button or child counts as
        // locked.
        engine::GameObject* lock = button != nullptr ? button->GetChild(1) : nullptr;
        const bool open = lock != nullptr && !lock->activeSelf();
        // The saved number is the highest open index: with 2 saved, buttons 0, 1 and 2 must be
        // open and 3 locked.
        if (open != (static_cast<int>(i) <= unlocked)) {
            m_failure = "level button " + std::to_string(i) + (open ? " is open" : " is locked") +
                        " with level " + std::to_string(unlocked) + " unlocked";
            return false;
        }
    }
    std::printf("menu: balance %s, levels 0-%d open\n", cash.c_str(), unlocked);
    return true;
}

}  // namespace app
