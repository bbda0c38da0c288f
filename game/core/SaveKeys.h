#pragma once

#include <array>
#include <string>
#include <string_view>

/// Every key the game keeps in the saved state, named once. The texts are what earlier versions
/// wrote, so a saved game carries over: never change one, only add.
namespace game::keys {

/// The player's coins (the wallet keeps it inside the 32-bit range).
inline constexpr std::string_view kTotalCash = "TotalCash";
/// The highest career level that is open (0 = only the first).
inline constexpr std::string_view kUnlockedLevels = "UnlockedLevelsGame";
/// The career level picked in the menu, and the truck picked in the garage.
inline constexpr std::string_view kSelectedLevel = "SelectedLevel";
inline constexpr std::string_view kSelectedVehicle = "SelectedVehicle";
/// 0 career, 1 free drive.
inline constexpr std::string_view kCurrentMode = "CurrentMode";
/// 0 steering wheel, 1 touch buttons, 2 tilt.
inline constexpr std::string_view kControlType = "ControlType";
/// The effects and music switches (1 = off) and the in-level radio (1 = playing).
inline constexpr std::string_view kSound = "Sound";
inline constexpr std::string_view kMusic = "Music";
inline constexpr std::string_view kRadio = "Radio";
/// The splash writes 6, the garage's first visit 5: the menu skips the garage intro at 5.
inline constexpr std::string_view kFirstTimeNotShow = "FristTimeNotShow";
/// 11 opens the mode panel once at the next menu start, which then writes 12.
inline constexpr std::string_view kFreeFirstTime = "freefristtime";
/// The reward the last rewarded video was for.
inline constexpr std::string_view kReward = "Reward";
/// The cross promotion's turn counter.
inline constexpr std::string_view kGameToShow = "GameToShow";
/// Truck i is owned while "VehicleLock<i>" is not 0; see VehicleLock().
inline constexpr std::string_view kVehicleLockPrefix = "VehicleLock";
/// The most stars a career level has earned is kept under "LevelStars<level>"; see LevelStars().
inline constexpr std::string_view kLevelStarsPrefix = "LevelStars";
/// 1 once the first drive's hints have all been done; How To Play sets it back to 0.
inline constexpr std::string_view kTutorialDone = "TutorialDone";
/// The daily-reward calendar's keys, with "_" and the instance number appended past the first.
inline constexpr std::string_view kLastRewardTime = "LastRewardTime";
inline constexpr std::string_view kLastReward = "LastReward";
inline constexpr std::string_view kDebugTime = "DebugTime";
/// 1 hides the ghost of a level's best run (the run is still kept).
inline constexpr std::string_view kGhostRun = "GhostRun";
/// 1 turns on cruise (the truck holds its speed once the gas is let go) and the left-handed HUD.
inline constexpr std::string_view kCruiseControl = "CruiseControl";
inline constexpr std::string_view kLeftHanded = "LeftHanded";
/// 1 turns off the short vibration on a checkpoint and a crash.
inline constexpr std::string_view kVibration = "Vibration";
/// 1 draws every label at least 3.5 mm tall.
inline constexpr std::string_view kLargerText = "LargerText";
/// The drawing's quality: the player's choice (0 Auto, 1 High, 2 Medium, 3 Low) and the tier Auto
/// last settled on (0 High, 1 Medium, 2 Low).
inline constexpr std::string_view kQualitySetting = "QualitySetting";
inline constexpr std::string_view kQualityTier = "QualityTier";

/// "VehicleLock<index>": whether garage truck `index` is owned.
inline std::string VehicleLock(int index) {
    return std::string(kVehicleLockPrefix) + std::to_string(index);
}

/// "LevelStars<level>": the best stars (0 to 3) career level `level` has earned.
inline std::string LevelStars(int level) {
    return std::string(kLevelStarsPrefix) + std::to_string(level);
}

/// The plain keys above (the prefixed families excluded), for code that must tell the game's own
/// keys from foreign ones.
inline constexpr std::array<std::string_view, 24> kPlain = {
    kTotalCash, kUnlockedLevels, kSelectedLevel, kSelectedVehicle, kCurrentMode, kControlType,
    kSound, kMusic, kRadio, kFirstTimeNotShow, kFreeFirstTime, kReward, kGameToShow,
    kLastRewardTime, kLastReward, kDebugTime, kGhostRun, kTutorialDone, kCruiseControl, kLeftHanded,
    kVibration, kLargerText, kQualitySetting, kQualityTier};

}  // namespace game::keys
