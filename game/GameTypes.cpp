/*
 * Makes the game's component types known to a binding registry. The includes bring in the
 * component classes, a constexpr table keeps a pointer to the static Bind of each listed one, and
 * RegisterGameTypes walks that table with the registry it is given. Including a header is not
 * enough: a class whose Bind is missing from the table is not registered here. The table is fixed
 * at compile time, so it does not depend on the order in which static objects are initialised.
 */
#include "game/GameTypes.h"

#include "engine/bindings/Bindings.h"
#include "game/ads/AdsManager.h"
#include "game/ads/RewardPopup.h"
#include "game/cargo/AnimalAnimationController.h"
#include "game/cargo/CameraLookAt.h"
#include "game/cargo/Car_Manager.h"
#include "game/cargo/CharacterLocomotion.h"
#include "game/cargo/CowController.h"
#include "game/cargo/CustomWheel.h"
#include "game/cargo/DirectionalArrow.h"
#include "game/cargo/PickupSystem.h"
#include "game/cargo/PlayerOnEnable.h"
#include "game/cargo/StickPath.h"
#include "game/cargo/moveObstacle.h"
#include "game/cargo/pickCows.h"
#include "game/core/GraphicsManager.h"
#include "game/core/LoadingPercentage.h"
#include "game/core/LogoScript.h"
#include "game/core/MngrSplash.h"
#include "game/core/PlayerMngr.h"
#include "game/gameplay/AudioSourceCheck.h"
#include "game/gameplay/CheckpointMngr.h"
#include "game/gameplay/Drive_FuelStation.h"
#include "game/gameplay/FadePanel.h"
#include "game/gameplay/GameMngr.h"
#include "game/gameplay/LevelFailWatch.h"
#include "game/gameplay/TruckRewind.h"
#include "game/gameplay/GhostRun.h"
#include "game/gameplay/Vibration.h"
#include "game/menu/QualitySetting.h"
#include "game/core/DrivingAssists.h"
#include "game/core/LargerText.h"
#include "game/menu/ProgressTransfer.h"
#include "game/gameplay/LevelMngr.h"
#include "game/gameplay/LevelScore.h"
#include "game/gameplay/RadioManager.h"
#include "game/gameplay/SoundMngr.h"
#include "game/gameplay/TextWriterWithAnimation.h"
#include "game/gameplay/TutorialHints.h"
#include "game/menu/MenuMngr.h"
#include "game/menu/GarageCard.h"
#include "game/menu/LevelTileStars.h"
#include "game/menu/MngrSettingPause.h"
#include "game/menu/PopUpMngr.h"
#include "game/menu/Rating.h"
#include "game/menu/RewardCalendar.h"
#include "game/menu/RewardCalendarDay.h"
#include "game/menu/RewardCalendarWindow.h"
#include "game/menu/RotateCamera.h"
#include "game/menu/ScrollReset.h"
#include "game/menu/ScrollbarIncrementer.h"
#include "game/promo/CrossPromo.h"
#include "game/promo/CrossPromotionReloaded.h"
#include "game/promo/InterstitialOnEnable.h"

namespace game {

namespace {

/// The game's bound component types, by area. A new component adds its Bind here (and its header
/// above); its fields and operations are registered in its own .cpp, beside the class.
constexpr engine::BindFunction kGameTypes[] = {
    // start-up
    LogoScript::Bind,
    MngrSplash::Bind,
    LoadingPercentage::Bind,
    GraphicsManager::Bind,
    // menu
    MenuMngr::Bind,
    GarageCard::Bind,
    LevelTileStars::Bind,
    MngrSettingPause::Bind,
    Rating::Bind,
    ScrollbarIncrementer::Bind,
    ScrollReset::Bind,
    PopUpMngr::Bind,
    RotateCamera::Bind,
    RewardCalendar::Bind,
    RewardCalendarWindow::Bind,
    RewardCalendarDay::Bind,
    // sound
    SoundMngr::Bind,
    AudioSourceCheck::Bind,
    RadioManager::Bind,
    // gameplay
    GameMngr::Bind,
    LevelMngr::Bind,
    LevelScore::Bind,
    TutorialHints::Bind,
    CheckpointMngr::Bind,
    TextWriterWithAnimation::Bind,
    FadePanel::Bind,
    Drive_FuelStation::Bind,
    PlayerMngr::Bind,
    LevelFailWatch::Bind,
    TruckRewind::Bind,
    GhostRun::Bind,
    Vibration::Bind,
    QualitySetting::Bind,
    DrivingAssists::Bind,
    LargerText::Bind,
    ProgressTransfer::Bind,
    // advertising
    AdsManager::Bind,
    RewardPopup::Bind,
    // cargo
    DirectionalArrow::Bind,
    PickupSystem::Bind,
    pickCows::Bind,
    // cross-promotion
    CrossPromo::Bind,
    CrossPromotionReloaded::Bind,
    InterstitialOnEnable::Bind,
    // characters and animals
    CharacterLocomotion::Bind,
    CowController::Bind,
    AnimalAnimationController::Bind,
    StickPath::Bind,
    // scene props
    moveObstacle::Bind,
    CameraLookAt::Bind,
    CustomWheel::Bind,
    Car_Manager::Bind,
    PlayerOnEnable::Bind,
};

}  // namespace

// Boot calls this after RegisterKitTypes, so the kit types are registered before the game's own.
// The registry is borrowed for the length of the call and no pointer to it is kept here.
void RegisterGameTypes(engine::BindingRegistry& registry) {
    // Runs in table order, from LogoScript::Bind to PlayerOnEnable::Bind; moving an entry changes
    // when its type is registered. Each Bind adds its own type, as AdsManager::Bind does with its
    // fields and operations. Nothing is remembered between calls, so a second call runs every Bind
    // again on the registry passed to it.
    for (engine::BindFunction bind : kGameTypes) bind(registry);
}

}  // namespace game
