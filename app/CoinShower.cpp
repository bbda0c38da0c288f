/*
 * Draws a shower of 36 coins whose places are computed afresh each frame from the coin's index and
 * the elapsed time. The only state kept between frames is whether the particles were playing and
 * when they began.
 */
#include "app/CoinShower.h"

#include <cmath>

#include "engine/anim/ParticleSystem.h"
#include "engine/core/Engine.h"
#include "engine/render/gl/UiPainter.h"
#include "engine/ui/CanvasLayout.h"
#include "game/gameplay/GameMngr.h"

namespace app {

namespace {

// The fractional part of a scaled sine gives a repeatable value from 0 to 1, and a different salt
// gives the same coin an unrelated value for each property.
float Hash(int i, int salt) {
    const float x = std::sin(static_cast<float>(i) * 91.345f + static_cast<float>(salt) * 47.853f) * 23421.631f;
    return x - std::floor(x);
}

}  // namespace

void CoinShower::Draw(engine::Engine& engine, const engine::CanvasLayout& layout, engine::UiPainter& p,
                      glm::ivec2 viewport, double time) {
    const auto* gm = dynamic_cast<const game::GameMngr*>(engine.FindComponentByType("GameMngr"));
    const engine::ParticleSystem* coins = gm != nullptr ? gm->coinsFalling.Get() : nullptr;
    const bool playing = coins != nullptr && coins->isPlaying();
    if (playing && !m_playing) m_start = time;
    m_playing = playing;
    if (!playing) return;
    const float t = static_cast<float>(time - m_start) + 0.6f;  // a still picture shows coins on their way
    const glm::vec2 size = glm::vec2(viewport);
    const float coin = 44.0f * layout.scale();
    p.Begin();
    for (int i = 0; i < 36; ++i) {
        const float speed = 0.35f + Hash(i, 1) * 0.35f;  // screens per second
        // The height wraps within -0.15 to 1.15 of the screen, so a coin jumps back to the top
        // while it is out of sight.
        const float y = std::fmod(Hash(i, 2) * 1.3f + t * speed, 1.3f) - 0.15f;
        const float x = Hash(i, 3) + std::sin(t * 2.0f + static_cast<float>(i)) * 0.015f;
        // Tumbling: the coin's width swings as it turns.
        const float turn = std::abs(std::cos(t * (3.0f + Hash(i, 4) * 3.0f) + static_cast<float>(i)));
        const float px = coin * (0.7f + Hash(i, 5) * 0.5f);
        // At layout scale 1 a coin's full size lies between 30.8 and 52.8, and the turn shrinks it
        // to no less than 35% of that.
        p.Icon("monetization_on", {x * size.x, y * size.y}, px * (0.35f + 0.65f * turn), glm::vec4(1.0f, 0.8f, 0.15f, 0.95f));
    }
    p.End(viewport);
}

}  // namespace app
