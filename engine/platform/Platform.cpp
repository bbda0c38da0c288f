#include "engine/platform/Platform.h"

#include <fmt/format.h>

namespace engine {

std::string Resolution::ToString() const {
    return fmt::format("{} x {} @ {}Hz", width, height, refreshRate);
}

void Platform::SetResolution(int width, int height, bool fullScreen) {
    m_resolution.width = width;
    m_resolution.height = height;
    m_fullScreen = fullScreen;
}

}  // namespace engine
