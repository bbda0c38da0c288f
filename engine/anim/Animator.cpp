#include "engine/anim/Animator.h"

#include "engine/bindings/Bindings.h"
#include "engine/time/Time.h"

namespace engine {

void Animator::SetBool(const std::string& name, bool value) {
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

double Animator::SecondsSinceChange(const std::string& name) const {
    auto it = m_changedAt.find(name);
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
