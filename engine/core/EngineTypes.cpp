/*
 * Holds the static Bind functions of the engine's component types in one compile-time table and
 * runs them against a registry supplied by the caller. The table sits in an unnamed namespace, so
 * other files reach it only through RegisterEngineTypes. What a type registers is decided in its
 * own Bind.
 */
#include "engine/core/EngineTypes.h"

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/anim/ImageFillAnimation.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/audio/AudioSource.h"
#include "engine/bindings/Bindings.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/ModelRenderer.h"
#include "engine/render/SpotLight.h"
#include "engine/ui/Button.h"
#include "engine/ui/Drawer.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {

/// The engine's bound component types. A new engine component with fields or operations that scene
/// data or scenarios reach by name adds its Bind here.
constexpr BindFunction kEngineTypes[] = {
    Rigidbody::Bind,
    BoxCollider::Bind,
    MeshCollider::Bind,
    TerrainCollider::Bind,
    Text::Bind,
    Image::Bind,
    Button::Bind,
    Drawer::Bind,
    AudioSource::Bind,
    ImageFillAnimation::Bind,
    ParticleSystem::Bind,
    Scrollbar::Bind,
    ScrollRect::Bind,
    Camera::Bind,
    Light::Bind,
    SpotLight::Bind,
    ModelRenderer::Bind,
    Animator::Bind,
    Animation::Bind,
    CharacterController::Bind,
};

}  // namespace

void RegisterEngineTypes(BindingRegistry& registry) {
    // Runs in table order, from Rigidbody::Bind to CharacterController::Bind, handing each the
    // same registry. Nothing here remembers an earlier call, so a second call runs the whole table
    // again.
    for (BindFunction bind : kEngineTypes) bind(registry);
}

}  // namespace engine
