#pragma once

#include <string>
#include <vector>

#include "engine/anim/ParticleSystem.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/render/SkyMaterial.h"
#include "engine/routines/Routine.h"
#include "engine/scene/Prefab.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace kits {
class Minimap;
class PathLine;
class VehicleController;
}  // namespace kits

namespace game {

/// The level controller of a gameplay scene ("GameMenu" for the career, "FreeMode" for free drive).
/// At scene start it reads mode, level and truck from the saved state, activates the level, places
/// the truck, applies the control type, rolls the weather and picks the sky. It completes, fails, pauses,
/// resumes, restarts and advances levels and pays the level reward into the saved wallet. Other components
/// reach it through `instance`, which reads none once its scene is gone.
class GameMngr : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "GameMngr";
    std::string_view TypeName() const override { return kTypeName; }
    /// Registers the fields and operations that scene data and scenarios reach by name.
    static void Bind(engine::BindingRegistry& registry);

    static engine::Handle<GameMngr> instance;

    engine::Handle<engine::GameObject> loadingPanel;
    engine::Handle<engine::GameObject> loadingPanelNew;
    engine::Handle<engine::GameObject> fadePanel;
    engine::Handle<engine::GameObject> completePanel;
    engine::Handle<engine::GameObject> failPanel;
    engine::Handle<engine::GameObject> pausePanel;
    /// One object per career level, in level order, inactive in the scene data.
    std::vector<engine::Handle<engine::GameObject>> levels;
    engine::Handle<engine::GameObject> levelClone;
    engine::Handle<engine::GameObject> completeDoubleReward;
    engine::Handle<engine::GameObject> rain;
    engine::Handle<engine::Text> levelRewardText;
    engine::Handle<engine::Text> timeRewardText;
    engine::Handle<engine::Text> completeTotalAmountText;
    engine::Handle<engine::Text> failTotalAmountText;
    int levelInddex = 0;
    int completeReward = 0;
    int timeReward = 0;
    bool canFail = true;
    /// The drivable trucks, in garage order.
    std::vector<engine::Prefab> playerVehicles;
    engine::Handle<engine::GameObject> playerClone;
    int playerVehicleIndex = 0;
    engine::Handle<engine::GameObject> CameraDrive;
    engine::Handle<engine::GameObject> CanvesDrive;
    engine::Handle<engine::GameObject> CanvesJoystick;
    engine::Handle<engine::GameObject> FreeModePlay;
    engine::Handle<engine::GameObject> notEnoughMoneyToRefill;
    engine::Handle<engine::GameObject> refillButton;
    engine::Handle<engine::Image> fuelGuage;
    engine::Handle<engine::ParticleSystem> coinsFalling;
    engine::Handle<engine::GameObject> refillBGParent;
    engine::Handle<engine::GameObject> LocalFuelFilling;
    engine::Handle<engine::GameObject> LocalFuelFillingConatiner;
    engine::Handle<engine::GameObject> LocalFuelFillingPartical;
    engine::Handle<kits::Minimap> minimap;
    engine::Handle<kits::PathLine> PathDraw;
    engine::Handle<engine::GameObject> backgroundSound;
    engine::Handle<engine::GameObject> music;
    engine::Handle<engine::GameObject> radioLock;
    engine::Handle<engine::GameObject> dayLight;
    engine::Handle<engine::GameObject> nightLight;
    engine::SkyMaterial nightSkybox;
    engine::SkyMaterial daySkybox;
    std::vector<engine::Handle<engine::AudioSource>> AudiosMarket;
    engine::Handle<engine::GameObject> TrafficCarsContainer;
    engine::Handle<engine::GameObject> PauseButtonContainer;
    bool firsttimeonly = false;

    // Bound to the gameplay scenes' buttons.
    void LevelPause();
    void LevelResume();
    void LevelRestart();
    void LevelNext();
    void GotoMainMenu();
    void ShowDoubleReward();
    void MoreGames(std::string url);
    void ButtonClick();
    void PlayCoinsFalling();
    /// The in-level music switch (while "Music" is 0), also pressed by the radio; always clicks.
    void ToggleMusic();
    /// The horn, through the sound-effect manager, which ignores presses while its source plays.
    void HornSound();

    /// Called by the level's checkpoint controller after the last checkpoint.
    void LevelComplete();
    /// Bound to the scene's failure events.
    void LevelFail();
    /// Paid by the reward dispatch after the "DoubleCoins" rewarded ad.
    void EarnedDoubleCoins();
    /// Adds coins to the saved wallet; the balance saturates instead of wrapping.
    void AddMoney(int amount);

    void ResetLevel();
    void GetLevel();
    void GetPlayer();
    void GetControlType();

    // Fuel and refuelling (GameMngrFuel.cpp).
    /// Show or hide `refillButton`; called by the fuel stations.
    void FuelRefillButtonShow();
    void FuelRefillButtonHide();
    /// Requests a refill (plays Gas): the next physics step fills the tank, hides the refuel button
    /// and both empty-tank offers, restarts the engine, gives control back and plays `coinsFalling`.
    void FuellRefill();
    /// The local refuel offer's button: time scale 1, the refuelling display, and 0.5 s later the
    /// offer is hidden, the particles shown and a refill requested.
    void LocalFuel();
    /// Hides the local refuelling display and sets the time scale to 1.
    void LocalFuelcheck();
    /// The ad offer's button: asks the advertising controller for the "Coins200gameplay" ad.
    void ShowReward200();
    /// Plays Popup and shows the ad offer panel.
    void NotEnoughMoneyToRefill();
    /// A full tank closes every fuel offer: hides `notEnoughMoneyToRefill` and
    /// `LocalFuelFillingConatiner`. Also called by the fuel reward of the advertising controller.
    void CloseFuelOffers();
    /// True when a rewarded ad is loaded and can be shown now; false while there is no advertising
    /// controller.
    bool IsRewardedAvailable() const;
    /// The fuel watch: gauge, pending refill, empty-tank offers, at every physics step.
    void FixedUpdate() override;

    void Awake() override;
    void Start() override;

private:
    engine::Routine TrafficRoutine();
    engine::Routine PostResultRoutine();
    engine::Routine NextLevelRoutine();
    engine::Routine LocalRefuelRoutine();
    kits::VehicleController* ActivePlayerVehicle();
    void RollWeather();
    void ApplyMusicSetting();
    void CheckRadioLock();
    void ChooseSky();
    void ApplySoundToAmbientSources();
    void SetAmbientSourcesMuted(bool muted);
    void SetAmbientSourcesEnabled(bool enabled);
    void SetMusicMuted(bool muted);
    void SetMusicEnabled(bool enabled);
    void Show(const engine::Handle<engine::GameObject>& object, bool shown);
    kits::VehicleController* PlayerVehicle() const;
    const engine::Prefab* ChosenTruck();

    /// The doubled reward has been paid; it is paid once a run.
    bool m_doubledReward = false;
    /// Between a pause and its resume, with what the pause hid.
    bool m_paused = false;
    bool m_pauseHidTruck = false;
    bool m_pauseHidTraffic = false;
};

}  // namespace game
