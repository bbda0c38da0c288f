#pragma once

#include <map>
#include <string>
#include <variant>

#include "engine/core/Component.h"
#include "engine/time/Time.h"

namespace engine {

/// An animation controller's named parameters (flags, numbers, triggers). The window build plays the
/// clips the parameters select; logic and tests read the parameters.
class Animator : public Component {
public:
    static constexpr std::string_view kTypeName = "Animator";
    std::string_view TypeName() const override { return kTypeName; }
    /// Registers the fields and operations that scene data and scenarios reach by name.
    static void Bind(BindingRegistry& registry);

    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;
    void SetFloat(const std::string& name, float value) { m_params[name] = value; }
    /// Moves a number parameter towards `value` over `deltaTime`, as a critically damped spring that
    /// would take about `dampTime` seconds to get there (a dampTime of 0 sets it at once).
    void SetFloat(const std::string& name, float value, float dampTime, float deltaTime);
    float GetFloat(const std::string& name) const;
    void SetTrigger(const std::string& name) { m_params[name] = true; }
    bool HasParameter(const std::string& name) const { return m_params.count(name) > 0; }
    /// Seconds since a flag parameter last changed; drives fades and simple clips.
    double SecondsSinceChange(const std::string& name) const;

    void Update() override { m_clock += time().deltaTime(); }

private:
    std::map<std::string, std::variant<bool, float>> m_params;
    std::map<std::string, double> m_changedAt;
    std::map<std::string, float> m_speeds;  // damped parameters' rates of change
    double m_clock = 0;
};

}  // namespace engine
