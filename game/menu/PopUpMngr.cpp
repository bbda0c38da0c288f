/*
 * Plays the click sound and then activates the popup's container; each half depends on its own
 * target, so a missing sound manager or container just skips that half.
 */
#include "game/menu/PopUpMngr.h"

#include "engine/bindings/Bindings.h"
#include "game/gameplay/SoundMngr.h"

namespace game {

void PopUpMngr::ShowPopup() {
    if (auto* sounds = SoundMngr::Live()) sounds->ButtonClick();
    if (engine::GameObject* popup = container.Get()) popup->SetActive(true);
}

void PopUpMngr::Bind(engine::BindingRegistry& r) {
    r.Type<PopUpMngr>()
        .Field("container", &PopUpMngr::container)
        .Field("message", &PopUpMngr::message)
        .Field("heading", &PopUpMngr::heading)
        .Op("ShowPopup", &PopUpMngr::ShowPopup);
}

}  // namespace game
