#include "engine/platform/Platform.h"

#include <fmt/format.h>

#ifndef HAULROAD_APP_ID
#define HAULROAD_APP_ID "com.haulroad.cargotruck"
#endif

namespace engine {

std::string Platform::DefaultApplicationIdentifier() {
    return HAULROAD_APP_ID;
}

std::string_view PlatformName(RuntimePlatform platform) {
    switch (platform) {
        case RuntimePlatform::Android:
            return "android";
        case RuntimePlatform::IPhone:
            return "iphone";
        case RuntimePlatform::Desktop:
            return "desktop";
    }
    return "desktop";
}

std::optional<RuntimePlatform> ParsePlatformName(std::string_view name) {
    for (auto p : {RuntimePlatform::Android, RuntimePlatform::IPhone, RuntimePlatform::Desktop})
        if (PlatformName(p) == name) return p;
    return std::nullopt;
}

std::string Resolution::ToString() const {
    return fmt::format("{} x {} @ {}Hz", width, height, refreshRate);
}

void Platform::SetResolution(int width, int height, bool fullScreen) {
    m_resolution.width = width;
    m_resolution.height = height;
    m_fullScreen = fullScreen;
}

}  // namespace engine
