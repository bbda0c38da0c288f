/*
 * Fills a BindingRegistry with the names under which engine components can be read, written and
 * operated as text-keyed values. Each type entry chains its members: Field takes a pointer to a
 * data member, Property pairs a getter with a setter, Getter takes a function that computes a
 * value, Op takes a method to call, and Custom takes a ready-made FieldBinding. Hand-built
 * bindings work on a plain Component reference and a Value, and their setters report a failed
 * conversion by returning false.
 */
#include "engine/core/EngineBindings.h"

#include <glm/geometric.hpp>

#include "engine/anim/Animator.h"
#include "engine/anim/ImageFillAnimation.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/audio/AudioSource.h"
#include "engine/bindings/Bindings.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/ModelRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {
// Builds a new binding on each call, so every type gets its own copy. It needs no cast because
// enabled() and SetEnabled are reached through Component itself, which lets one helper serve
// unrelated types.
FieldBinding EnabledField() {
    FieldBinding b;
    b.get = [](Component& c) -> Value { return c.enabled(); };
    b.set = [](Component& c, const Value& v) {
        bool on = false;
        // A value that does not convert to bool leaves the component as it was, since SetEnabled
        // has not run yet.
        if (!binding_detail::FromValue(v, on)) return false;
        c.SetEnabled(on);
        return true;
    };
    return b;
}
}  // namespace

void RegisterEngineBindings(BindingRegistry& r) {
    // The speed is worked out from the velocity on each read: a velocity of (3, 4, 0) reads as 5.
    r.Type("Rigidbody")
        .Field("mass", &Rigidbody::mass)
        .Field("drag", &Rigidbody::drag)
        .Field("angularDrag", &Rigidbody::angularDrag)
        .Field("useGravity", &Rigidbody::useGravity)
        .Field("isKinematic", &Rigidbody::isKinematic)
        .Getter<Rigidbody>("speed",
                           [](Rigidbody& b) { return static_cast<double>(glm::length(b.velocity)); });
    r.Type("BoxCollider").Field("isTrigger", &BoxCollider::isTrigger).Custom("enabled", EnabledField());
    r.Type("Text")
        .Field("text", &Text::text)
        .Field("fontSize", &Text::fontSize)
        .Custom("enabled", EnabledField());
    // Writes to fillAmount go through SetFillAmount, while sprite is bound straight to its member.
    r.Type("Image")
        .Property("fillAmount", &Image::fillAmount, &Image::SetFillAmount)
        .Field("sprite", &Image::sprite)
        .Custom("enabled", EnabledField());
    r.Type("Button")
        .Field("interactable", &Button::interactable)
        .Custom("enabled", EnabledField())
        .Op("Click", &Button::Click);
    // The clip reads as its name, or as an empty string when no clip is set; the check keeps a
    // null clip from being dereferenced.
    r.Type("AudioSource")
        .Field("mute", &AudioSource::mute)
        .Field("loop", &AudioSource::loop)
        .Field("volume", &AudioSource::volume)
        .Field("playOnAwake", &AudioSource::playOnAwake)
        .Field("ignoreTimeScale", &AudioSource::ignoreTimeScale)
        .Custom("enabled", EnabledField())
        .Getter<AudioSource>("isPlaying", [](AudioSource& a) { return a.isPlaying(); })
        .Getter<AudioSource>("clip", [](AudioSource& a) { return a.clip ? a.clip->name : std::string(); })
        .Op("Play", &AudioSource::Play)
        .Op("Stop", &AudioSource::Stop);
    r.Type("ImageFillAnimation")
        .Field("target", &ImageFillAnimation::target)
        .Field("from", &ImageFillAnimation::from)
        .Field("to", &ImageFillAnimation::to)
        .Field("duration", &ImageFillAnimation::duration)
        .Getter<ImageFillAnimation>("elapsed", [](ImageFillAnimation& a) { return a.elapsed(); });
    r.Type("ParticleSystem")
        .Getter<ParticleSystem>("isPlaying", [](ParticleSystem& p) { return p.isPlaying(); })
        .Getter<ParticleSystem>("playCount", [](ParticleSystem& p) { return p.playCount(); })
        .Op("Play", &ParticleSystem::Play)
        .Op("Stop", &ParticleSystem::Stop);
    r.Type("Scrollbar")
        .Property("value", &Scrollbar::value, &Scrollbar::SetValue)
        .Custom("enabled", EnabledField());
    r.Type("ScrollRect")
        .Field("scrollbar", &ScrollRect::scrollbar)
        .Property("normalizedPosition", &ScrollRect::normalizedPosition, &ScrollRect::SetNormalizedPosition);
    r.Type("Camera").Field("fieldOfView", &Camera::fieldOfView).Custom("enabled", EnabledField());
    r.Type("Light").Field("intensity", &Light::intensity).Custom("enabled", EnabledField());
    ModelRenderer::Bind(r);
    // The animator parameters the game's scene data uses, readable and writable by name.
    auto& animator = r.Type("Animator");
    // The entry is held by reference so that the loops below add to the registered type and not to
    // a copy.
    animator.Custom("enabled", EnabledField());
    for (const char* param : {"FadeIn", "Run", "Animate"}) {
        FieldBinding b;
        // Both lambdas capture this string by value because they outlive the loop iteration; a
        // reference capture would dangle.
        const std::string name = param;
        // The cast is unchecked, so this binding must only ever be given an Animator.
        b.get = [name](Component& c) -> Value { return static_cast<Animator&>(c).GetBool(name); };
        b.set = [name](Component& c, const Value& v) {
            bool on = false;
            if (!binding_detail::FromValue(v, on)) return false;
            static_cast<Animator&>(c).SetBool(name, on);
            return true;
        };
        animator.Custom(name, std::move(b));
    }
    // These float parameters get a getter and no setter, unlike the bool ones above.
    for (const char* param : {"Forward", "Strafe"})
        animator.Getter<Animator>(param,
                                  [name = std::string(param)](Animator& a) { return a.GetFloat(name); });
}

}  // namespace engine
