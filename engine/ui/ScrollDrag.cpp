#include "engine/ui/ScrollDrag.h"

#include <algorithm>
#include <cmath>

namespace engine {

void ScrollDrag::SetRange(float range) {
    m_range = std::max(0.0f, range);
    SetOffset(m_offset);
}

void ScrollDrag::SetOffset(float offset) {
    m_offset = std::clamp(offset, 0.0f, m_range);
}

void ScrollDrag::Press(float along, double time) {
    m_pressed = true;
    m_dragging = false;
    m_start = m_last = along;
    m_startOffset = m_offset;
    m_lastTime = time;
    m_timedOffset = m_offset;
    m_velocity = 0;
}

bool ScrollDrag::Move(float along, double time) {
    if (!m_pressed) return false;
    if (!m_dragging && std::abs(along - m_start) < m_tuning.tapSlop) return false;
    m_dragging = true;
    SetOffset(m_startOffset - (along - m_start));
    const double dt = time - m_lastTime;
    if (dt > 0) {
        // Over everything since the last sample of an earlier moment: a window reports several
        // moves of one frame at the same time. Smoothed, so one jittery event does not decide the fling.
        const float now = static_cast<float>((m_offset - m_timedOffset) / dt);
        m_velocity = 0.7f * now + 0.3f * m_velocity;
        m_lastTime = time;
        m_timedOffset = m_offset;
    }
    m_last = along;
    return true;
}

bool ScrollDrag::Release(float along, double time) {
    if (!m_pressed) return false;
    // The lift's own position counts only when the finger moved on the way up.
    if (along != m_last) Move(along, time);
    m_pressed = false;
    const bool tap = !m_dragging;
    m_dragging = false;
    // A finger that stopped before it lifted leaves the content where it is.
    if (tap || time - m_lastTime > m_tuning.stillTime || std::abs(m_velocity) < m_tuning.stopSpeed) m_velocity = 0;
    return tap;
}

void ScrollDrag::Cancel() {
    m_pressed = false;
    m_dragging = false;
    m_velocity = 0;
}

void ScrollDrag::Step(float dt) {
    if (m_pressed || m_velocity == 0.0f || dt <= 0) return;
    SetOffset(m_offset + m_velocity * dt);
    m_velocity *= std::exp(-m_tuning.friction * dt);
    const bool atEnd = (m_offset <= 0.0f && m_velocity < 0) || (m_offset >= m_range && m_velocity > 0);
    if (atEnd || std::abs(m_velocity) < m_tuning.stopSpeed) m_velocity = 0;
}

}  // namespace engine
