#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/DeviceSettings.h"

namespace engine {
class Engine;
}

namespace app {

/// What `haulroad screenshot` is asked for.
struct ScreenshotOptions {
    std::string scene;
    /// Game seconds to run on the virtual clock before the frame is drawn.
    double after = 1.0;
    std::filesystem::path out;
    int width = 1280;
    int height = 720;
    /// The screen's density the UI is laid out for (pixels per inch; 0: a phone's 160 baseline).
    float dpi = 0;
    /// Safe-area inset on every edge, pixels.
    float safeInset = 0;
    /// The saved "ControlType" to start with (0 wheel, 1 touch buttons, 2 tilt); -1 leaves the store.
    int controlType = -1;
    /// Store folder; a fresh temporary one when empty, so the picture shows a first launch.
    std::filesystem::path storeFolder;
    /// Bound operations ("TYPE.OPERATION") called in order after the `after` seconds, `settle`
    /// seconds apart, as a player's taps would open a panel; the frame is drawn `settle` after the last.
    /// An entry "drive SECONDS" (from --drive) lets the autopilot drive that long instead.
    std::vector<std::string> calls;
    /// Game seconds run after each call.
    double settle = 0.5;
    /// Runs after the scene's first frame, before the `after` seconds: a test taps its way somewhere.
    std::function<void(engine::Engine&)> prepare;
    /// Runs after the `after` seconds, just before the frame is drawn: a test closes a panel that
    /// opened meanwhile.
    std::function<void(engine::Engine&)> beforeDraw;
    DeviceSettings device;
};

struct ScreenshotResult {
    enum class Status {
        Written,
        /// No GL ES 3.0 context could be made at all (no EGL, no driver): nothing was rendered.
        NoGraphics,
        /// Anything else: an unknown scene, an unwritable file, a font or shader failure.
        Failed,
    };
    Status status = Status::Failed;
    std::string message;
};

/// Reads the options after the word `screenshot` (--scene, --after, --out, --size WxH, --dpi N,
/// --safe-inset PX, --control wheel|buttons|tilt, --call TYPE.OPERATION, --drive SECONDS, --settle SECONDS, --store DIR); false with a
/// one-line reason for an unknown or malformed one. The golden-image list uses the same words.
bool ParseScreenshotArgs(const std::vector<std::string>& args, ScreenshotOptions& out, std::string& error);

/// Boots the game headless on the virtual clock, loads `scene`, runs it for `after` seconds in frames
/// of 1/60 s, draws one frame offscreen (SDL's offscreen video on EGL: no display server needed) and
/// writes it as a PNG. Main thread; opens and closes its own context.
ScreenshotResult TakeScreenshot(const ScreenshotOptions& options);

}  // namespace app
