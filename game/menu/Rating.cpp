/*
 * Drives the look of the rating prompt: choosing a star repaints the row, while rating and closing
 * both bring back the opening look. Pictures and decorations go through SetPicture and
 * HideDecoration, which skip a star that is beyond the end of Stars or no longer alive. The
 * prompt's Animator and the rate button are switched in opposite directions, so the prompt stops
 * moving once the button appears.
 */
#include "game/menu/Rating.h"

#include "engine/anim/Animator.h"
#include "engine/bindings/Bindings.h"
#include "engine/core/Engine.h"
#include "game/ads/AdsService.h"
#include "game/gameplay/SoundMngr.h"
#include "game/promo/CrossPromoService.h"
#include "kits/tween/TweenAnimation.h"

namespace game {

namespace {
// SetPicture and HideDecoration check each index against Stars, so a scene with fewer than five
// stars still works.
constexpr size_t kStarCount = 5;
// Stars 2, 3 and 4 carry a decoration on their first child.
constexpr size_t kFirstDecoratedStar = 2;
}  // namespace

void Rating::StarSelected(int i) {
    if (engine::GameObject* button = rateUsButton.Get()) {
        button->SetActive(true);
        if (auto* tween = button->GetComponent<kits::TweenAnimation>()) tween->Play();
    }
    SetPromptAnimation(false);
    // The row is emptied first so that a lower choice can shrink it: after star 4, choosing star 1
    // leaves just stars 0 and 1 filled.
    DisableAllStars();
    for (int star = 0; star <= i && star < static_cast<int>(kStarCount); ++star)
        SetPicture(static_cast<size_t>(star), filled);
}

void Rating::RateUs() {
    // The prompt is closed and reset before the ads service is asked to open the rating page.
    CloseRateUs();
    ButtonClick();
    if (auto* ads = AdsService::Live()) ads->RateUs();
}

void Rating::CloseRateUs() {
    ButtonClick();
    if (auto* promo = CrossPromoService::Live()) promo->ShowCrossPromotionIcon();
    if (auto* ads = AdsService::Live()) ads->HideMREC();
    if (engine::GameObject* panel = rateUs.Get()) panel->SetActive(false);
    if (engine::GameObject* button = rateUsButton.Get()) button->SetActive(false);
    SetPromptAnimation(true);
    for (size_t star = 0; star < kStarCount; ++star) {
        // kFirstDecoratedStar also sets how many stars the opening look fills, so changing it
        // moves both the decorations and the filled stars.
        SetPicture(star, star < kFirstDecoratedStar ? filled : Empty);
        if (star >= kFirstDecoratedStar) HideDecoration(star);
    }
}

void Rating::DisableAllStars() {
    for (size_t star = 0; star < kStarCount; ++star) {
        SetPicture(star, Empty);
        if (star >= kFirstDecoratedStar) HideDecoration(star);
    }
}

void Rating::SetPicture(size_t star, const engine::Handle<engine::Image>& picture) {
    engine::GameObject* object = star < Stars.size() ? Stars[star].Get() : nullptr;
    engine::Image* image = object != nullptr ? object->GetComponent<engine::Image>() : nullptr;
    // Just the sprite is taken from the template image; the star's other image settings stay as
    // they are.
    if (image != nullptr && picture) image->sprite = picture->sprite;
}

void Rating::HideDecoration(size_t star) {
    engine::GameObject* object = star < Stars.size() ? Stars[star].Get() : nullptr;
    if (engine::GameObject* decoration = object != nullptr ? object->GetChild(0) : nullptr)
        decoration->SetActive(false);
}

void Rating::SetPromptAnimation(bool playing) {
    engine::GameObject* panel = rateUs.Get();
    if (auto* animator = panel != nullptr ? panel->GetComponent<engine::Animator>() : nullptr)
        animator->SetEnabled(playing);
}

void Rating::ButtonClick() {
    if (auto* sounds = SoundMngr::Live()) sounds->ButtonClick();
}

void Rating::Bind(engine::BindingRegistry& r) {
    using R = Rating;
    r.Type<R>()
        .Field("rateUs", &R::rateUs)
        .Field("Stars", &R::Stars)
        .Field("filled", &R::filled)
        .Field("Empty", &R::Empty)
        .Field("rateUsButton", &R::rateUsButton)
        .Op("StarSelected", &R::StarSelected)
        .Op("RateUs", &R::RateUs)
        .Op("CloseRateUs", &R::CloseRateUs)
        .Op("DisableAllStars", &R::DisableAllStars);
}

}  // namespace game
