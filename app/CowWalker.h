#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <vector>

#include "engine/core/Handle.h"

namespace engine {
class Engine;
}

namespace game {
class CowController;
class pickCows;
}  // namespace game

namespace kits {
class Joystick;
}

namespace app {

/// A player's thumb on the on-screen joystick in the cow level: steers the cow that is showing
/// towards the loading trigger at the parked truck, by the main camera's axes as the cow reads them,
/// and lets go once the cow has walked in (the cow's own looks are hidden). Call Update once per frame
/// before Engine::RunFrame. The cows, the loading triggers and the joysticks are looked up again only
/// when components have been made since the last look (handles, so destroyed ones read as none).
/// Main thread.
class CowWalker {
public:
    enum class State {
        NoCow,    // no steerable cow showing (not the cow level, or the loading is over)
        Walking,  // pushing the stick towards the truck
        Loaded,   // the cow on screen has walked in; the stick is released
    };

    /// With `setsSticks` false the walker only works out the push (push()) and leaves the sticks to
    /// a finger on the screen.
    explicit CowWalker(engine::Engine& engine, bool setsSticks = true) : m_engine(engine), m_setsSticks(setsSticks) {}

    State Update();
    /// The push the stick wants this moment while Walking (horizontal, vertical; each -1..1, up
    /// forward along the camera), zero otherwise.
    glm::vec2 push() const { return m_push; }
    /// Cows seen walking in so far.
    int cowsLoaded() const { return m_loaded; }

private:
    void Gather();
    game::CowController* ShownCow() const;
    void SetSticks(float h, float v);

    engine::Engine& m_engine;
    // Each in creation order, as a search of all the components would meet them.
    std::vector<engine::Handle<game::CowController>> m_cows;
    std::vector<engine::Handle<game::pickCows>> m_loaders;
    std::vector<engine::Handle<kits::Joystick>> m_sticks;
    bool m_setsSticks = true;
    glm::vec2 m_push{0.0f};
    uint64_t m_gatheredAt = UINT64_MAX;
    bool m_wasWalking = false;
    int m_loaded = 0;
};

}  // namespace app
