/*
 * Shows and hides the popup that confirms a reward. The three reward operations differ only in the
 * text they pass to ShowMessage, and popupclose hides the panel again. Only display state changes
 * here, no coin or fuel balance.
 */
#include "game/ads/RewardPopup.h"

#include "engine/bindings/Bindings.h"
#include "game/gameplay/SoundMngr.h"

namespace game {

// Panel and text are checked separately, so a popup with just one of them assigned still does that
// part. Nothing is queued: a second message replaces the first.
void RewardPopup::ShowMessage(const char* message) {
    if (engine::GameObject* panel = PopupPanel.Get()) panel->SetActive(true);
    if (engine::Text* text = Popuptext.Get()) text->text = message;
}

// The messages keep their two blanks after "have"; the double reward names 1000 coins whatever the
// level paid.
void RewardPopup::doubleGetRewardme() {
    ShowMessage("Congratulations you have  1000 Coins!");
}

void RewardPopup::GetRewardme() {
    ShowMessage("Congratulations you have  200 Coins!");
}

void RewardPopup::fuelfillme() {
    ShowMessage("Congratulations your Fuel Tank Full!");
}

void RewardPopup::popupclose() {
    if (SoundMngr* sound = SoundMngr::Live()) sound->ButtonClick();
    if (engine::GameObject* panel = PopupPanel.Get()) panel->SetActive(false);
}

void RewardPopup::Bind(engine::BindingRegistry& r) {
    r.Type<RewardPopup>()
        .Field("PopupPanel", &RewardPopup::PopupPanel)
        .Field("Popuptext", &RewardPopup::Popuptext)
        .Op("doubleGetRewardme", &RewardPopup::doubleGetRewardme)
        .Op("GetRewardme", &RewardPopup::GetRewardme)
        .Op("fuelfillme", &RewardPopup::fuelfillme)
        .Op("popupclose", &RewardPopup::popupclose);
}

}  // namespace game
