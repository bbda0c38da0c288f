#pragma once

#include <map>
#include <string>
#include <string_view>

#include "engine/core/EngineSystem.h"

namespace engine {

class Engine;

/// The pointer and axis input of one engine, by axis name ("Mouse X", "Mouse Y"). The window build
/// writes each frame's pointer movement here; headless runs have no pointer, so every axis reads 0
/// until a test or a scenario sets it. A set axis keeps its value until it is set again or Reset.
/// Main thread only; owned by its engine as a frame-loop service.
class Input : public EngineSystem {
public:
    /// The input service of `engine`, added on first use.
    static Input& Of(Engine& engine);

    /// The axis value; 0 for an axis nobody has set.
    float GetAxis(std::string_view name) const;
    void SetAxis(const std::string& name, float value) { m_axes[name] = value; }
    /// Every axis back to 0.
    void Reset() { m_axes.clear(); }

private:
    std::map<std::string, float, std::less<>> m_axes;
};

}  // namespace engine
