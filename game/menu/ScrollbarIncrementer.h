#pragma once

#include <array>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/Scrollbar.h"

namespace game {

/// Moves a scrollbar stop by stop (eight stops, 0 to 1) for the buttons beside a scrolling list. A tap
/// sets a direction; each frame the bar closes `Step` of the remaining gap to the next stop (per frame,
/// not per second), and once it is within 0.006 of the stop the direction clears and `index` moves on.
/// With `Step` 0 or less the bar never moves and the direction stays set until the opposite button or
/// RemoveMovement.
class ScrollbarIncrementer : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "ScrollbarIncrementer";
    std::string_view TypeName() const override { return kTypeName; }
    /// Registers the fields and operations that scene data and scenarios reach by name.
    static void Bind(engine::BindingRegistry& registry);

    /// The scrollbar value of each stop.
    static constexpr std::array<float, 8> kStops{0.0f, 0.146f, 0.286f, 0.429f, 0.572f, 0.714f, 0.857f, 1.0f};

    engine::Handle<engine::Scrollbar> Target;
    /// Fraction of the remaining gap covered per frame, clamped to 0..1 when used.
    float Step = 1.5f;
    /// The stop the bar is at (0 to 7).
    int index = 0;

    void Increment();
    void Decrement();
    void RemoveMovement();
    /// One forward step towards scrollbar value `to`.
    void Next(float to);
    /// One backward step towards scrollbar value `to`.
    void Prev(float to);

    bool increment() const { return m_increment; }
    bool decrement() const { return m_decrement; }

    void Update() override;

private:
    /// Moves the bar towards `to` and returns its value read back (-1 without a bar).
    float Move(float to);
    bool m_increment = false;
    bool m_decrement = false;
};

}  // namespace game
