#include "app/Screenshot.h"

#include <unistd.h>

#include "app/GameView.h"
#include "engine/core/Engine.h"
#include "engine/render/gl/FrameCapture.h"
#include "engine/render/sdl/GameWindow.h"
#include "game/GameBindings.h"

namespace app {

namespace {

/// A temporary folder removed when it goes out of scope.
class TempStore {
public:
    TempStore() {
        std::string templ = (std::filesystem::temp_directory_path() / "haulroad-shot-XXXXXX").string();
        if (mkdtemp(templ.data()) != nullptr) m_path = templ;
    }
    ~TempStore() {
        std::error_code ec;
        if (!m_path.empty()) std::filesystem::remove_all(m_path, ec);
    }
    TempStore(const TempStore&) = delete;
    TempStore& operator=(const TempStore&) = delete;
    const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

}  // namespace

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
    e.LoadSceneNow(options.scene);
    if (options.prepare) {
        e.RunFrame();  // the scene's Start hooks first, as a player's first tap comes after them
        options.prepare(e);
    }
    e.RunFor(std::max(0.0, options.after));
    if (options.beforeDraw) {
        options.beforeDraw(e);
        e.RunFrame();  // what the call changed takes effect, as on the next frame a player sees
    }
    if (e.quitRequested()) return {S::Failed, "stopped before the frame was drawn"};

    std::unique_ptr<GameView> view = GameView::Create(error);
    if (view == nullptr) return {S::Failed, error};
    const glm::ivec2 size = window->drawableSize();
    view->Render(e, size);
    const std::vector<uint8_t> pixels = engine::FrameCapture::ReadPixels(size);
    if (!engine::FrameCapture::WritePng(options.out, size, pixels, error)) return {S::Failed, error};
    e.Quit();
    return {S::Written, options.out.string()};
}

}  // namespace app
