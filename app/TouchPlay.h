#pragma once

#include <filesystem>
#include <vector>

#include "app/DeviceSettings.h"

namespace app {

/// What `haulroad touchplay` is asked for.
struct TouchPlayOptions {
    /// Store folder; a temporary one, removed afterwards, when empty.
    std::filesystem::path storeFolder;
    bool echoLog = false;
    int firstLevel = 0;
    int lastLevel = 15;
    /// The control mode played ("ControlType": 0 the wheel, 1 touch buttons, 2 tilt).
    int mode = 0;
    /// The garage's truck driven (0..3), or -1 for the one the career's pay has bought by each level.
    int truck = -1;
    int width = 1280;
    int height = 720;
    float dpi = 0;
    float safeInset = 0;
    /// Draws every this many frames (1: each); the others are laid out but not drawn, so a long level
    /// plays quicker on a slow renderer. The game's clock steps the same either way.
    int drawEvery = 1;
    /// Game seconds a level may take before it counts as not finished.
    double levelLimit = 900;
    DeviceSettings device;
};

/// The truck a player who buys the next one as soon as the career's pay allows drives in `level`:
/// the completion and time rewards of the levels before it, spent in garage order (no ads, no daily
/// rewards). Pure; from the career and truck files as given.
int TruckBoughtBy(int level, const std::vector<int>& levelPay, const std::vector<int>& prices);

/// Plays career levels in a real window by touch alone (TouchPlayer): each level starts from the
/// level selection's saved choice, is driven to its result panel by fingers pushed into the window's
/// own event queue, and gets one line: its time against its par, the stars, the truck, the cards
/// closed, the presses, the cows walked and the times the truck had to back out of a tight spot; a
/// summary line ends the run. The game runs on a virtual clock of 60 frames a second, as fast as the
/// machine draws, so a slow machine takes longer but plays the same. Returns 0 when every level
/// reached its result panel, 1 otherwise or when no window opens (one line saying why), 128 + the
/// signal's number when stopped. Main thread.
int RunTouchPlay(const TouchPlayOptions& options);

}  // namespace app
