// GameMngr's fuel gauge, refuelling and empty-tank offers, kept apart from the level lifecycle.
#include "engine/core/Engine.h"
#include "game/ads/AdsService.h"
#include "game/gameplay/GameMngr.h"
#include "game/gameplay/SoundMngr.h"
#include "kits/vehicle/VehicleController.h"
#include "kits/vehicle/VehicleSceneManager.h"

namespace game {

namespace {
/// A full tank of `vehicle` (each garage truck has its own size); 100 for one that names none.
float FullTank(const kits::VehicleController& vehicle) {
    // The test also protects the gauge, which divides by this result: a capacity of 0 becomes 100
    // instead of a division by zero. A tank holding 30 of 60 reads 0.5.
    return vehicle.fuelTankCapacity > 0.0f ? vehicle.fuelTankCapacity : 100.0f;
}
}  // namespace

// AdsService::Live() is the one test for the advertising controller: without one no rewarded ad is
// ever ready, so an empty tank gets the local offer.
bool GameMngr::IsRewardedAvailable() const {
    const AdsService* ads = AdsService::Live();
    return ads != nullptr && ads->IsRewardedAvailable();
}

kits::VehicleController* GameMngr::ActivePlayerVehicle() {
    // The vehicle the scene manager holds as active, which is looked up separately from
    // playerClone; null when there is none.
    return kits::VehicleSceneManager::Of(engine()).activePlayerVehicle.Get();
}

void GameMngr::FuelRefillButtonShow() {
    Show(refillButton, true);
}

void GameMngr::FuelRefillButtonHide() {
    Show(refillButton, false);
}

void GameMngr::FuellRefill() {
    if (auto* sound = SoundMngr::Live()) sound->Gas();
    // Only a request. FixedUpdate carries it out and clears it, so several requests before the
    // next physics step fill the tank once.
    firsttimeonly = true;
}

void GameMngr::LocalFuel() {
    time().SetTimeScale(1);
    Show(LocalFuelFilling, true);
    StartCoroutine(LocalRefuelRoutine());
}

// Hides the offer before asking for the refill; FuellRefill comes last, so the tank is filled at
// the physics step after the half second.
engine::Routine GameMngr::LocalRefuelRoutine() {
    co_await engine::WaitForSeconds(0.5);
    Show(LocalFuelFillingConatiner, false);
    Show(LocalFuelFillingPartical, true);
    FuellRefill();
}

void GameMngr::LocalFuelcheck() {
    Show(LocalFuelFilling, false);
    time().SetTimeScale(1);
}

void GameMngr::ShowReward200() {
    if (auto* ads = AdsService::Live()) ads->FetchAndCheckRewardedAd("Coins200gameplay");
}

void GameMngr::NotEnoughMoneyToRefill() {
    if (auto* sound = SoundMngr::Live()) sound->Popup();
    Show(notEnoughMoneyToRefill, true);
}

void GameMngr::CloseFuelOffers() {
    Show(notEnoughMoneyToRefill, false);
    Show(LocalFuelFillingConatiner, false);
}

void GameMngr::FixedUpdate() {
    // Fetched once and reused below; it may be null, so each use tests it.
    engine::Image* gauge = fuelGuage.Get();
    if (engine::GameObject* truck = playerClone.Get())
        if (auto* vehicle = truck->GetComponent<kits::VehicleController>();
            vehicle != nullptr && gauge != nullptr)
            gauge->SetFillAmount(vehicle->fuelTank / FullTank(*vehicle));

    // Runs before the empty-tank test on purpose. The gauge is set to 1 here, so the test below
    // does not reopen in this same step the offers just closed.
    if (firsttimeonly) {
        Show(refillButton, false);
        CloseFuelOffers();
        if (engine::GameObject* truck = playerClone.Get())
            if (auto* vehicle = truck->GetComponent<kits::VehicleController>()) vehicle->fuelTank = FullTank(*vehicle);
        if (gauge != nullptr) gauge->SetFillAmount(1.0f);
        if (kits::VehicleController* active = ActivePlayerVehicle()) {
            active->StartEngine();
            active->canControl = true;
        }
        if (auto* particles = coinsFalling.Get()) particles->Play();
        firsttimeonly = false;
    }

    // Holds at every physics step while the gauge reads exactly 0, so an offer closed without a
    // refill opens again at the next step.
    if (gauge != nullptr && gauge->fillAmount() == 0.0f) {
        if (kits::VehicleController* active = ActivePlayerVehicle()) {
            active->StartEngine();
            active->canControl = true;
        }
        // Chosen anew at each step: the ad offer when a rewarded ad is ready, otherwise the local
        // one.
        Show(IsRewardedAvailable() ? notEnoughMoneyToRefill : LocalFuelFillingConatiner, true);
    }
}

}  // namespace game
