/*
 * Steps alpha each frame in the direction the Animator's flag gives, so a flag that flips midway
 * turns the fade around without a jump.
 */
#include "game/gameplay/FadePanel.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/bindings/Bindings.h"
#include "engine/time/Time.h"

namespace game {

void FadePanel::Update() {
    auto* animator = GetComponent<engine::Animator>();
    const bool covering = animator != nullptr && animator->GetBool("FadeIn");
    // 0.1 s of 0.5 s is a step of 0.2; a duration of zero or less completes the fade in one frame.
    const float step = fadeSeconds > 0.0f ? static_cast<float>(time().deltaTime()) / fadeSeconds : 1.0f;
    alpha = std::clamp(alpha + (covering ? step : -step), 0.0f, 1.0f);
}

void FadePanel::Bind(engine::BindingRegistry& r) {
    r.Type<FadePanel>().Field("fadeSeconds", &FadePanel::fadeSeconds).Field("alpha", &FadePanel::alpha);
}

}  // namespace game
