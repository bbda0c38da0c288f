#include "game/menu/ScrollReset.h"

#include "engine/ui/Scrollbar.h"

namespace game {

void ScrollReset::OnEnable() {
    if (auto* bar = GetComponent<engine::Scrollbar>()) bar->SetValue(1.0f);
}

}  // namespace game
