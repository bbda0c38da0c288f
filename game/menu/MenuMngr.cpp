/*
 * Runs the menu scene: it switches between panels, steps through the garage, sells trucks and
 * starts the chosen game mode. Choices and progress go to the persistent store, and the labels and
 * buttons are refreshed from it after a change. Moves that need a loading screen or an advert run
 * as coroutines started by the button handlers, and two of them end by loading another scene.
 * Start must set up ownership and the wallet before it shows the first truck, since that display
 * reads the saved locks.
 */
#include "game/menu/MenuMngr.h"

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/bindings/Bindings.h"
#include "engine/core/Engine.h"
#include "engine/store/PersistentStore.h"
#include "engine/ui/Button.h"
#include "game/ads/AdsService.h"
#include "game/core/SaveKeys.h"
#include "game/core/Wallet.h"
#include "game/gameplay/SoundMngr.h"
#include "game/menu/RewardCalendarWindow.h"
#include "game/promo/CrossPromoService.h"

namespace game {

// Set by Start and read by the other menu classes, which must check it for null because the handle
// can be empty.
engine::Handle<MenuMngr> MenuMngr::instance;

namespace {

constexpr int kLastLevel = 15;

// The stored setting is inverted: 1 silences the source and 0 lets it play. A holder without an
// AudioSource is skipped.
void SetSourceEnabled(const engine::Handle<engine::GameObject>& holder, int setting) {
    engine::GameObject* object = holder.Get();
    auto* source = object != nullptr ? object->GetComponent<engine::AudioSource>() : nullptr;
    if (source == nullptr) return;
    // Only the two known values switch the player; anything else in the store leaves it as it is.
    if (setting == 1) source->SetEnabled(false);
    if (setting == 0) source->SetEnabled(true);
}

}  // namespace

// ---- menu start ----------------------------------------------------------------------------------

void MenuMngr::Start() {
    time().SetTimeScale(1);
    // A live menu keeps the slot; it is filled only when the handle is empty or has lapsed.
    if (instance.Get() == nullptr) instance = *this;
    // Works once per request: a stored 11 opens the mode panel, and writing 12 keeps the next menu
    // start from doing so again.
    if (store().GetInt(keys::kFreeFirstTime) == 11) {
        Show(ModePanel, true);
        store().SetInt(keys::kFreeFirstTime, 12);
    }
    // The first truck is owned from the start. This must precede NextVehicle, which reads the lock
    // to choose between the select and lock buttons.
    store().SetInt(keys::VehicleLock(0), 1);
    Wallet(store()).Open();
    // One before the first truck, so that NextVehicle steps to index 0 and sets up its buttons and
    // price.
    vehicleIndex = -1;
    NextVehicle();
    Show(mainMenuPanel, true);
    // The effects play through the surviving sound-effect manager's player, so that is the one the
    // sound setting switches; the menu's own source only stands in when the menu runs without one.
    if (SoundMngr* effects = SoundMngr::Live())
        if (engine::AudioSource* player = effects->audioSource.Get()) sound = player->gameObject();
    // Must follow the lookup above, or the setting would be applied to the menu's own source
    // instead of the one the effects use.
    SetSourceEnabled(sound, store().GetInt(keys::kSound));
    SetSourceEnabled(music, store().GetInt(keys::kMusic));
    RefreshLevels();
    // Needed even when all the debug switches are off, because it also fills in the balance label.
    CheckDebug();
    if (auto* ads = AdsService::Live()) ads->ShowBanner();
    ShowCrossPromotionIcon();
    if (auto* ads = AdsService::Live()) ads->HideMREC();
}

void MenuMngr::RefreshLevels() {
    // The stored number is the highest open index, not a count: 0 opens the first level alone, 2
    // opens the first three.
    const int unlocked = store().GetInt(keys::kUnlockedLevels);
    for (size_t i = 0; i < levels.size(); ++i) {
        engine::GameObject* button = levels[i].Get();
        if (button == nullptr) continue;
        const bool open = static_cast<int>(i) <= unlocked;
        // Relies on the order of the tile's children: the open face first, the lock overlay
        // second.
        if (engine::GameObject* face = button->GetChild(0)) face->SetActive(open);
        if (engine::GameObject* lock = button->GetChild(1)) lock->SetActive(!open);
        if (auto* b = button->GetComponent<engine::Button>()) b->interactable = open;
    }
}

void MenuMngr::CheckDebug() {
    if (giveMoney > 0) Wallet(store()).Set(giveMoney);
    if (unlockAllLevels) {
        store().SetInt(keys::kUnlockedLevels, kLastLevel);
        RefreshLevels();
    }
    if (unlockAllVehicles) UnlockAllVehicles();
    if (deleteSavedData) store().DeleteAll();
    // Comes last so that the label shows the balance left by whichever switches ran.
    ShowBalance();
}

// ---- navigation ----------------------------------------------------------------------------------

void MenuMngr::GotoMainMenu() {
    ButtonClick();
    Show(levelSelectionPanel, false);
    Show(vehicleSelectionPanel, false);
    Show(settingsPanel, false);
    Show(mainMenuPanel, true);
    ShowCrossPromotionIcon();
}

void MenuMngr::GotoVehicleSelection() {
    ButtonClick();
    StartCoroutine(GoVS());
}

// Opens the garage behind a loading screen that lasts two waits of one second, with the
// interstitial asked for between them. The ads service is looked up again after each wait, so no
// pointer to it is held while the coroutine sleeps.
engine::Routine MenuMngr::GoVS() {
    Show(levelSelectionPanel, false);
    Show(mainMenuPanel, false);
    Show(settingsPanel, false);
    Show(ModePanel, false);
    Show(loadingPanel, true);
    if (auto* ads = AdsService::Live()) ads->ShowMREC();
    co_await engine::WaitForSeconds(1);
    // The 5 is written at the end of ModeSelectload, so no interstitial is asked for here until a
    // truck has been chosen once.
    if (store().GetInt(keys::kFirstTimeNotShow) == 5)
        if (auto* ads = AdsService::Live()) ads->ShowInterstitial();
    co_await engine::WaitForSeconds(1);
    Show(vehicleSelectionPanel, true);
    if (auto* ads = AdsService::Live()) ads->HideMREC();
    Show(loadingPanel, false);
}

// Goes to the garage at once, without the loading screen and adverts of GotoVehicleSelection.
void MenuMngr::GoTo_CS() {
    ButtonClick();
    Show(levelSelectionPanel, false);
    Show(settingsPanel, false);
    Show(ModePanel, false);
    Show(mainMenuPanel, false);
    Show(vehicleSelectionPanel, true);
}

void MenuMngr::GoTo_ls() {
    ButtonClick();
    Show(levelSelectionPanel, false);
    Show(settingsPanel, false);
    Show(mainMenuPanel, false);
    Show(vehicleSelectionPanel, false);
    Show(ModePanel, true);
}

// Saves whichever truck is on show without looking at its lock; CheckVehicleLock is what hides the
// select button for a truck not owned.
void MenuMngr::VehicleSelect() {
    HideCrossPromotionIcon();
    store().SetInt(keys::kSelectedVehicle, vehicleIndex);
    StartCoroutine(ModeSelectload());
    ButtonClick();
}

engine::Routine MenuMngr::ModeSelectload() {
    Show(levelSelectionPanel, false);
    Show(mainMenuPanel, false);
    Show(settingsPanel, false);
    Show(loadingPanel, true);
    if (auto* ads = AdsService::Live()) ads->ShowMREC();
    Show(vehicleSelectionPanel, false);
    co_await engine::WaitForSeconds(1);
    if (auto* ads = AdsService::Live()) ads->ShowInterstitial();
    co_await engine::WaitForSeconds(1);
    if (auto* ads = AdsService::Live()) ads->HideMREC();
    Show(loadingPanel, false);
    Show(ModePanel, true);
    // Written only once the whole sequence has run; from then on GoVS asks for its interstitial as
    // well.
    store().SetInt(keys::kFirstTimeNotShow, 5);
}

// Mode 0 leads to the level tiles and mode 1 to the free mode scene. Any other index is saved but
// opens nothing.
void MenuMngr::ModeButton(int index) {
    store().SetInt(keys::kCurrentMode, index);
    const int mode = store().GetInt(keys::kCurrentMode);
    if (mode == 0) {
        // This handler plays the click itself, so only the other branch has to.
        GotoLevelSelection();
    } else if (mode == 1) {
        ButtonClick();
        StartCoroutine(FreeModeLoad());
    }
}

void MenuMngr::GotoLevelSelection() {
    ButtonClick();
    StartCoroutine(GoLS());
}

engine::Routine MenuMngr::GoLS() {
    Show(vehicleSelectionPanel, false);
    Show(mainMenuPanel, false);
    Show(settingsPanel, false);
    Show(ModePanel, false);
    co_await engine::WaitForSeconds(0.01);
    Show(levelSelectionPanel, true);
}

engine::Routine MenuMngr::FreeModeLoad() {
    Show(vehicleSelectionPanel, false);
    Show(mainMenuPanel, false);
    Show(settingsPanel, false);
    Show(levelSelectionPanel, false);
    Show(loadingPanel, true);
    // As in LevelSelect, the daily rewards must not open over a loading screen that stays until
    // the scene changes.
    if (RewardCalendarWindow* calendar = RewardCalendarWindow::instance.Get()) calendar->Leave();
    if (auto* ads = AdsService::Live()) ads->ShowMREC();
    co_await engine::WaitForSeconds(1);
    if (auto* ads = AdsService::Live()) ads->ShowInterstitial();
    co_await engine::WaitForSeconds(1);
    // Left up until now, unlike the other panels, which were hidden before the waits.
    Show(ModePanel, false);
    engine().LoadScene("FreeMode");
}

void MenuMngr::LevelSelect(int index) {
    Show(loadingPanel, true);
    // The loading screen stays up until the level loads: the daily rewards must not open over it.
    if (RewardCalendarWindow* calendar = RewardCalendarWindow::instance.Get()) calendar->Leave();
    if (auto* ads = AdsService::Live()) ads->ShowMREC();
    // Saved before the coroutine starts, so the choice is in the store well before the scene load
    // about two seconds later.
    store().SetInt(keys::kSelectedLevel, index);
    ButtonClick();
    StartCoroutine(LoadNextScene());
}

// Puts no panel back afterwards, since the scene load ends the menu.
engine::Routine MenuMngr::LoadNextScene() {
    co_await engine::WaitForSeconds(1);
    if (auto* ads = AdsService::Live()) ads->ShowInterstitial();
    co_await engine::WaitForSeconds(1);
    engine().LoadScene("GameMenu");
}

void MenuMngr::GotoSettings() {
    ButtonClick();
    HideCrossPromotionIcon();
    // Opens on top of the current panel, which is not hidden; CloseSettings therefore only has to
    // hide this one.
    Show(settingsPanel, true);
}

void MenuMngr::CloseSettings() {
    ButtonClick();
    ShowCrossPromotionIcon();
    Show(settingsPanel, false);
}

void MenuMngr::RateUs() {
    ButtonClick();
    HideCrossPromotionIcon();
    Show(RateusPanel, true);
    if (auto* ads = AdsService::Live()) ads->ShowMREC();
}

// The links belong to the advertising controller, which knows the build's account.
void MenuMngr::PrivacyPolicy() {
    ButtonClick();
    if (auto* ads = AdsService::Live()) ads->PrivacyPolicy();
}

void MenuMngr::MoreGames() {
    ButtonClick();
    if (auto* ads = AdsService::Live()) ads->MoreGames();
}

void MenuMngr::OpenDailyReward() {
    // Does nothing when no calendar window is live.
    if (RewardCalendarWindow* window = RewardCalendarWindow::instance.Get()) Show(window->canvas, true);
}

void MenuMngr::ShowRewardedAdPopup() {
    ButtonClick();
    Show(ShowRewardedAdPopupPanel, true);
}

void MenuMngr::rewardedpopup() {
    ButtonClick();
    Show(ShowRewardedAdPopupPanel, false);
}

// Only asks for the advert; no coins are added here. The reward's name is written to the store
// before the request and also passed along with it, and the two must match.
void MenuMngr::ShowRewardedAd() {
    ButtonClick();
    store().SetString(keys::kReward, "Coins200");
    if (auto* ads = AdsService::Live()) ads->FetchAndCheckRewardedAd("Coins200");
}

void MenuMngr::CoinsRewardedAd() {
    store().SetString(keys::kReward, "Coins200");
    if (auto* ads = AdsService::Live()) ads->FetchAndCheckRewardedAd("Coins200");
    ButtonClick();
}

void MenuMngr::Exit() {
    engine().Quit();
}

void MenuMngr::ButtonClick() {
    if (auto* sounds = SoundMngr::Live()) sounds->ButtonClick();
}

// ---- garage and wallet ---------------------------------------------------------------------------

void MenuMngr::NextVehicle() {
    ButtonClick();
    if (vehicles.empty()) {
        log().LogError("MenuMngr: the garage has no trucks");
        return;
    }
    // Hides every truck, not just the current one, so it does not matter which of them the scene
    // had active.
    for (auto& v : vehicles) Show(v, false);
    // Wraps past the end: with 4 trucks, 2 goes to 3 and 3 goes to 0. An index below -1 also
    // restarts at 0, while -1 itself steps there normally.
    vehicleIndex = vehicleIndex >= VehicleCount() - 1 || vehicleIndex < -1 ? 0 : vehicleIndex + 1;
    Show(vehicles[static_cast<size_t>(vehicleIndex)], true);
    CheckVehicleLock();
}

void MenuMngr::PrevVehicle() {
    ButtonClick();
    if (vehicles.empty()) {
        log().LogError("MenuMngr: the garage has no trucks");
        return;
    }
    for (auto& v : vehicles) Show(v, false);
    // The mirror of NextVehicle: with 4 trucks, 2 goes to 1 and 0 wraps to 3. An index that is
    // negative or beyond the count lands on the last truck too.
    vehicleIndex = vehicleIndex <= 0 || vehicleIndex > VehicleCount() ? VehicleCount() - 1 : vehicleIndex - 1;
    Show(vehicles[static_cast<size_t>(vehicleIndex)], true);
    CheckVehicleLock();
}

// Brings the buttons and price label in line with the saved lock of the truck on show. It has to
// be called after each change of index or lock, as nothing here polls for them.
void MenuMngr::CheckVehicleLock() {
    const bool owned = store().GetInt(keys::VehicleLock(vehicleIndex)) != 0;
    Show(vehicleSelectButton, owned);
    Show(vehicleLockButton, !owned);
    engine::Text* label = vehiclePrice.Get();
    if (owned) {
        if (label != nullptr) label->text.clear();
        return;
    }
    if (vehicleIndex < 0 || vehicleIndex >= static_cast<int>(vehiclePrices.size())) {
        // A truck without a price cannot be bought; say so rather than show a made-up number.
        log().LogError("MenuMngr: vehiclePrices has no price for truck " + std::to_string(vehicleIndex));
        if (label != nullptr) label->text.clear();
        return;
    }
    if (label != nullptr) label->text = std::to_string(vehiclePrices[static_cast<size_t>(vehicleIndex)]);
}

void MenuMngr::BuyVehicle() {
    if (vehicleIndex < 0 || vehicleIndex >= static_cast<int>(vehiclePrices.size())) {
        log().LogError("MenuMngr: truck " + std::to_string(vehicleIndex) +
                       " has no price and cannot be bought");
        return;
    }
    // Payment comes first and the lock is written only if it succeeded. On failure DeductMoney has
    // already opened the not-enough-money panel, so nothing more is needed.
    if (!DeductMoney(vehiclePrices[static_cast<size_t>(vehicleIndex)])) return;
    store().SetInt(keys::VehicleLock(vehicleIndex), 1);
    // Swaps the lock button for the select button and clears the price now that the truck is
    // owned.
    CheckVehicleLock();
    if (auto* sounds = SoundMngr::Live()) sounds->Victory();
}

// Returns whether the amount was taken. On refusal the balance label is left alone and the panel
// explains why; callers must grant the goods only on true.
bool MenuMngr::DeductMoney(int amount) {
    if (!Wallet(store()).Spend(amount)) {
        Show(notEnoughMoneyPanel, true);
        return false;
    }
    ShowBalance();
    return true;
}

// Also the way daily reward coins arrive, so the label is refreshed here rather than by the
// caller.
void MenuMngr::AddMoney(int amount) {
    Wallet(store()).Add(amount);
    ShowBalance();
}

void MenuMngr::UnlockAllVehicles() {
    // Sets the same keys as a purchase but takes no money; the truck on show then needs its
    // buttons redone.
    for (int i = 0; i < VehicleCount(); ++i) store().SetInt(keys::VehicleLock(i), 1);
    CheckVehicleLock();
}

// ---- helpers -------------------------------------------------------------------------------------

void MenuMngr::ShowBalance() {
    // Reads the balance afresh from the store, so the label needs no running total kept in step
    // with the wallet.
    if (engine::Text* label = totalCashHolder.Get())
        label->text = std::to_string(Wallet(store()).Balance());
}

// An unset or lapsed handle is skipped, which lets a scene leave out any of the panels passed
// here.
void MenuMngr::Show(const engine::Handle<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* g = object.Get()) g->SetActive(shown);
}

void MenuMngr::ShowCrossPromotionIcon() {
    if (auto* promo = CrossPromoService::Live()) promo->ShowCrossPromotionIcon();
}

void MenuMngr::HideCrossPromotionIcon() {
    if (auto* promo = CrossPromoService::Live()) promo->HideCrossPromotionIcon();
}

void MenuMngr::Bind(engine::BindingRegistry& r) {
    using M = MenuMngr;
    // The strings are the names by which members are reached from outside the code, so changing
    // one breaks whatever uses it, even if the member stays the same. The coroutines and helpers
    // such as Show are left out and can be reached only through the handlers. Note that
    // vehiclePrices is the list of prices and vehiclePrice the label.
    r.Type<M>()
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

}  // namespace game
