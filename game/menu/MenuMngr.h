#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/routines/Routine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

/// The menu scene's controller: its panels, the garage and the coin wallet. At scene start it writes
/// the first-run defaults, shows truck 0 and the main menu, applies the sound and music settings,
/// opens the level buttons up to "UnlockedLevelsGame" and applies the debug options. The player's
/// choices (truck, mode, level) go to the saved state at once; the gameplay scene loads about 2 s
/// after the choice behind the loading screen. Other components reach the wallet through `instance`,
/// which reads none once the menu scene is gone. Its timed routines end with the scene.
class MenuMngr : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "MenuMngr";
    std::string_view TypeName() const override { return kTypeName; }
    /// Registers the fields and operations that scene data and scenarios reach by name.
    static void Bind(engine::BindingRegistry& registry);

    static engine::Handle<MenuMngr> instance;

    engine::Handle<engine::GameObject> mainMenuPanel;
    engine::Handle<engine::GameObject> levelSelectionPanel;
    engine::Handle<engine::GameObject> vehicleSelectionPanel;
    engine::Handle<engine::GameObject> settingsPanel;
    engine::Handle<engine::GameObject> notEnoughMoneyPanel;
    engine::Handle<engine::GameObject> ModePanel;
    engine::Handle<engine::GameObject> loadingPanel;
    engine::Handle<engine::GameObject> ShowRewardedAdPopupPanel;
    engine::Handle<engine::GameObject> RateusPanel;
    /// One button per career level in level order; child 0 is its open face, child 1 its lock.
    std::vector<engine::Handle<engine::GameObject>> levels;
    /// The garage's truck models, in the gameplay scenes' truck order.
    std::vector<engine::Handle<engine::GameObject>> vehicles;
    engine::Handle<engine::GameObject> vehicleLockButton;
    engine::Handle<engine::GameObject> vehicleSelectButton;
    int vehicleIndex = 0;
    /// Price in coins of truck i at position i; truck 0's is never charged.
    std::vector<int> vehiclePrices;
    engine::Handle<engine::Text> vehiclePrice;
    engine::Handle<engine::Text> totalCashHolder;
    engine::Handle<engine::Image> truckRewardSprite;
    engine::Handle<engine::GameObject> music;
    engine::Handle<engine::GameObject> sound;
    // Debug options of the scene data; all off in a release build.
    int giveMoney = 0;
    bool unlockAllLevels = false;
    bool unlockAllVehicles = false;
    bool deleteSavedData = false;

    // ---- navigation, bound to the menu's buttons ----
    void GotoMainMenu();
    void GotoVehicleSelection();
    void GoTo_CS();
    void GoTo_ls();
    void VehicleSelect();
    /// 0 = career (on to level selection), 1 = free drive (loads "FreeMode" about 2 s later).
    void ModeButton(int index);
    void GotoLevelSelection();
    /// Stores the level and loads "GameMenu" about 2 s later behind the loading screen.
    void LevelSelect(int index);
    /// Opens level button i when i <= "UnlockedLevelsGame", locks it otherwise.
    void RefreshLevels();
    /// Applies the debug options in their fixed order, then shows the balance.
    void CheckDebug();
    void GotoSettings();
    void CloseSettings();
    void RateUs();
    void PrivacyPolicy();
    void MoreGames();
    void OpenDailyReward();
    void ShowRewardedAdPopup();
    void rewardedpopup();
    void ShowRewardedAd();
    void CoinsRewardedAd();
    void Exit();
    void ButtonClick();

    // ---- garage and wallet ----
    /// Shows the next truck, wrapping from the last to truck 0.
    void NextVehicle();
    /// Shows the previous truck, wrapping from truck 0 to the last.
    void PrevVehicle();
    /// Shows the choose control for an owned truck, the buy control and its price for a locked one.
    void CheckVehicleLock();
    /// Buys the shown truck when the balance covers its price.
    void BuyVehicle();
    /// Pays `amount` from the saved balance and returns true; refuses (opening the not-enough-money
    /// panel, storing nothing) when the balance is smaller.
    bool DeductMoney(int amount);
    /// Adds `amount` to the saved balance and shows it; the balance saturates instead of wrapping.
    void AddMoney(int amount);
    void UnlockAllVehicles();

    void Start() override;

private:
    engine::Routine GoVS();
    engine::Routine ModeSelectload();
    engine::Routine GoLS();
    engine::Routine FreeModeLoad();
    engine::Routine LoadNextScene();

    void ShowBalance();
    int VehicleCount() const { return static_cast<int>(vehicles.size()); }
    static void Show(const engine::Handle<engine::GameObject>& object, bool shown);
    static void ShowCrossPromotionIcon();
    static void HideCrossPromotionIcon();
};

}  // namespace game
