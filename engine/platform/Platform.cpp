/*
 * Holds the build's fallback identifier, the printed form of a screen mode, the parsing of
 * platform names and the change of resolution.
 */
#include "engine/platform/Platform.h"

#include <fmt/format.h>

#ifndef HAULROAD_APP_ID
#define HAULROAD_APP_ID "com.haulroad.cargotruck"
#endif

namespace engine {

std::string Platform::DefaultApplicationIdentifier() {
    return HAULROAD_APP_ID;
}

std::string Resolution::ToString() const {
    return fmt::format("{} x {} @ {}Hz", width, height, refreshRate);
}

// Matching is exact and case-sensitive; on false `out` keeps its value. The comma expression
// assigns first, then returns true.
bool ParseRuntimePlatform(std::string_view name, RuntimePlatform& out) {
    if (name == "android") return out = RuntimePlatform::Android, true;
    if (name == "iphone") return out = RuntimePlatform::IPhonePlayer, true;
    if (name == "other") return out = RuntimePlatform::Other, true;
    return false;
}

// The refresh rate stays as it was.
void Platform::SetResolution(int width, int height, bool fullScreen) {
    m_resolution.width = width;
    m_resolution.height = height;
    m_fullScreen = fullScreen;
}

}  // namespace engine
