#pragma once

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/ScrollDrag.h"
#include "engine/ui/Scrollbar.h"

namespace engine {

/// A scroll view: its object's rect is the viewport, everything under it is the content, which the
/// canvas layout lays out at its full length along the scroll axis, shifts by the scroll offset and
/// clips to the viewport (a widget scrolled out of view is neither drawn nor tapped). The position is
/// one normalized value from 0 to 1; `direction` says which way it grows (from the top down by
/// default; bottom to top for a text whose scrollbar counts up from the bottom, so 1 shows its top).
/// When `scrollbar` is set the two move together: the view follows the bar every late update, and
/// setting the position moves the bar. `range` (content length minus viewport, canvas units) comes
/// from the last layout; while it is 0 the content fits and nothing scrolls.
/// A finger drags the content (BeginDrag/Drag/EndDrag, in window pixels along the axis) and a flick
/// coasts on, slowed every frame by Update on the real clock, until it stops or reaches an end; a
/// position set from elsewhere (a step button, a snap) stops a coasting flick. Main thread.
class ScrollRect : public Component {
public:
    static constexpr std::string_view kTypeName = "ScrollRect";
    std::string_view TypeName() const override { return kTypeName; }
    /// Registers the fields and operations that scene data and scenarios reach by name.
    static void Bind(BindingRegistry& registry);

    /// Which way the normalized position grows from 0 to 1, and so the axis the view scrolls along.
    enum class Direction { TopToBottom, BottomToTop, LeftToRight, RightToLeft };

    Handle<Scrollbar> scrollbar;
    Direction direction = Direction::TopToBottom;

    bool vertical() const { return direction == Direction::TopToBottom || direction == Direction::BottomToTop; }

    float normalizedPosition() const { return m_position; }
    void SetNormalizedPosition(float position) {
        m_position = std::clamp(position, 0.0f, 1.0f);
        if (Scrollbar* bar = scrollbar.Get()) bar->SetValue(m_position);
    }

    /// How far the content reaches past the viewport, canvas units (set by the layout).
    float range() const { return m_range; }
    void SetRange(float range) { m_range = std::max(0.0f, range); }
    /// How far the content is scrolled from its start (its top, or its left edge), canvas units.
    float offset() const;
    void SetOffset(float offset);

    /// A finger comes down on the view at `along` (window pixels on the scroll axis: y down, x right)
    /// at `time` seconds, on a canvas of `pixelsPerUnit`; `tapSlop` is how far it may wander and
    /// still tap. Stops a coasting flick.
    void BeginDrag(float along, double time, float pixelsPerUnit, float tapSlop);
    /// The finger moves; true once it has gone past the tap slop (the press is a drag, no tap).
    bool Drag(float along, double time);
    /// The finger lifts (or, with `cancel`, is taken away); true when the press was a tap.
    bool EndDrag(float along, double time, bool cancel = false);
    bool dragging() const { return m_drag.dragging(); }
    bool pressed() const { return m_drag.pressed(); }
    bool flinging() const { return m_drag.flinging(); }

    /// Moves the view by `units` canvas units towards its end (a mouse wheel); stops a flick.
    void ScrollBy(float units);

    void Update() override;
    void LateUpdate() override {
        if (Scrollbar* bar = scrollbar.Get()) m_position = bar->value();
    }

private:
    /// Copies the drag model's offset (pixels) to the position.
    void FromDrag();

    float m_position = 0.0f;
    float m_range = 0.0f;
    ScrollDrag m_drag;
    float m_pixelsPerUnit = 1.0f;
    float m_written = -1.0f;  // the position the drag wrote last, to notice a move from elsewhere
};

}  // namespace engine
