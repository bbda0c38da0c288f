/*
 * Button calls only set one of two direction flags; Update then moves the target scrollbar each
 * frame towards the neighbouring entry of kStops. Arrival clears the flag and changes index, so
 * one press moves one stop.
 */
#include "game/menu/ScrollbarIncrementer.h"

#include <algorithm>

#include "engine/bindings/Bindings.h"

namespace game {

namespace {
// With Step below 1 the gap shrinks by a fraction and never quite closes, so near enough counts as
// arrival. Step 0.5 from 0 to 0.146 arrives in the fifth frame, at about 0.1414.
constexpr float kArrivedWithin = 0.006f;
constexpr int kLastStop = static_cast<int>(ScrollbarIncrementer::kStops.size()) - 1;
}  // namespace

void ScrollbarIncrementer::Increment() {
    m_increment = true;
    m_decrement = false;
}

void ScrollbarIncrementer::Decrement() {
    m_increment = false;
    m_decrement = true;
}

void ScrollbarIncrementer::RemoveMovement() {
    m_increment = false;
    m_decrement = false;
}

void ScrollbarIncrementer::Update() {
    // Both bounds are checked first, so the stop numbers below are always inside the table.
    if (m_increment) {
        if (index >= 0 && index < kLastStop) Next(kStops[static_cast<size_t>(index) + 1]);
    } else if (m_decrement) {
        if (index >= 1 && index <= kLastStop) Prev(kStops[static_cast<size_t>(index) - 1]);
    }
}

float ScrollbarIncrementer::Move(float to) {
    engine::Scrollbar* bar = Target.Get();
    if (bar == nullptr) return -1.0f;
    const float v = bar->value();
    bar->SetValue(v + (to - v) * std::clamp(Step, 0.0f, 1.0f));
    return bar->value();
}

void ScrollbarIncrementer::Next(float to) {
    if (Target.Get() == nullptr) return;
    if (Move(to) >= to - kArrivedWithin) {
        m_increment = false;
        ++index;
    }
}

void ScrollbarIncrementer::Prev(float to) {
    // Checked here because Move's -1 for a missing bar would pass the arrival test below and lower
    // index.
    if (Target.Get() == nullptr) return;
    if (Move(to) <= to + kArrivedWithin) {
        m_decrement = false;
        --index;
    }
}

void ScrollbarIncrementer::Bind(engine::BindingRegistry& r) {
    using I = ScrollbarIncrementer;
    r.Type<I>()
        .Field("Target", &I::Target)
        .Field("Step", &I::Step)
        .Field("index", &I::index)
        .Getter<I>("increment", [](I& s) { return s.increment(); })
        .Getter<I>("decrement", [](I& s) { return s.decrement(); })
        .Op("Increment", &I::Increment)
        .Op("Decrement", &I::Decrement)
        .Op("RemoveMovement", &I::RemoveMovement)
        .Op("Next", &I::Next)
        .Op("Prev", &I::Prev);
}

}  // namespace game
