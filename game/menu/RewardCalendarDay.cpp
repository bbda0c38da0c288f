/*
 * Paints one reward row in two independent steps: texts and picture from `day` and `reward`, then
 * the background from `state`. Neither step runs the other, so a new state shows after Refresh and
 * a new reward after Initialize. A missing text or image is skipped.
 */
#include "game/menu/RewardCalendarDay.h"

#include <fmt/format.h>

#include "engine/bindings/Bindings.h"

namespace game {

void RewardCalendarDay::Initialize() {
    if (engine::Text* t = textDay.Get()) t->text = fmt::format("Day {0}", day);
    if (engine::Text* t = textReward.Get()) {
        // The amount is tested before showRewardName, so a reward without an amount shows its unit
        // even when names are switched off.
        if (reward.reward <= 0)
            t->text = reward.unit;
        else if (showRewardName)
            t->text = fmt::format("{0} {1}", reward.reward, reward.unit);
        else
            t->text = std::to_string(reward.reward);
    }
    if (engine::Image* image = imageReward.Get()) image->sprite = reward.sprite;
}

void RewardCalendarDay::Refresh() {
    engine::Image* background = imageRewardBackground.Get();
    if (background == nullptr) return;
    // A value outside the three states matches no case and leaves the previous colour.
    switch (state) {
        case State::UNCLAIMED_AVAILABLE:
            background->color = colorClaim;
            break;
        case State::UNCLAIMED_UNAVAILABLE:
            background->color = colorUnclaimed;
            break;
        case State::CLAIMED:
            background->color = colorClaimed;
            break;
    }
}

void RewardCalendarDay::Bind(engine::BindingRegistry& r) {
    using D = RewardCalendarDay;
    r.Type<D>()
        .Field("showRewardName", &D::showRewardName)
        .Field("textDay", &D::textDay)
        .Field("textReward", &D::textReward)
        .Field("imageRewardBackground", &D::imageRewardBackground)
        .Field("imageReward", &D::imageReward)
        .Field("day", &D::day)
        .Field("state", &D::state)
        .Op("Initialize", &D::Initialize)
        .Op("Refresh", &D::Refresh);
}

}  // namespace game
