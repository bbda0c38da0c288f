#pragma once

#include <glm/vec2.hpp>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/CoinShower.h"
#include "engine/render/SceneGatherer.h"
#include "engine/render/gl/OverlayRenderer.h"
#include "engine/render/gl/SceneRenderer.h"
#include "engine/render/gl/StickPainter.h"
#include "engine/render/gl/UiPainter.h"
#include "engine/ui/CanvasLayout.h"
#include "engine/ui/FontMetrics.h"

namespace engine {
class Engine;
}

namespace kits {
class Joystick;
}

namespace app {

class WindowControls;

/// The game as a player sees it: the world (with the vehicle kit's trucks, traffic and follow camera)
/// and the UI over it with the on-screen joysticks that show, drawn into the current GL context. When nothing places the camera (the truck is
/// hidden by a pause) the view holds the last placed camera of the same scene. The UI layout it keeps is the
/// one of the last drawn frame, which is what clicks are tested against. Main thread; lives inside its GL
/// context.
class GameView {
public:
    /// The fonts the UI is drawn with, under the assets folder (Roboto and the Material icons).
    static constexpr const char* kFontFile = engine::FontMetrics::kTextFont;
    static constexpr const char* kIconFile = "fonts/MaterialIcons-Regular.ttf";

    /// Builds the renderers in the current context; nullptr with a one-line reason when it cannot
    /// (shaders the driver refuses, a missing font). Only the UI is built at once: the world, the
    /// overlays and the joysticks, which the first picture (the logo) does not show, are built by
    /// CompleteSetUp or by the first frame that draws one, so the first frame comes sooner. A late
    /// build that fails is one error line in the engine's log, and that part stays undrawn.
    static std::unique_ptr<GameView> Create(std::string& error);
    /// Builds what Create left for later (a no-op once done); false with a one-line reason.
    bool CompleteSetUp(std::string& error);

    /// The part of a view's creation that needs no GL context (baking the fonts), started on worker
    /// threads at once so that it runs while the window opens (in a build without threads it runs in
    /// Create). Pass it to Create on the GL thread.
    struct Preparation {
        std::future<engine::FontAtlas::Baked> text;
        std::future<engine::FontAtlas::Baked> icons;
    };
    static Preparation Prepare();
    /// Starts decoding, on workers, the pictures the images of `engine`'s loaded scenes show (for
    /// AdoptPictures). Main thread of `engine`; the decoding needs neither it nor GL.
    static std::map<std::string, std::future<engine::PictureMips>> DecodePicturesOf(const engine::Engine& engine);
    /// Takes pictures being decoded; each is uploaded when first drawn.
    void AdoptPictures(std::map<std::string, std::future<engine::PictureMips>> pictures) {
        m_ui.AdoptPictures(std::move(pictures));
    }
    static std::unique_ptr<GameView> Create(Preparation preparation, std::string& error);

    /// Lays out the UI and draws one frame of `engine` into a framebuffer of `viewport` pixels.
    /// `realDt` is the real time since the last drawn frame: the camera eases towards where it is
    /// placed over about a fifth of a second, so the follow view swings with the truck instead of
    /// snapping; 0 (a screenshot) or a new scene puts it there at once.
    void Render(engine::Engine& engine, glm::ivec2 viewport, double realDt = 0);
    /// Lays out the UI as Render would, without drawing: for frames a run leaves undrawn, so taps
    /// still meet what is where.
    void LayOut(engine::Engine& engine, glm::ivec2 viewport) { m_layout.Update(engine, glm::vec2(viewport)); }
    const engine::CanvasLayout& layout() const { return m_layout; }
    /// Draws the world at `quality` from the next frame on (its render scale is the window's).
    void SetQuality(const engine::RenderQuality& quality) { m_scene.SetQuality(quality); }
    const engine::RenderQuality& quality() const { return m_scene.quality(); }
    /// Whether the last frame drew a world (not only the sky's colour behind a logo).
    bool worldDrawn() const { return m_scene.lastStats().drawCalls > 0; }
    /// Draw calls and triangles of the last drawn world.
    const engine::RenderStats& worldStats() const { return m_scene.lastStats(); }
    /// The screen's density (pixels per inch, 0 unknown) and safe-area insets the UI is laid out for.
    void SetScreen(float dpi, engine::UiInsets safe) { m_layout.SetScreen(dpi, safe); }
    /// The player's controls, for the on-screen driving controls and pressed buttons; may be null.
    void SetControls(const WindowControls* controls) { m_controls = controls; }

private:
    GameView() = default;
    engine::SceneGatherer m_gatherer;
    engine::SceneRenderer m_scene;
    engine::OverlayRenderer m_overlays;
    CoinShower m_coins;
    double m_time = 0;
    engine::UiPainter m_ui;
    engine::StickPainter m_sticks;
    engine::CanvasLayout m_layout;
    std::optional<engine::RenderCamera> m_lastCamera;
    std::string m_lastCameraScene;
    // What a frame gathers, kept so the next one refills the same lists.
    engine::RenderScene m_frameScene;
    engine::RenderOverlays m_guidance;
    std::vector<kits::Joystick*> m_shownSticks;
    std::vector<engine::StickDrawing> m_stickDrawings;
    const WindowControls* m_controls = nullptr;
    bool m_overlaysReady = false;
    bool m_sticksReady = false;
    std::string m_setUpError;  // why a late set-up failed; logged once
    std::string m_themeError;  // why the theme file was not taken; logged at the first frame
};

}  // namespace app
