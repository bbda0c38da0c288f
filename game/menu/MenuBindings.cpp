/*
 * Builds the name tables through which the menu's components are reached by string.
 * RegisterMenuBindings is the entry point: it hands the registry to BindMenuMngr for the long
 * controller list, then registers the settings panel, the rating panel and the small widgets
 * itself. Each entry pairs a string with a member pointer, so the compiler checks the member but
 * not the spelling of the string. No component is created or changed here; only the registry is
 * filled.
 */
#include "game/menu/MenuBindings.h"

#include "engine/bindings/Bindings.h"
#include "game/menu/MenuMngr.h"
#include "game/menu/MngrSettingPause.h"
#include "game/menu/PopUpMngr.h"
#include "game/menu/Rating.h"
#include "game/menu/RotateCamera.h"
#include "game/menu/ScrollReset.h"
#include "game/menu/ScrollbarIncrementer.h"

namespace game {

namespace {

// Kept apart only for its length; the unnamed namespace makes RegisterMenuBindings its one way in.
// MenuMngr::Bind holds the same list of names, so a member added, renamed or removed has to be
// changed in both places.
void BindMenuMngr(engine::BindingRegistry& r) {
    using M = MenuMngr;
    // The type is named by a string here, while MenuMngr::Bind names it by template argument. The
    // strings follow the members' own spelling, capitals included, as in "ModePanel" beside
    // "loadingPanel".
    r.Type("MenuMngr")
        .StaticField("instance", &M::instance)
        .Field("mainMenuPanel", &M::mainMenuPanel)
        .Field("levelSelectionPanel", &M::levelSelectionPanel)
        .Field("vehicleSelectionPanel", &M::vehicleSelectionPanel)
        .Field("settingsPanel", &M::settingsPanel)
        .Field("notEnoughMoneyPanel", &M::notEnoughMoneyPanel)
        .Field("ModePanel", &M::ModePanel)
        .Field("loadingPanel", &M::loadingPanel)
        .Field("ShowRewardedAdPopupPanel", &M::ShowRewardedAdPopupPanel)
        .Field("RateusPanel", &M::RateusPanel)
        .Field("levels", &M::levels)
        .Field("vehicles", &M::vehicles)
        .Field("vehicleLockButton", &M::vehicleLockButton)
        .Field("vehicleSelectButton", &M::vehicleSelectButton)
        .Field("vehicleIndex", &M::vehicleIndex)
        .Field("vehiclePrices", &M::vehiclePrices)
        .Field("vehiclePrice", &M::vehiclePrice)
        .Field("totalCashHolder", &M::totalCashHolder)
        .Field("truckRewardSprite", &M::truckRewardSprite)
        .Field("music", &M::music)
        .Field("sound", &M::sound)
        .Field("giveMoney", &M::giveMoney)
        .Field("unlockAllLevels", &M::unlockAllLevels)
        .Field("unlockAllVehicles", &M::unlockAllVehicles)
        .Field("deleteSavedData", &M::deleteSavedData)
        .Op("GotoMainMenu", &M::GotoMainMenu)
        .Op("GotoVehicleSelection", &M::GotoVehicleSelection)
        .Op("GoTo_CS", &M::GoTo_CS)
        .Op("GoTo_ls", &M::GoTo_ls)
        .Op("VehicleSelect", &M::VehicleSelect)
        .Op("ModeButton", &M::ModeButton)
        .Op("GotoLevelSelection", &M::GotoLevelSelection)
        .Op("LevelSelect", &M::LevelSelect)
        .Op("RefreshLevels", &M::RefreshLevels)
        .Op("CheckDebug", &M::CheckDebug)
        .Op("GotoSettings", &M::GotoSettings)
        .Op("CloseSettings", &M::CloseSettings)
        .Op("RateUs", &M::RateUs)
        .Op("PrivacyPolicy", &M::PrivacyPolicy)
        .Op("MoreGames", &M::MoreGames)
        .Op("OpenDailyReward", &M::OpenDailyReward)
        .Op("ShowRewardedAdPopup", &M::ShowRewardedAdPopup)
        .Op("rewardedpopup", &M::rewardedpopup)
        .Op("ShowRewardedAd", &M::ShowRewardedAd)
        .Op("CoinsRewardedAd", &M::CoinsRewardedAd)
        .Op("Exit", &M::Exit)
        .Op("ButtonClick", &M::ButtonClick)
        .Op("NextVehicle", &M::NextVehicle)
        .Op("PrevVehicle", &M::PrevVehicle)
        .Op("CheckVehicleLock", &M::CheckVehicleLock)
        .Op("BuyVehicle", &M::BuyVehicle)
        .Op("DeductMoney", &M::DeductMoney)
        .Op("AddMoney", &M::AddMoney)
        .Op("UnlockAllVehicles", &M::UnlockAllVehicles);
}

}  // namespace

// Takes the registry by reference and adds to it, so it must outlive this call only as far as its
// owner needs it; nothing here keeps a pointer to it.
void RegisterMenuBindings(engine::BindingRegistry& r) {
    BindMenuMngr(r);
    using S = MngrSettingPause;
    // These names are repeated in MngrSettingPause::Bind and have to stay equal to it. Note the
    // capital in "SoundSource" against "musicSource".
    r.Type("MngrSettingPause")
        .StaticField("instance", &S::instance)
        .Field("tiltSelection", &S::tiltSelection)
        .Field("steeringSelection", &S::steeringSelection)
        .Field("touchSelection", &S::touchSelection)
        .Field("soundOn", &S::soundOn)
        .Field("soundOff", &S::soundOff)
        .Field("musicOn", &S::musicOn)
        .Field("musicOff", &S::musicOff)
        .Field("musicSource", &S::musicSource)
        .Field("SoundSource", &S::SoundSource)
        .Op("SetControl", &S::SetControl)
        .Op("SetSound", &S::SetSound)
        .Op("SetMusic", &S::SetMusic)
        .Op("Check", &S::Check)
        .Op("GetDisplay", &S::GetDisplay)
        .Op("ButtonClick", &S::ButtonClick);
    using R = Rating;
    // "rateUs" is a field and "RateUs" an operation: the two names differ only in the first
    // letter's case.
    r.Type("Rating")
        .Field("rateUs", &R::rateUs)
        .Field("Stars", &R::Stars)
        .Field("filled", &R::filled)
        .Field("Empty", &R::Empty)
        .Field("rateUsButton", &R::rateUsButton)
        .Op("StarSelected", &R::StarSelected)
        .Op("RateUs", &R::RateUs)
        .Op("CloseRateUs", &R::CloseRateUs)
        .Op("DisableAllStars", &R::DisableAllStars);
    using I = ScrollbarIncrementer;
    // "increment" and "decrement" are member functions rather than stored values, so they go in as
    // getters whose lambdas call them on the object at hand. "Increment" and "Decrement" are
    // separate operations, told apart by their capital.
    r.Type("ScrollbarIncrementer")
        .Field("Target", &I::Target)
        .Field("Step", &I::Step)
        .Field("index", &I::index)
        .Getter<I>("increment", [](I& s) { return s.increment(); })
        .Getter<I>("decrement", [](I& s) { return s.decrement(); })
        .Op("Increment", &I::Increment)
        .Op("Decrement", &I::Decrement)
        .Op("RemoveMovement", &I::RemoveMovement)
        .Op("Next", &I::Next)
        .Op("Prev", &I::Prev);
    // Registered by name alone, with no fields or operations.
    r.Type("ScrollReset");
    r.Type("PopUpMngr")
        .Field("container", &PopUpMngr::container)
        .Field("message", &PopUpMngr::message)
        .Field("heading", &PopUpMngr::heading)
        .Op("ShowPopup", &PopUpMngr::ShowPopup);
    r.Type("RotateCamera").Field("MouseRotateSpeed", &RotateCamera::MouseRotateSpeed);
}

}  // namespace game
