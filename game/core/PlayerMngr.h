#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace kits {
class PathLine;
}

namespace game {

/// The attachment record on every player truck: references to the truck's own child objects that
/// the level, the cargo zones and the guidance arrow use.
class PlayerMngr : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "PlayerMngr";
    std::string_view TypeName() const override { return kTypeName; }
    /// Registers the fields and operations that scene data and scenarios reach by name.
    static void Bind(engine::BindingRegistry& registry);

    // The six cargo visuals on the bed.
    engine::Handle<engine::GameObject> wood;
    engine::Handle<engine::GameObject> rocks;
    engine::Handle<engine::GameObject> barrels;
    engine::Handle<engine::GameObject> haystacks;
    engine::Handle<engine::GameObject> pipes;
    engine::Handle<engine::GameObject> cows;
    /// The truck's path-line drawer.
    engine::Handle<kits::PathLine> PointLIne;
    engine::Handle<engine::GameObject> HeadLightRight;
    engine::Handle<engine::GameObject> HeadLightLeft;
    /// The object carrying the truck's guidance arrow.
    engine::Handle<engine::GameObject> ArrowsDric;
};

}  // namespace game
