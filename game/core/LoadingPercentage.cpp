/*
 * Copies a loading bar's fill into its text label by polling every frame, and does nothing unless
 * both references are set.
 */
#include "game/core/LoadingPercentage.h"

#include <string>

#include "engine/bindings/Bindings.h"

namespace game {

void LoadingPercentage::Update() {
    engine::Image* bar = fill.Get();
    engine::Text* label = counter.Get();
    if (bar == nullptr || label == nullptr) return;
    // The cast drops the fraction: a fill of 0.426 gives 42.6 and shows "42%".
    label->text = std::to_string(static_cast<int>(bar->fillAmount() * 100.0f)) + "%";
}

void LoadingPercentage::Bind(engine::BindingRegistry& r) {
    r.Type<LoadingPercentage>()
        .Field("fill", &LoadingPercentage::fill)
        .Field("counter", &LoadingPercentage::counter);
}

}  // namespace game
