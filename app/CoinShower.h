#pragma once

#include <glm/vec2.hpp>

namespace engine {
class CanvasLayout;
class Engine;
class UiPainter;
}  // namespace engine

namespace app {

/// Coins falling over the screen while the level's coin particles play (a reward paid out on the
/// result panel), drawn as tumbling coin icons over the UI. `time` is real seconds since the view
/// began; the shower starts over each time the particles start. Main thread, in the GL context.
class CoinShower {
public:
    void Draw(engine::Engine& engine, const engine::CanvasLayout& layout, engine::UiPainter& painter,
              glm::ivec2 viewport, double time);

private:
    bool m_playing = false;
    double m_start = 0;
};

}  // namespace app
