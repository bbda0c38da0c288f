#pragma once

namespace engine {

/// Drag-to-scroll with inertia for one scroll view, along its scrolling axis, in window pixels.
/// The content moves with the finger: `offset` grows as the finger moves towards the axis' start
/// (up a list, left along a row). A press that moves less than `tapSlop` stays a tap (the caller
/// clicks the button under it); past that it is a drag. On release the content keeps the finger's
/// speed and slows down exponentially until it stops; the offset never leaves 0..range, and the
/// content stops dead at either end. No rendering, no SDL: the window feeds it pointer positions.
/// Plain value type; main thread.
class ScrollDrag {
public:
    struct Tuning {
        float tapSlop = 16.0f;     // pixels a finger may wander and still tap
        float friction = 4.0f;     // per second: the fling's speed falls by e every 1/friction s
        float stopSpeed = 20.0f;   // pixels per second below which a fling stops
        double stillTime = 0.1;    // a finger held this long without moving lifts with no fling
    };

    ScrollDrag() = default;
    explicit ScrollDrag(const Tuning& tuning) : m_tuning(tuning) {}

    /// How far the content can scroll, pixels (content length minus the view's); kept >= 0.
    void SetRange(float range);
    float range() const { return m_range; }
    /// Where the content is, 0..range.
    float offset() const { return m_offset; }
    void SetOffset(float offset);

    /// A finger comes down at `along` (pixels on the axis) at `time` seconds; stops any fling.
    void Press(float along, double time);
    /// The finger moves; true while the press is a drag (it has gone past the tap slop).
    bool Move(float along, double time);
    /// The finger lifts; true when the press was a tap. A drag turns into a fling.
    bool Release(float along, double time);
    /// The press is taken away (the window lost the focus): no tap, no fling.
    void Cancel();
    /// Advances a fling by `dt` seconds.
    void Step(float dt);

    bool pressed() const { return m_pressed; }
    bool dragging() const { return m_dragging; }
    bool flinging() const { return m_velocity != 0.0f && !m_pressed; }
    /// Offset change per second (the finger's while dragging, the fling's after).
    float velocity() const { return m_velocity; }

private:
    Tuning m_tuning;
    float m_range = 0;
    float m_offset = 0;
    bool m_pressed = false;
    bool m_dragging = false;
    float m_start = 0;        // where the finger came down
    float m_startOffset = 0;  // the offset then
    float m_last = 0;         // the finger's last position
    double m_lastTime = 0;
    float m_timedOffset = 0;  // the offset at m_lastTime
    float m_velocity = 0;
};

}  // namespace engine
