#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "app/DeviceSettings.h"

namespace engine {
class Engine;
}

namespace app {

/// Settings of an autoplay run.
struct AutoplayOptions {
    int firstLevel = 0;
    int lastLevel = 15;
    /// Store folder; a fresh temporary folder when empty, so a run starts from a first launch.
    std::filesystem::path storeFolder;
    /// Game seconds a level may take before the run gives it up.
    double levelTimeLimit = 900.0;
    bool echoLog = false;
    /// Called once the game is booted, before the first scene: adds sound outputs and the like.
    std::function<void(engine::Engine&)> prepare;
    DeviceSettings device;
};

/// Plays the game headless on the virtual clock as a player would and prints one line per scene load
/// and per completed level, then a summary. Returns 0 only when every requested level was completed.
int RunAutoplay(const AutoplayOptions& options);

}  // namespace app
