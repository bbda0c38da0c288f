#include "game/scenes/RewindControls.h"

#include "game/gameplay/GameMngr.h"
#include "game/gameplay/TruckRewind.h"
#include "game/scenes/SceneKit.h"

namespace game::scenes {

TruckRewind& BuildRewindControls(GameMngr& gm) {
    TruckRewind& rewind = gm.gameObject().AddComponent<TruckRewind>();
    for (engine::GameObject* panel : {gm.pausePanel.Get(), gm.failPanel.Get()})
        if (panel != nullptr)
            rewind.rewindButtons.emplace_back(ButtonTo(*panel, "RewindButton", "Rewind", rewind, "Rewind").gameObject());
    engine::GameObject* canvas = gm.pausePanel ? gm.pausePanel->parent() : nullptr;
    if (canvas == nullptr) return rewind;
    engine::GameObject& panel = Child(*canvas, "RewindPanel", false);
    // A narrow card at the left (landscape) or a strip along the top over the sky (portrait): the
    // truck and the road it came along stay in sight while they run backwards.
    engine::RectLayout& card = Place(panel, {0.0f, 0.5f}, {300, 240}, {20, 50});
    card.portraitSet = true;
    card.portrait = {{0, 1}, {1, 1}, {0.5f, 1}, {-32, 200}, {0, -24}};
    rewind.rewindText = Label(panel, "RewoundBy", "-5 s");
    rewind.rewindButtons.emplace_back(ButtonTo(panel, "RewindButton", "Rewind", rewind, "Rewind").gameObject());
    ButtonTo(panel, "DriveOnButton", "Drive On", rewind, "Drive");
    rewind.rewindPanel = panel;
    return rewind;
}

}  // namespace game::scenes
