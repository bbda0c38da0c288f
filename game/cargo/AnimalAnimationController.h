#pragma once

#include <string>

#include "engine/core/Component.h"

namespace engine {
class BindingRegistry;
}

namespace game {

/// Plays an animal's death clip once when something tagged "Player" (the truck) enters the box
/// trigger on its object: the simple animation player there stops, takes `deathAnim` as its clip and
/// plays it, and the trigger is switched off so later entries do nothing. Needs an Animation and a
/// BoxCollider (trigger) on its object. Main thread.
class AnimalAnimationController : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "AnimalAnimationController";
    std::string_view TypeName() const override { return kTypeName; }
    static void Bind(engine::BindingRegistry& registry);

    /// The death clip's name in the animal's Animation.
    std::string deathAnim;

    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
