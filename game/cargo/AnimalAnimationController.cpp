/*
 * Swaps an animal over to its death clip when the player's truck touches it; Bind gives scene data
 * the clip name.
 */
#include "game/cargo/AnimalAnimationController.h"

#include "engine/anim/Animation.h"
#include "engine/bindings/Bindings.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "game/core/Tags.h"

namespace game {

void AnimalAnimationController::Bind(engine::BindingRegistry& r) {
    r.Type<AnimalAnimationController>().Field("deathAnim", &AnimalAnimationController::deathAnim);
}

void AnimalAnimationController::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().CompareTag(tags::kPlayer)) return;
    if (auto* player = GetComponent<engine::Animation>()) {
        player->Stop();
        player->clip = deathAnim;
        player->Play();
    }
    // Switched off outside the Animation check, so an animal without a player component also
    // reacts to its first hit only.
    if (auto* volume = GetComponent<engine::BoxCollider>()) volume->SetEnabled(false);
}

}  // namespace game
