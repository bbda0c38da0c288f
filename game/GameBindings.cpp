#include "game/GameBindings.h"

#include "engine/bindings/Bindings.h"
#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/GameplayBindings.h"
#include "game/SoundAndStartupBindings.h"
#include "game/ads/AdsManager.h"
#include "game/ads/RewardPopup.h"
#include "game/core/PlayerMngr.h"
#include "game/gameplay/GameMngr.h"
#include "game/gameplay/SoundMngr.h"
#include "game/menu/MenuBindings.h"
#include "game/scenes/BuildOrder.h"
#include "kits/KitBindings.h"
#include "kits/ads/AdNetwork.h"
#include "kits/nav/Minimap.h"
#include "kits/nav/PathLine.h"

namespace game {

namespace {

void BindGameMngr(engine::BindingRegistry& r) {
    using G = GameMngr;
    engine::FieldBinding vehicles;
    vehicles.get = [](engine::Component&) { return engine::Value{}; };
    vehicles.size = [](engine::Component& c) { return static_cast<G&>(c).playerVehicles.size(); };
    vehicles.getAt = [](engine::Component& c, size_t i) -> engine::Value {
        auto& list = static_cast<G&>(c).playerVehicles;
        return i < list.size() ? engine::Value{list[i].name} : engine::Value{};
    };
    r.Type("GameMngr")
        .StaticField("instance", &G::instance)
        .Field("loadingPanel", &G::loadingPanel)
        .Field("loadingPanelNew", &G::loadingPanelNew)
        .Field("fadePanel", &G::fadePanel)
        .Field("completePanel", &G::completePanel)
        .Field("failPanel", &G::failPanel)
        .Field("pausePanel", &G::pausePanel)
        .Field("levels", &G::levels)
        .Field("levelClone", &G::levelClone)
        .Field("completeDoubleReward", &G::completeDoubleReward)
        .Field("rain", &G::rain)
        .Field("levelRewardText", &G::levelRewardText)
        .Field("timeRewardText", &G::timeRewardText)
        .Field("completeTotalAmountText", &G::completeTotalAmountText)
        .Field("failTotalAmountText", &G::failTotalAmountText)
        .Field("levelInddex", &G::levelInddex)
        .Field("completeReward", &G::completeReward)
        .Field("timeReward", &G::timeReward)
        .Field("canFail", &G::canFail)
        .Custom("playerVehicles", vehicles)
        .Field("playerClone", &G::playerClone)
        .Field("playerVehicleIndex", &G::playerVehicleIndex)
        .Field("CameraDrive", &G::CameraDrive)
        .Field("CanvesDrive", &G::CanvesDrive)
        .Field("CanvesJoystick", &G::CanvesJoystick)
        .Field("FreeModePlay", &G::FreeModePlay)
        .Field("notEnoughMoneyToRefill", &G::notEnoughMoneyToRefill)
        .Field("refillButton", &G::refillButton)
        .Field("fuelGuage", &G::fuelGuage)
        .Field("coinsFalling", &G::coinsFalling)
        .Field("refillBGParent", &G::refillBGParent)
        .Field("LocalFuelFilling", &G::LocalFuelFilling)
        .Field("LocalFuelFillingConatiner", &G::LocalFuelFillingConatiner)
        .Field("LocalFuelFillingPartical", &G::LocalFuelFillingPartical)
        .Field("minimap", &G::minimap)
        .Field("PathDraw", &G::PathDraw)
        .Field("backgroundSound", &G::backgroundSound)
        .Field("music", &G::music)
        .Field("radioLock", &G::radioLock)
        .Field("dayLight", &G::dayLight)
        .Field("nightLight", &G::nightLight)
        .Field("AudiosMarket", &G::AudiosMarket)
        .Field("TrafficCarsContainer", &G::TrafficCarsContainer)
        .Field("PauseButtonContainer", &G::PauseButtonContainer)
        .Field("firsttimeonly", &G::firsttimeonly)
        .Op("LevelPause", &G::LevelPause)
        .Op("LevelResume", &G::LevelResume)
        .Op("LevelRestart", &G::LevelRestart)
        .Op("LevelNext", &G::LevelNext)
        .Op("GotoMainMenu", &G::GotoMainMenu)
        .Op("ShowDoubleReward", &G::ShowDoubleReward)
        .Op("MoreGames", &G::MoreGames)
        .Op("ButtonClick", &G::ButtonClick)
        .Op("PlayCoinsFalling", &G::PlayCoinsFalling)
        .Op("LevelComplete", &G::LevelComplete)
        .Op("LevelFail", &G::LevelFail)
        .Op("EarnedDoubleCoins", &G::EarnedDoubleCoins)
        .Op("AddMoney", &G::AddMoney)
        .Op("ResetLevel", &G::ResetLevel)
        .Op("GetLevel", &G::GetLevel)
        .Op("GetPlayer", &G::GetPlayer)
        .Op("GetControlType", &G::GetControlType);
}

}  // namespace

void RegisterGameBindings(engine::BindingRegistry& r) {
    BindGameMngr(r);
    RegisterMenuBindings(r);
    using P = PlayerMngr;
    r.Type("PlayerMngr")
        .Field("wood", &P::wood)
        .Field("rocks", &P::rocks)
        .Field("barrels", &P::barrels)
        .Field("haystacks", &P::haystacks)
        .Field("pipes", &P::pipes)
        .Field("cows", &P::cows)
        .Field("PointLIne", &P::PointLIne)
        .Field("HeadLightRight", &P::HeadLightRight)
        .Field("HeadLightLeft", &P::HeadLightLeft)
        .Field("ArrowsDric", &P::ArrowsDric);
    using S = SoundMngr;
    r.Type("SoundMngr")
        .StaticField("instance", &S::instance)
        .Field("audioSource", &S::audioSource)
        .Getter<S>("isOffHorn", [](S& s) { return s.isOffHorn(); })
        .Op("ButtonClick", &S::ButtonClick)
        .Op("Victory", &S::Victory)
        .Op("Loss", &S::Loss)
        .Op("Gas", &S::Gas)
        .Op("Popup", &S::Popup)
        .Op("CoinsFalling", &S::CoinsFalling)
        .Op("Reward", &S::Reward)
        .Op("HornButton", &S::HornButton)
        .Op("Refuel", &S::Refuel)
        .Op("StopSound", &S::StopSound)
        .Op("StopRefuelSound", &S::StopRefuelSound)
        .Op("PlayRefuelSound", &S::PlayRefuelSound);
    RegisterSoundAndStartupBindings(r);
    RegisterGameplayBindings(r);
    AdsManager::Bind(r);
    RewardPopup::Bind(r);
}

void Boot(engine::Engine& engine) {
    if (engine::PhysicsWorld::Of(engine) == nullptr)
        engine.AddSystem(std::make_unique<engine::PhysicsWorld>(engine));
    if (engine.FindSystem<kits::AdNetwork>() == nullptr) engine.AddSystem(std::make_unique<kits::AdNetwork>());
    kits::RegisterKitBindings(engine.bindings());
    RegisterGameBindings(engine.bindings());
    engine.SetBuildOrder(scenes::BuildOrder());
}

}  // namespace game
