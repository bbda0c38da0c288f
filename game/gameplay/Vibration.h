#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace game {

/// A short vibration where the device has a motor: `checkpointMilliseconds` when a checkpoint of the
/// level is completed, `crashMilliseconds` when the player's truck is stopped hard by something
/// (slowed by more than `crashDeceleration` m/s² within one physics step, from above walking
/// pace; not more than once a second). On by default; the setting is saved under "Vibration"
/// (1 = off) and shown by the tick on its button. One instance watches the level from the level
/// controller's object; another, on the options, carries the setting's button. Main thread.
class Vibration : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "Vibration";
    std::string_view TypeName() const override { return kTypeName; }
    /// Registers the fields and operations that scene data and scenarios reach by name.
    static void Bind(engine::BindingRegistry& registry);

    int checkpointMilliseconds = 60;
    int crashMilliseconds = 180;
    float crashDeceleration = 15.0f;
    engine::Handle<engine::GameObject> vibrationSelection;

    void ToggleVibration();
    bool vibrationOn() const;
    /// Vibrations asked of the device so far (whether or not it has a motor).
    int pulses() const { return m_pulses; }

    void OnEnable() override;
    void Update() override;
    void FixedUpdate() override;

private:
    void Pulse(int milliseconds);

    int m_pulses = 0;
    int m_leg = -1;
    bool m_tracking = false;
    glm::vec3 m_lastVelocity{0.0f};
    glm::vec3 m_lastPosition{0.0f};
    double m_sinceCrash = 1e9;
};

}  // namespace game
