/*
 * Measures a career run frame by frame and turns it into stars once. Update gathers time and fuel
 * until the result panel shows or Score is called directly; Score then latches, fills in the panel
 * and stores the stars if they beat the saved ones. `earned` turning positive is also the signal
 * GhostRun waits for.
 */
#include "game/gameplay/LevelScore.h"

#include <cmath>
#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/store/PersistentStore.h"
#include "game/core/SaveKeys.h"
#include "game/gameplay/GameMngr.h"
#include "kits/vehicle/VehicleController.h"

namespace game {

int LevelScore::Stars(double seconds, double par, float fuelBurnt, float tank) {
    // The negated tests send a NaN time or par to one star. With par 100 and tank 100, 100 s on 50
    // fuel earns 3, on 51 fuel 2, and 101 s earns 1. An empty tank size caps the result at 2.
    if (!(par > 0) || !(seconds <= par)) return 1;
    if (tank > 0 && fuelBurnt <= kSpareShare * tank) return 3;
    return 2;
}

std::string LevelScore::Clock(double seconds) {
    // 64.2 s rounds up to 65 and reads "1:05"; negative, infinite and NaN times read "0:00".
    const long whole = std::isfinite(seconds) && seconds > 0 ? static_cast<long>(std::ceil(seconds)) : 0;
    char text[32];
    std::snprintf(text, sizeof text, "%ld:%02ld", whole / 60, whole % 60);
    return text;
}

void LevelScore::Update() {
    if (m_scored) return;
    GameMngr* gm = GameMngr::instance.Get();
    if (gm == nullptr || store().GetInt(keys::kCurrentMode) != 0) return;
    const engine::GameObject* panel = completePanel.Get();
    // Tested before the time is added, so the frame that finds the panel showing is not counted.
    if (panel != nullptr && panel->activeInHierarchy()) {
        Score();
        return;
    }
    seconds += time().deltaTime();
    engine::GameObject* truck = gm->playerClone.Get();
    const auto* vehicle = truck != nullptr ? truck->GetComponent<kits::VehicleController>() : nullptr;
    if (vehicle == nullptr) return;
    // Only drops count: 80 to 78 adds 2, a refuel to 100 adds nothing, and 97 after it adds 3. The
    // initial -1 marks that there is no earlier reading to compare with.
    if (m_lastFuel >= 0 && vehicle->fuelTank < m_lastFuel) fuelBurnt += m_lastFuel - vehicle->fuelTank;
    m_lastFuel = vehicle->fuelTank;
    m_tank = vehicle->fuelTankCapacity;
}

void LevelScore::Score() {
    if (m_scored || store().GetInt(keys::kCurrentMode) != 0) return;
    m_scored = true;
    const GameMngr* gm = GameMngr::instance.Get();
    const int level = gm != nullptr ? gm->levelInddex : -1;
    const bool known = level >= 0 && level < static_cast<int>(pars.size());
    // An unknown level gets par 0, which earns one star and leaves the par out of the text.
    const double par = known ? pars[static_cast<size_t>(level)] : 0.0;
    earned = Stars(seconds, par, fuelBurnt, m_tank);
    if (engine::Text* t = timeText.Get())
        // The first line stays free for the stars drawn over it.
        t->text = "\n" + (par > 0 ? "Time " + Clock(seconds) + "  \u00b7  par " + Clock(par) : "Time " + Clock(seconds));
    for (size_t i = 0; i < stars.size(); ++i)
        if (engine::Image* star = stars[i].Get()) star->sprite = static_cast<int>(i) < earned ? "icon:star" : "icon:star_border";
    if (level < 0) return;
    log().Log("level " + std::to_string(level) + " scored " + std::to_string(earned) + " of 3 stars: " + Clock(seconds) +
              " against par " + Clock(par) + ", fuel burnt " + std::to_string(static_cast<int>(std::lround(fuelBurnt))) +
              " of " + std::to_string(static_cast<int>(std::lround(m_tank))));
    const std::string key = keys::LevelStars(level);
    if (store().GetInt(key) < earned) store().SetInt(key, earned);
}

void LevelScore::Bind(engine::BindingRegistry& r) {
    r.Type<LevelScore>()
        .Field("completePanel", &LevelScore::completePanel)
        .Field("timeText", &LevelScore::timeText)
        .Field("stars", &LevelScore::stars)
        .Field("seconds", &LevelScore::seconds)
        .Field("fuelBurnt", &LevelScore::fuelBurnt)
        .Field("earned", &LevelScore::earned);
}

}  // namespace game
