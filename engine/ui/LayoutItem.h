#pragma once

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/ui/UiRect.h"

namespace engine {

/// What one object of an explicit layout tree asks of the container it is in, as plain values the
/// scene data sets; compared as a whole to tell whether a layout still holds.
struct SizeRule {
    /// What the object is to the canvas beyond its widgets: a Panel is drawn as a card behind its
    /// children and stops taps that miss them.
    enum class Role { Widget, Panel };
    /// Where a button's icon goes: none, the whole face (a square icon button), or leading its
    /// words at the left end (the words keep to the room right of it).
    enum class IconPlacement { None, Only, Leading };

    /// The least room it takes, canvas units; a button never takes less than the touch minimum.
    glm::vec2 minSize{0.0f};
    /// The room it asks for on each axis, canvas units; 0 on an axis: as much as its content needs.
    glm::vec2 preferredSize{0.0f};
    /// Whether it takes a share of its container's spare room along that axis (x, y).
    glm::bvec2 expand{false, false};
    /// Whether it fills the slot it is given along that axis; where not, it takes the size it asks
    /// for there (no more than the slot), centred in the slot: a dialog in the middle of a screen.
    glm::bvec2 fill{true, true};
    /// Room kept clear round it inside the slot its container gives it, canvas units.
    UiInsets margin;
    Role role = Role::Widget;
    IconPlacement icon = IconPlacement::None;

    bool operator==(const SizeRule&) const = default;
};

/// The size rule of a UI object inside a container (RowContainer, ColumnContainer, GridContainer,
/// StackContainer, MarginContainer): set by the scene data, read by the layout only. An object
/// without one asks for its content's size and nothing more. Main thread.
class LayoutItem : public Component, public SizeRule {
public:
    static constexpr std::string_view kTypeName = "LayoutItem";
    std::string_view TypeName() const override { return kTypeName; }
    const SizeRule& rule() const { return *this; }
};

}  // namespace engine
