/*
 * Keeps flags and numbers in one map by name and converts when a parameter is read as the other
 * kind. SetBool also stamps m_changedAt from m_clock, which Update advances by game time, and
 * SecondsSinceChange measures from that stamp. The damped SetFloat makes one step per call and
 * keeps each parameter's speed between calls, so the caller repeats it frame by frame.
 */
#include "engine/anim/Animator.h"

#include <cmath>

#include "engine/bindings/Bindings.h"
#include "engine/time/Time.h"

namespace engine {

void Animator::SetBool(const std::string& name, bool value) {
    // This has to come before the write below, because it compares with the old value. A first set
    // counts as a change even when the value is false.
    if (!HasParameter(name) || GetBool(name) != value) m_changedAt[name] = m_clock;
    m_params[name] = value;
}

bool Animator::GetBool(const std::string& name) const {
    auto it = m_params.find(name);
    if (it == m_params.end()) return false;
    if (auto* b = std::get_if<bool>(&it->second)) return *b;
    return std::get<float>(it->second) != 0.0f;
}

float Animator::GetFloat(const std::string& name) const {
    auto it = m_params.find(name);
    if (it == m_params.end()) return 0.0f;
    if (auto* f = std::get_if<float>(&it->second)) return *f;
    return std::get<bool>(it->second) ? 1.0f : 0.0f;
}

void Animator::SetFloat(const std::string& name, float value, float dampTime, float deltaTime) {
    // Written as a negated test so that NaN also lands here. With a positive dampTime, a deltaTime
    // of 0 leaves the parameter as it is.
    if (!(dampTime > 0.0f) || !(deltaTime > 0.0f)) {
        if (!(dampTime > 0.0f)) SetFloat(name, value);
        return;
    }
    // A critically damped spring (the usual "smooth damp"): never overshoots, eases in and out.
    const float current = GetFloat(name);
    float& speed = m_speeds[name];
    const float omega = 2.0f / dampTime;
    const float x = omega * deltaTime;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - value;
    const float temp = (speed + omega * change) * deltaTime;
    speed = (speed - omega * temp) * decay;
    // From rest at 0 towards 1, with dampTime 0.2 and deltaTime 0.1: omega is 10, x is 1, decay
    // about 0.368 and temp -1, so next is about 0.26 and speed about 3.7.
    float next = value + (change + temp) * decay;
    if ((value - current > 0.0f) == (next > value)) {  // went past the target: stop on it
        next = value;
        speed = 0.0f;
    }
    m_params[name] = std::isfinite(next) ? next : value;
}

double Animator::SecondsSinceChange(const std::string& name) const {
    auto it = m_changedAt.find(name);
    // A flag that SetBool never stamped counts as unchanged for the animator's whole clock.
    return it == m_changedAt.end() ? m_clock : m_clock - it->second;
}

void Animator::Bind(BindingRegistry& r) {
    // The animator parameters the game's scene data uses, readable and writable by name.
    auto& animator = r.Type<Animator>();
    animator.Custom("enabled", EnabledField());
    for (const char* param : {"FadeIn", "Run", "Animate"}) {
        FieldBinding b;
        const std::string name = param;
        b.get = [name](Component& c) -> Value { return static_cast<Animator&>(c).GetBool(name); };
        b.set = [name](Component& c, const Value& v) {
            bool on = false;
            if (!binding_detail::FromValue(v, on)) return false;
            static_cast<Animator&>(c).SetBool(name, on);
            return true;
        };
        animator.Custom(name, std::move(b));
    }
    for (const char* param : {"Forward", "Strafe"})
        animator.Getter<Animator>(param,
                                  [name = std::string(param)](Animator& a) { return a.GetFloat(name); });
}

}  // namespace engine
