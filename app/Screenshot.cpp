/*
 * Turns a list of option words into a ScreenshotOptions, then plays a scene without a visible
 * window and saves one frame as a picture. The parser puts `--call` and `--drive` entries into one
 * ordered list, and TakeScreenshot replays that list after the initial wait. Time passes only
 * through the frames run here, so the moment shown follows from the options. The window is opened
 * first, and failing there gives NoGraphics; later failures reported here give Failed with a
 * reason.
 */
#include "app/Screenshot.h"

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "app/GameView.h"
#include "app/QualityControl.h"
#include "app/WindowControls.h"
#include "engine/store/PersistentStore.h"
#include "engine/core/Engine.h"
#include "engine/render/gl/FrameCapture.h"
#include "engine/render/sdl/GameWindow.h"
#include "game/GameBindings.h"
#include "game/core/SaveKeys.h"
#include "kits/vehicle/Autopilot.h"

namespace app {

namespace {

/// A temporary folder removed when it goes out of scope.
class TempStore {
public:
    TempStore() {
        // mkdtemp overwrites the X's in the string's own buffer, so the path is kept only once
        // that has succeeded; otherwise it stays empty.
        std::string templ = (std::filesystem::temp_directory_path() / "haulroad-shot-XXXXXX").string();
        if (mkdtemp(templ.data()) != nullptr) m_path = templ;
    }
    ~TempStore() {
        std::error_code ec;
        // The error_code overload reports a failed removal without throwing out of the destructor.
        // An empty path means no folder was made, so there is nothing to remove.
        if (!m_path.empty()) std::filesystem::remove_all(m_path, ec);
    }
    // A copy would be a second owner and remove the folder while the first still uses it.
    TempStore(const TempStore&) = delete;
    TempStore& operator=(const TempStore&) = delete;
    const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

}  // namespace

// Words are taken in pairs, option then value. Fields are filled as the loop goes, so after a
// false return `out` may be partly changed. A repeated `--scene` or `--out` keeps the last value,
// while calls and drives accumulate in order.
bool ParseScreenshotArgs(const std::vector<std::string>& args, ScreenshotOptions& out, std::string& error) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (i + 1 >= args.size()) {
            error = "\"" + a + "\" needs a value";
            return false;
        }
        const std::string& v = args[++i];
        char* end = nullptr;
        // An empty result means the word is not a device option and falls through to the chain
        // below; a result holding false means it was one, but its value was refused.
        if (auto device = out.device.Parse(a, v, error)) {
            if (!*device) return false;
            continue;
        }
        if (a == "--scene") {
            out.scene = v;
        } else if (a == "--out") {
            out.out = v;
        } else if (a == "--store") {
            out.storeFolder = v;
        } else if (a == "--call") {
            // Only the dot is checked here; whether the type and operation exist is known once the
            // scene is running.
            if (v.find('.') == std::string::npos) {
                error = "--call takes TYPE.OPERATION, not \"" + v + "\"";
                return false;
            }
            out.calls.push_back(v);
        } else if (a == "--drive") {
            const double seconds = std::strtod(v.c_str(), &end);
            // The range test is written as a negation so that NaN, which fails every comparison,
            // is refused too. `end` catches a value with no number or with trailing text, such as
            // "5s".
            if (end == v.c_str() || *end != '\0' || !(seconds >= 0 && seconds <= 600)) {
                error = "--drive takes 0..600 seconds";
                return false;
            }
            out.calls.push_back("drive " + v);
        } else if (a == "--settle") {
            out.settle = std::strtod(v.c_str(), &end);
            if (end == v.c_str() || *end != '\0' || !(out.settle >= 0 && out.settle <= 600)) {
                error = "--settle takes 0..600 seconds";
                return false;
            }
        } else if (a == "--after") {
            out.after = std::strtod(v.c_str(), &end);
            if (end == v.c_str() || *end != '\0' || !(out.after >= 0 && out.after <= 3600)) {
                error = "--after takes seconds from 0 to 3600, not \"" + v + "\"";
                return false;
            }
        } else if (a == "--size") {
            int w = 0, h = 0;
            if (std::sscanf(v.c_str(), "%dx%d", &w, &h) != 2 || w < 64 || h < 64 || w > 8192 || h > 8192) {
                error = "--size takes WxH, each 64..8192";
                return false;
            }
            // Stored only after both numbers pass, so a refused size leaves the previous one in
            // place.
            out.width = w;
            out.height = h;
        } else if (a == "--dpi") {
            out.dpi = std::strtof(v.c_str(), &end);
            if (end == v.c_str() || !(out.dpi >= 50 && out.dpi <= 1200)) {
                error = "--dpi takes a density of 50..1200 pixels per inch";
                return false;
            }
        } else if (a == "--safe-inset") {
            out.safeInset = std::strtof(v.c_str(), &end);
            if (end == v.c_str() || !(out.safeInset >= 0 && out.safeInset <= 400)) {
                error = "--safe-inset takes 0..400 pixels";
                return false;
            }
        } else if (a == "--control") {
            // -1 also means "leave the store alone" in the options, so an unknown word must be
            // refused here or it would be silently ignored.
            out.controlType = v == "wheel" ? 0 : v == "buttons" ? 1 : v == "tilt" ? 2 : -1;
            if (out.controlType < 0) {
                error = "--control takes wheel, buttons or tilt";
                return false;
            }
        } else {
            error = "unknown screenshot option \"" + a + "\"";
            return false;
        }
    }
    return true;
}

ScreenshotResult TakeScreenshot(const ScreenshotOptions& options) {
    using S = ScreenshotResult::Status;
    engine::WindowConfig config;
    config.offscreen = true;
    config.vsync = false;
    config.width = options.width;
    config.height = options.height;
    std::string error;
    std::unique_ptr<engine::GameWindow> window = engine::GameWindow::Open(config, error);
    if (window == nullptr) return {S::NoGraphics, error};

    // Declared before the engine, so it is destroyed after it and the folder outlives the engine's
    // use of it.
    TempStore temp;
    engine::EngineConfig engineConfig;
    engineConfig.storeFolder = options.storeFolder.empty() ? temp.path() : options.storeFolder;
    engineConfig.virtualClock = true;
    engine::Engine e(engineConfig);
    game::Boot(e);
    options.device.ApplyTo(e);
    if (e.BuildIndexOf(options.scene) < 0) {
        std::string names;
        for (const auto& s : e.buildOrder()) names += (names.empty() ? "" : ", ") + s.name;
        return {S::Failed, "unknown scene \"" + options.scene + "\" (scenes: " + names + ")"};
    }
    // Written before the scene loads, so its start-up code already finds the chosen control type.
    if (options.controlType >= 0) e.store().SetInt(game::keys::kControlType, options.controlType);
    e.LoadSceneNow(options.scene);
    if (options.prepare) {
        e.RunFrame();  // the scene's Start hooks first, as a player's first tap comes after them
        options.prepare(e);
    }
    // Callers that fill the options without the parser may pass a negative wait; it counts as
    // zero.
    e.RunFor(std::max(0.0, options.after));
    // Taps after the wait, as a player opens a panel once the scene has come up.
    for (const std::string& call : options.calls) {
        if (call.rfind("drive ", 0) == 0) {
            // The autopilot drives along the path line, as the scenario runner's `drive` does.
            kits::Autopilot pilot(e);
            // Skips the six characters of "drive " and converts seconds to whole frames: "drive
            // 2.5" gives 150. A drive is not followed by the settle time.
            const long frames = std::lround(std::strtod(call.c_str() + 6, nullptr) * 60.0);
            for (long i = 0; i < frames && !e.quitRequested(); ++i) {
                pilot.Update(1.0 / 60.0);
                e.RunFrame(1.0 / 60.0);
            }
            continue;
        }
        // Splits at the first dot, so any later dots stay in the operation name.
        const size_t dot = call.find('.');
        engine::Component* c = e.FindComponentByType(call.substr(0, dot));
        if (c == nullptr || !e.CallOperation(*c, call.substr(dot + 1)))
            return {S::Failed, "cannot call " + call + " in scene \"" + options.scene + "\""};
        e.RunFor(options.settle);
    }
    if (options.beforeDraw) {
        options.beforeDraw(e);
        e.RunFrame();  // what the call changed takes effect, as on the next frame a player sees
    }
    // A quit during any of the runs above ends here, before a picture is written.
    if (e.quitRequested()) return {S::Failed, "stopped before the frame was drawn"};

    std::unique_ptr<GameView> view = GameView::Create(error);
    if (view == nullptr || !view->CompleteSetUp(error)) return {S::Failed, error};
    // The same drawable size serves both renders and the read-back, so the pixels match what was
    // drawn.
    const glm::ivec2 size = window->drawableSize();
    const float inset = options.safeInset;
    view->SetScreen(options.dpi, {inset, inset, inset, inset});
    // A picture measures nothing: it is drawn at the tier the saved state chose.
    view->SetQuality(engine::RenderQuality::Of(QualityControl::Chosen(e.store())));
    WindowControls controls(e);
    view->SetControls(&controls);
    view->Render(e, size);  // lays the UI out, so the driving controls can be placed on it
    controls.BeginFrame(view->layout(), 0, std::nullopt, {inset, inset, inset, inset});
    view->Render(e, size);
    const std::vector<uint8_t> pixels = engine::FrameCapture::ReadPixels(size);
    if (!engine::FrameCapture::WritePng(options.out, size, pixels, error)) return {S::Failed, error};
    // Comes after the quit check and the write, so it cannot be mistaken for an early stop.
    e.Quit();
    return {S::Written, options.out.string()};
}

}  // namespace app
