#include "game/menu/PopUpMngr.h"

#include "game/gameplay/SoundMngr.h"

namespace game {

void PopUpMngr::ShowPopup() {
    if (auto* sounds = SoundMngr::Live()) sounds->ButtonClick();
    if (engine::GameObject* popup = container.Get()) popup->SetActive(true);
}

}  // namespace game
