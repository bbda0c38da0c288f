#pragma once

#include <filesystem>
#include <string>

namespace app {

/// What `haulroad play` is asked for.
struct PlayOptions {
    /// Store folder (PersistentStore::DefaultFolder() when empty).
    std::filesystem::path storeFolder;
    bool echoLog = false;
    /// The scene to start at; the first of the build order when empty (a developer's shortcut).
    std::string scene;
};

/// The game in a window: boots at the first scene of the build order (or `scene`) and runs on the real clock,
/// one frame per vsync (capped near 60 per second where there is no vsync), taking the player's mouse, touch
/// and keys (WindowControls) and drawing every frame (GameView). Closing the window, or the game quitting,
/// flushes the saved state and returns 0. When no window can be opened it prints one line saying so and
/// returns 1. Main thread.
int RunPlay(const PlayOptions& options);

}  // namespace app
