/*
 * Plays the part of a user facing simulated ads, finding buttons by object name and running engine
 * frames itself while it waits. The reward methods share one pattern: tap the offer, run frames
 * until the reward popup shows, close it, then report from the stored coins or the tank. Tick runs
 * no frames and only watches what is on screen, so the caller's loop has to keep calling it.
 * Without an ad network, Tick, LeaveAndReturn and PrintShown do nothing.
 */
#include "app/AdViewer.h"

#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/store/PersistentStore.h"
#include "engine/ui/Button.h"
#include "game/ads/RewardPopup.h"
#include "game/core/SaveKeys.h"
#include "game/gameplay/GameMngr.h"
#include "kits/ads/AdNetwork.h"
#include "kits/vehicle/VehicleController.h"

namespace app {

namespace {
constexpr double kFrame = 1.0 / 60.0;
}  // namespace

AdViewer::AdViewer(engine::Engine& engine) : m_engine(engine), m_network(engine.FindSystem<kits::AdNetwork>()) {
    if (m_network != nullptr) m_network->settings().autoWatch = true;  // sits through each ad's countdown
}

// False when the object is missing, has no Button, or Click itself returns false; callers treat
// all three as "no offer".
bool AdViewer::Tap(std::string_view name) {
    engine::GameObject* object = m_engine.Find(name);
    engine::Button* button = object != nullptr ? object->GetComponent<engine::Button>() : nullptr;
    return button != nullptr && button->Click();
}

void AdViewer::Tick() {
    if (m_network == nullptr) return;
    const kits::FullScreenAd* ad = m_network->onScreen();
    if (ad == nullptr || ad->format() != kits::AdFormat::Interstitial) {
        // -1 means no interstitial is up, so the next one gets a new count and a new start time.
        m_upSince = -1;
        return;
    }
    const double now = m_engine.time().realtimeSinceStartup();
    if (m_upSince < 0) {
        m_upSince = now;
        ++m_interstitials;
    }
    // The count rises as an ad appears: the first (1) is left to play out, the second (2) is
    // closed after two seconds.
    if (m_interstitials % 2 == 0 && now - m_upSince >= 2.0) m_network->CloseOnScreen();
}

bool AdViewer::WaitForRewardPopup(double seconds) {
    // Bounded by frames, not wall time: 15 seconds is about 900 frames.
    for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) {
        m_engine.RunFrame(kFrame);
        auto* popup = dynamic_cast<game::RewardPopup*>(m_engine.FindComponentByType("RewardPopup"));
        if (popup != nullptr && popup->PopupPanel && popup->PopupPanel->activeInHierarchy()) {
            std::printf("reward popup: %s\n", popup->Popuptext ? popup->Popuptext->text.c_str() : "");
            // A popup left open would satisfy the next wait at once.
            popup->popupclose();
            return true;
        }
    }
    return false;
}

bool AdViewer::TakeMenuCoins() {
    const int before = m_engine.store().GetInt(game::keys::kTotalCash);
    // Stops at the first step that fails, so no frames run when a button cannot be tapped.
    if (!Tap("FreeCoinsButton") || !Tap("WatchButton") || !WaitForRewardPopup(15)) {
        std::printf("menu: no rewarded ad for the free coins\n");
        return false;
    }
    const int after = m_engine.store().GetInt(game::keys::kTotalCash);
    std::printf("menu: rewarded ad watched, coins +%d (total %d)\n", after - before, after);
    return after == before + 200;
}

bool AdViewer::DoubleReward() {
    const int before = m_engine.store().GetInt(game::keys::kTotalCash);
    if (!Tap("DoubleRewardButton") || !WaitForRewardPopup(15)) {
        std::printf("level reward not doubled: no rewarded ad\n");
        return false;
    }
    const int after = m_engine.store().GetInt(game::keys::kTotalCash);
    std::printf("level reward doubled by a rewarded ad: coins +%d (total %d)\n", after - before, after);
    // The reward differs by level, so any rise counts, unlike the menu's exact 200.
    return after > before;
}

bool AdViewer::RefuelByAd() {
    game::GameMngr* gm = game::GameMngr::instance.Get();
    auto* vehicle = gm != nullptr && gm->playerClone ? gm->playerClone->GetComponent<kits::VehicleController>()
                                                     : nullptr;
    if (vehicle == nullptr || m_refuelled) return false;
    vehicle->fuelTank = 0;  // runs dry on purpose, to take the refuel offer by ad
    // Gives the offer panel up to two seconds; the tap below decides whether it came.
    for (int i = 0; i < 120; ++i) {
        m_engine.RunFrame(kFrame);
        if (gm->notEnoughMoneyToRefill && gm->notEnoughMoneyToRefill->activeInHierarchy()) break;
    }
    if (!Tap("WatchAdButton") || !WaitForRewardPopup(15)) return false;
    // Set only once the popup was seen, so after a failed try refuelWanted() stays true and
    // PlayLevel can ask again.
    m_refuelled = true;
    std::printf("refuelled by a rewarded ad: tank %.0f\n", vehicle->fuelTank);
    return true;
}

void AdViewer::LeaveAndReturn() {
    if (m_network == nullptr) return;
    m_engine.SetApplicationPaused(true);
    m_network->SetAppState(kits::AppState::Background);
    // The game spends a second in the background, then half a second in front for whatever the
    // return brings up.
    m_engine.RunFor(1.0, kFrame);
    m_engine.SetApplicationPaused(false);
    m_network->SetAppState(kits::AppState::Foreground);
    m_engine.RunFor(0.5, kFrame);
}

void AdViewer::PrintShown() const {
    if (m_network == nullptr) return;
    using F = kits::AdFormat;
    std::printf("ads shown: banner %d, mrec %d, interstitial %d, rewarded %d, appopen %d\n",
                m_network->shown(F::Banner), m_network->shown(F::MediumRectangle), m_network->shown(F::Interstitial),
                m_network->shown(F::Rewarded), m_network->shown(F::AppOpen));
}

}  // namespace app
