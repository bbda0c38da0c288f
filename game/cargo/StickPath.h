#pragma once

#include <glm/vec3.hpp>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "kits/input/Joystick.h"

namespace engine {
class BindingRegistry;
}

namespace game {

class CharacterLocomotion;

/// A scripted hand on a joystick: walks the `locomotion`'s character round the loop of `waypoints`
/// (world positions, in order) by pushing `stick` fully towards the next point, in the axes the
/// character's locomotion reads the stick in (its `fwd` and `right`), then waiting `pause` seconds at
/// each point with the stick released. Main thread; acts every frame while active.
class StickPath : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "StickPath";
    std::string_view TypeName() const override { return kTypeName; }
    static void Bind(engine::BindingRegistry& registry);

    engine::Handle<kits::Joystick> stick;
    engine::Handle<CharacterLocomotion> locomotion;
    std::vector<glm::vec3> waypoints;
    float pause = 1.5f;
    /// Within this many metres (on the ground) a point counts as reached.
    float reachRadius = 0.6f;

    /// The index of the point walked to.
    int next() const { return m_next; }

    void Update() override;

private:
    int m_next = 0;
    double m_waited = 0;
};

}  // namespace game
