#include "game/core/LoadingPercentage.h"

#include <string>

namespace game {

void LoadingPercentage::Update() {
    engine::Image* bar = fill.Get();
    engine::Text* label = counter.Get();
    if (bar == nullptr || label == nullptr) return;
    label->text = std::to_string(static_cast<int>(bar->fillAmount() * 100.0f)) + "%";
}

}  // namespace game
