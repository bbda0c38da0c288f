#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace game {

/// The guidance arrow on a player truck. While `updateOn` is set it turns its own object, late in
/// every frame, so that the forward axis points at `target` with the world's up kept as up; it snaps,
/// without smoothing. `targetObject` is the visible part that ArrowOn and ArrowOff show and hide. The
/// level's checkpoint controller drives the arrow through `instance`, the most recently created one.
/// Main thread only.
class DirectionalArrow : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "DirectionalArrow";
    std::string_view TypeName() const override { return kTypeName; }
    /// Registers the fields and operations that scene data and scenarios reach by name.
    static void Bind(engine::BindingRegistry& registry);

    static engine::Handle<DirectionalArrow> instance;

    engine::Handle<engine::GameObject> target;
    engine::Handle<engine::GameObject> targetObject;
    bool updateOn = false;

    void ArrowOn();
    void ArrowOff();

    void Awake() override;
    void LateUpdate() override;
};

}  // namespace game
