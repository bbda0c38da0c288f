#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/net/UrlOpener.h"

namespace engine {

/// A screen mode, printed as the engine prints it ("1280 x 720 @ 60Hz").
struct Resolution {
    int width = 1920;
    int height = 1080;
    int refreshRate = 60;
    std::string ToString() const;
};

/// The kind of device the game runs on, as the store links need it.
enum class RuntimePlatform { Android, IPhone, Desktop };

/// "android", "iphone" or "desktop" for a platform, and back (nullopt for anything else).
std::string_view PlatformName(RuntimePlatform platform);
std::optional<RuntimePlatform> ParsePlatformName(std::string_view name);

/// What the device reports and the few things the game asks of it: screen, memory, identity,
/// opening addresses. Settings of a headless run come from the command line or the test.
class Platform {
public:
    /// System memory in megabytes (a setting in headless runs; 4096 by default).
    int systemMemorySize = 4096;
    /// The application's own identifier, as the app stores know it (a build setting, HAULROAD_APP_ID).
    std::string applicationIdentifier = DefaultApplicationIdentifier();
    /// The device kind. The desktop build stands in for the phone the game is made for, so it reports
    /// Android unless told otherwise.
    RuntimePlatform runtimePlatform = RuntimePlatform::Android;

    static std::string DefaultApplicationIdentifier();

    const Resolution& currentResolution() const { return m_resolution; }
    bool fullScreen() const { return m_fullScreen; }
    void SetResolution(int width, int height, bool fullScreen);

    UrlOpener& urls() { return m_urls; }

private:
    Resolution m_resolution;
    bool m_fullScreen = true;
    UrlOpener m_urls;
};

}  // namespace engine
