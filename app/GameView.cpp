#include "app/GameView.h"

#include <cmath>
#include <vector>

#include "app/DrivingHud.h"
#include "app/GuidanceOverlays.h"
#include "app/WindowControls.h"
#include "engine/core/Engine.h"
#include "app/JoystickOnScreen.h"
#include "engine/platform/AssetFolder.h"
#include "engine/ui/Image.h"
#include "game/core/LargerText.h"
#include "kits/input/Joystick.h"
#include "kits/vehicle/VehicleDrawables.h"

namespace app {

namespace {

// A browser build without threads has no worker to bake on: a future of std::launch::async would
// wait for ever (in its get() or its destructor) on the page's only thread. There the fonts bake in
// Create instead.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
constexpr std::launch kBakeLaunch = std::launch::deferred;
#else
constexpr std::launch kBakeLaunch = std::launch::async;
#endif

}  // namespace

GameView::Preparation GameView::Prepare() {
    const std::string text = engine::AssetFolder::Resolve(kFontFile).string();
    const std::string icons = engine::AssetFolder::Resolve(kIconFile).string();
    Preparation p;
    // The paths are resolved first and captured by value, so a worker owns its string and does not
    // depend on this call's locals.
    p.text = std::async(kBakeLaunch, [text] { return engine::FontAtlas::Bake(text); });
    p.icons = std::async(kBakeLaunch, [icons] { return engine::UiPainter::BakeIcons(icons); });
    return p;
}

std::map<std::string, std::future<engine::PictureMips>> GameView::DecodePicturesOf(const engine::Engine& engine) {
    std::vector<std::string> names;
    engine.ForEachComponent([&names](engine::Component& c) {
        // Images without a sprite are passed over; a sprite shared by several images is listed
        // once for each of them.
        if (const auto* image = dynamic_cast<const engine::Image*>(&c); image != nullptr && !image->sprite.empty())
            names.push_back(image->sprite);
    });
    return engine::UiPainter::DecodePictures(engine::AssetFolder::Resolve("ui"), names);
}

std::unique_ptr<GameView> GameView::Create(std::string& error) {
    return Create(Prepare(), error);
}

std::unique_ptr<GameView> GameView::Create(Preparation preparation, std::string& error) {
    std::unique_ptr<GameView> view(new GameView());
    if (!view->m_ui.Init(preparation.text.get(), preparation.icons.get(), error)) return nullptr;
    // The interface's colours, radii and spacing; a broken theme file leaves the built-in look and
    // says why.
    std::string themeError;
    if (const std::optional<engine::Theme> theme =
            engine::Theme::Load(engine::AssetFolder::Resolve(engine::Theme::kFile), themeError)) {
        view->m_ui.SetTheme(*theme);
        view->m_layout.SetSpacing(*theme);
    }
    else
        view->m_themeError = "theme: " + themeError + "; the built-in look is used";
    // The layout measures words with the text font's advances, as the atlas draws them: what the
    // window lays out is what a headless run lays out.
    view->m_gatherer.AddContributor(kits::VehicleDrawables::Contribute);
    return view;
}

bool GameView::CompleteSetUp(std::string& error) {
    // Each part has its own ready state, so a call after a failure resumes at the part that failed
    // and skips what Render has already built.
    if (!m_scene.ready() && !m_scene.Init(error)) return false;
    if (!m_overlaysReady && !m_overlays.Init(error)) return false;
    m_overlaysReady = true;
    if (!m_sticksReady && !m_sticks.Init(error)) return false;
    m_sticksReady = true;
    return true;
}

void GameView::Render(engine::Engine& engine, glm::ivec2 viewport, double realDt) {
    if (!m_themeError.empty()) {
        engine.log().LogError(m_themeError);
        m_themeError.clear();
    }
    // Gathered into the lists of the last frame, so a steady frame allocates nothing for them.
    engine::RenderScene& scene = m_frameScene;
    m_gatherer.Gather(engine, scene);
    // While the truck is hidden (a pause, a result panel) the view stays where it was, in this scene.
    const std::string_view active =
        engine.activeScene() != nullptr ? std::string_view(engine.activeScene()->name()) : std::string_view();
    const bool sameScene = m_lastCamera && m_lastCameraScene == active;
    if (scene.cameraPlaced) {
        if (sameScene && realDt > 0 && !scene.cameraEased) {
            const float k = 1.0f - static_cast<float>(std::exp(-realDt * 5.0));
            scene.camera.position = glm::mix(m_lastCamera->position, scene.camera.position, k);
            scene.camera.target = glm::mix(m_lastCamera->target, scene.camera.target, k);
        }
        m_lastCamera = scene.camera;
        m_lastCameraScene.assign(active);
    } else if (sameScene) {
        scene.camera = *m_lastCamera;
    }
    if (!m_scene.ready() && !engine::SceneRenderer::ShowsNothing(scene) && m_setUpError.empty() &&
        !m_scene.Init(m_setUpError))
        engine.log().LogError("world: " + m_setUpError);
    m_time += realDt;
    engine::RenderOverlays& guidance = m_guidance;
    GatherGuidance(engine, static_cast<float>(m_time), guidance);
    const bool anyGuidance = !guidance.ribbons.empty() || !guidance.beacons.empty() || !guidance.arrows.empty() ||
                             !guidance.particles.empty();
    // The guidance stands in the world and tests against its depth; without any, an unchanged world
    // may be the picture kept of it.
    m_scene.Draw(scene, viewport, [&engine](const std::string& message) { engine.log().LogError(message); },
                 anyGuidance);
    if (anyGuidance && !m_overlaysReady && m_setUpError.empty()) {
        m_overlaysReady = m_overlays.Init(m_setUpError);
        if (!m_overlaysReady) engine.log().LogError("overlays: " + m_setUpError);
    }
    if (m_overlaysReady) m_overlays.Draw(guidance, scene.camera, viewport);
    // The player's larger-text setting, read each frame so a tap on its switch shows at once.
    m_layout.SetTextFloor(game::LargerText::FloorMillimetres(engine));
    m_layout.Update(engine, glm::vec2(viewport));
    // The joystick lies under the interface: a message card over its ring hides it, and a full-
    // screen ad covers it.
    std::vector<engine::StickDrawing>& sticks = m_stickDrawings;
    sticks.clear();
    kits::Joystick::Shown(engine, m_shownSticks);
    for (const kits::Joystick* stick : m_shownSticks) {
        const JoystickOnScreen at = JoystickOnScreen::Of(*stick, m_layout);
        engine::StickDrawing d;
        d.centre = at.centre;
        d.ringRadius = at.ringRadius;
        d.knob = at.centre + stick->knobOffset() * at.scale;
        d.knobRadius = at.ringRadius * 0.42f;
        d.held = stick->Horizontal() != 0.0f || stick->Vertical() != 0.0f;
        sticks.push_back(d);
    }
    if (!sticks.empty() && !m_sticksReady && m_setUpError.empty()) {
        m_sticksReady = m_sticks.Init(m_setUpError);
        if (!m_sticksReady) engine.log().LogError("joysticks: " + m_setUpError);
    }
    if (m_sticksReady) m_sticks.Draw(sticks, viewport);
    const WindowControls* controls = m_controls;
    m_ui.Draw(m_layout, viewport, [controls](const engine::Button& b) {
        return controls != nullptr && controls->IsPressed(b);
    });
    // A full-screen ad covers the game: no pedals or wheel are drawn over it.
    bool adCovers = false;
    const float screen = static_cast<float>(viewport.x) * static_cast<float>(viewport.y);
    for (const engine::UiElement& e : m_layout.elements())
        if (e.opaque && e.rect.w * e.rect.h >= 0.8f * screen) adCovers = true;
    if (adCovers) return;
    DrivingHud::Draw(engine, m_layout, m_ui,
                     controls != nullptr && controls->touchShown() ? &controls->touch() : nullptr, viewport);
    m_coins.Draw(engine, m_layout, m_ui, viewport, m_time);
}

}  // namespace app
