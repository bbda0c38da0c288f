#pragma once

#include <glm/vec2.hpp>

#include "engine/core/Component.h"

namespace engine {
class BindingRegistry;
}

namespace game {

/// The failure events of a career level: it watches the player's truck (`GameMngr.instance.playerClone`)
/// at every physics step while it is shown and the level is neither complete nor failed, and calls
/// `GameMngr.LevelFail` once when the truck has lain tilted more than `maxTiltDegrees` from upright for
/// `overturnSeconds` of game time in a row (righting it starts the count again), when it leaves the
/// map's ground rectangle `mapMin`..`mapMax` (x, z), or when it falls below `lowestHeight`. Main thread.
class LevelFailWatch : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "LevelFailWatch";
    std::string_view TypeName() const override { return kTypeName; }
    static void Bind(engine::BindingRegistry& registry);

    float maxTiltDegrees = 60.0f;
    float overturnSeconds = 3.0f;
    glm::vec2 mapMin{-1000.0f, -1000.0f};
    glm::vec2 mapMax{1000.0f, 1000.0f};
    float lowestHeight = -5.0f;

    /// Seconds the truck has lain overturned so far.
    double overturnedFor() const { return m_overturnedFor; }
    /// Whether this watch has failed the level.
    bool failed() const { return m_failed; }

    /// Watches again from nothing, after a rewind has taken back the failure.
    void Rearm() {
        m_failed = false;
        m_overturnedFor = 0;
    }

    void FixedUpdate() override;

private:
    void Fail(const char* why);
    double m_overturnedFor = 0;
    bool m_failed = false;
};

}  // namespace game
