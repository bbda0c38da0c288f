#pragma once

#include <filesystem>
#include <string>

#include "app/AudioOutput.h"
#include "app/DeviceSettings.h"

namespace app {

/// What `haulroad play` is asked for.
struct PlayOptions {
    /// Store folder (PersistentStore::DefaultFolder() when empty).
    std::filesystem::path storeFolder;
    bool echoLog = false;
    /// The scene to start at; the first of the build order when empty (a developer's shortcut).
    std::string scene;
    /// Sound: the device is always opened (a missing one is one warning line); a recording is optional.
    AudioOutputOptions audio;
    DeviceSettings device;
    /// The window's size in pixels, the whole screen instead, the screen density to lay the UI out
    /// for (pixels per inch; 0 asks the system) and a safe-area inset on every edge (pixels), so a
    /// desktop previews a phone.
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    float dpi = 0;
    float safeInset = 0;
    /// Quits after this many frames have been presented (0: plays on); for timing the start.
    int frames = 0;
};

/// The game in a window: boots at the first scene of the build order (or `scene`) and runs on the real
/// clock, one frame per vsync (capped near 60 per second where there is no vsync), taking the player's
/// mouse, touch and keys (WindowControls), drawing every frame (GameView) and playing the sound on the
/// device (SetUpAudioOutput; silent after one warning line when there is none). Closing the window, or
/// the game quitting, flushes the saved state and returns 0. When no window can be opened it prints one
/// line saying so and returns 1; 2 for an unknown scene or a recording that cannot be made. Main thread.
int RunPlay(const PlayOptions& options);

}  // namespace app
