#include "engine/ui/ScrollRect.h"

#include "engine/bindings/Bindings.h"
#include "engine/time/Time.h"

namespace engine {

namespace {

/// The position grows from the content's end towards its start.
bool Reversed(ScrollRect::Direction d) {
    return d == ScrollRect::Direction::BottomToTop || d == ScrollRect::Direction::RightToLeft;
}

}  // namespace

void ScrollRect::Bind(BindingRegistry& r) {
    r.Type<ScrollRect>()
        .Field("scrollbar", &ScrollRect::scrollbar)
        .Property("normalizedPosition", &ScrollRect::normalizedPosition, &ScrollRect::SetNormalizedPosition)
        .Property("offset", &ScrollRect::offset, &ScrollRect::SetOffset)
        .Property("range", &ScrollRect::range, &ScrollRect::SetRange);
}

float ScrollRect::offset() const {
    const float p = Reversed(direction) ? 1.0f - m_position : m_position;
    return p * m_range;
}

void ScrollRect::SetOffset(float offset) {
    if (m_range <= 0.0f) return;  // nothing to scroll: the position stays as it was set
    const float p = std::clamp(offset / m_range, 0.0f, 1.0f);
    SetNormalizedPosition(Reversed(direction) ? 1.0f - p : p);
}

void ScrollRect::BeginDrag(float along, double time, float pixelsPerUnit, float tapSlop) {
    m_pixelsPerUnit = std::max(pixelsPerUnit, 1e-3f);
    ScrollDrag::Tuning tuning;
    tuning.tapSlop = tapSlop;
    m_drag = ScrollDrag(tuning);
    m_drag.SetRange(m_range * m_pixelsPerUnit);
    m_drag.SetOffset(offset() * m_pixelsPerUnit);
    m_drag.Press(along, time);
}

bool ScrollRect::Drag(float along, double time) {
    if (!m_drag.pressed()) return false;
    const bool dragging = m_drag.Move(along, time);
    if (dragging) FromDrag();
    return dragging;
}

bool ScrollRect::EndDrag(float along, double time, bool cancel) {
    if (!m_drag.pressed()) return false;
    if (cancel) {
        m_drag.Cancel();
        return false;
    }
    const bool wasDragging = m_drag.dragging();
    const bool tap = m_drag.Release(along, time);
    if (wasDragging) FromDrag();
    return tap;
}

void ScrollRect::ScrollBy(float units) {
    m_drag.Cancel();
    SetOffset(offset() + units);
}

void ScrollRect::FromDrag() {
    SetOffset(m_drag.offset() / m_pixelsPerUnit);
    m_written = m_position;
}

void ScrollRect::Update() {
    if (!m_drag.flinging()) return;
    // A step button or a snap moved the view meanwhile: it has the last word.
    if (Scrollbar* bar = scrollbar.Get(); bar != nullptr && bar->value() != m_written) m_position = bar->value();
    if (m_position != m_written) {
        m_drag.Cancel();
        return;
    }
    // The view's range may have changed with the layout since the finger lifted.
    m_drag.SetRange(m_range * m_pixelsPerUnit);
    m_drag.Step(static_cast<float>(time().unscaledDeltaTime()));
    FromDrag();
}

}  // namespace engine
