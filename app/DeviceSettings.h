#pragma once

#include <optional>
#include <string>

#include "engine/platform/Platform.h"

namespace engine {
class Engine;
}

namespace app {

/// What the command line may say about the device and the build for one run: `--platform NAME`,
/// `--appid ID`, `--promo-server URL` and `--time-server URL`. Unset parts keep the build's values.
struct DeviceSettings {
    std::optional<engine::RuntimePlatform> platform;
    std::string appId;
    std::optional<std::string> promoServer;
    /// The daily rewards' network time service.
    std::optional<std::string> timeServer;

    /// Applies them to a booted engine, before its first scene loads.
    void ApplyTo(engine::Engine& engine) const;
    /// Reads option `name` with `value` if it is one of the four; false (with `error` set) for a bad
    /// value, nullopt when `name` is none of them.
    std::optional<bool> Parse(const std::string& name, const std::string& value, std::string& error);
};

}  // namespace app
