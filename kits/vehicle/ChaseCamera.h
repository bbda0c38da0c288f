#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace kits {

class VehicleSceneManager;

/// The camera behind and above the player's truck, swinging round after it in bends, kept out of
/// the world's fixed shapes: each frame a sphere of `radius` is cast from over the truck towards the place the camera wants to be
/// (`back` metres behind, `up` above); when a building, a hill or a wall is in the way the camera
/// comes in at once to in front of it, and once the way is clear it eases back out (about
/// `easeOut` seconds to close most of the gap). The window build draws the level through
/// `position` and `target` while `placed`. Acts on the active player vehicle; nothing without one.
/// Main thread.
class ChaseCamera : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "ChaseCamera";
    std::string_view TypeName() const override { return kTypeName; }
    /// Registers the fields and operations that scene data and scenarios reach by name.
    static void Bind(engine::BindingRegistry& registry);

    float back = 16.0f;
    float up = 7.0f;
    float radius = 0.5f;
    float easeOut = 0.6f;

    /// Where the camera is and what it looks at, as of the last frame.
    glm::vec3 position{0.0f};
    glm::vec3 target{0.0f};
    bool placed = false;
    /// How far along the way out it stands, 0 (over the truck) to 1 (where it wants to be).
    float reach = 1.0f;

    void LateUpdate() override;
    /// Places the camera at once, with no easing (a level start, a truck put back on the road).
    void Snap();

private:
    void Place(bool ease);
    glm::vec3 m_behind{0.0f};  // the wanted place from the truck, swung after its heading
    glm::vec3 m_ahead{0.0f};   // the look point from the truck
    engine::Handle<VehicleSceneManager> m_manager;
};

}  // namespace kits
