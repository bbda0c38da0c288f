#include "app/GameView.h"

#include "kits/vehicle/VehicleDrawables.h"

namespace app {

std::unique_ptr<GameView> GameView::Create(std::string& error) {
    std::unique_ptr<GameView> view(new GameView());
    if (!view->m_scene.Init(error)) return nullptr;
    if (!view->m_ui.Init(kFontFile, error)) {
        error += " (Debian: apt-get install fonts-dejavu-core)";
        return nullptr;
    }
    const engine::FontAtlas* font = &view->m_ui.font();
    // Canvas units at a font size measure the same as pixels at that pixel size.
    view->m_layout = engine::CanvasLayout([font](std::string_view text, float size) { return font->Measure(text, size); });
    view->m_gatherer.AddContributor(kits::VehicleDrawables::Contribute);
    return view;
}

void GameView::Render(engine::Engine& engine, glm::ivec2 viewport) {
    m_scene.Draw(m_gatherer.Gather(engine), viewport);
    m_layout.Update(engine, glm::vec2(viewport));
    m_ui.Draw(m_layout, viewport);
}

}  // namespace app
