/*
 * Settles one claimed calendar entry and words the panel to match. The amount picks the branch: 1
 * or more is coins, anything lower is the truck reward, and the store then tells a first unlock
 * from a repeat. Each panel part is optional and skipped when its handle is empty.
 */
#include "game/menu/DailyRewardClaim.h"

#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/store/PersistentStore.h"
#include "game/core/SaveKeys.h"
#include "game/menu/MenuMngr.h"

namespace game {

void DailyRewardClaim::Claim(engine::Engine& engine, const RewardCalendarEntry& entry, int day,
                             const Panel& panel) {
    if (engine::GameObject* g = panel.panelReward.Get()) g->SetActive(true);
    engine::Image* image = panel.imageReward.Get();
    engine::Text* text = panel.textReward.Get();
    if (image != nullptr) image->sprite = entry.sprite;
    MenuMngr* menu = MenuMngr::instance.Get();

    if (entry.reward >= 1) {
        if (text != nullptr) text->text = fmt::format("You got {0} {1}!", entry.reward, entry.unit);
        if (menu != nullptr)
            menu->AddMoney(entry.reward);
        else
            engine.log().LogError(fmt::format(
                "daily reward of day {0}: no menu controller to pay {1} coins into", day, entry.reward));
        return;
    }
    // A lock value of 0 means not yet owned. Writing 1 sends the next truck reward past this
    // branch to the last message.
    if (engine.store().GetInt(keys::VehicleLock(3)) == 0) {
        engine.store().SetInt(keys::VehicleLock(3), 1);
        // Prefers the menu's truck picture; without it the entry's own sprite, set above, stays.
        if (image != nullptr && menu != nullptr)
            if (engine::Image* picture = menu->truckRewardSprite.Get()) image->sprite = picture->sprite;
        if (text != nullptr) text->text = fmt::format("Congratulations! You've unlocked {0}!", entry.unit);
        return;
    }
    if (text != nullptr)
        text->text = fmt::format("Congratulations! You've got {0} {1}!", entry.reward, entry.unit);
}

}  // namespace game
