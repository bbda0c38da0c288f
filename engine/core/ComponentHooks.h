#pragma once

#include <cstdint>
#include <type_traits>

namespace engine {

class Component;

/// Per-frame hooks as bits: the frame loop calls a hook only on components whose type overrides it.
enum ComponentHook : uint8_t {
    kFixedUpdateHook = 1,
    kUpdateHook = 2,
    kLateUpdateHook = 4,
    kAllHooks = kFixedUpdateHook | kUpdateHook | kLateUpdateHook,
};

/// The per-frame hooks that component type T overrides, found at compile time: a type that does not
/// override Update still names Component's own, whose member-pointer type is `void (Component::*)()`.
template <typename T>
constexpr uint8_t HooksOf() {
    using Inherited = void (Component::*)();
    uint8_t hooks = 0;
    if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), Inherited>) hooks |= kFixedUpdateHook;
    if constexpr (!std::is_same_v<decltype(&T::Update), Inherited>) hooks |= kUpdateHook;
    if constexpr (!std::is_same_v<decltype(&T::LateUpdate), Inherited>) hooks |= kLateUpdateHook;
    return hooks;
}

}  // namespace engine
