#include "engine/platform/UserAgent.h"

namespace engine {

DevicePlatform PlatformFromUserAgent(std::string_view ua, int maxTouchPoints) {
    const auto has = [ua](std::string_view word) { return ua.find(word) != std::string_view::npos; };
    // Windows phones of old also said "Android" and "iPhone"; they are neither.
    if (has("Windows Phone")) return DevicePlatform::Other;
    if (has("Android")) return DevicePlatform::Android;
    if (has("iPhone") || has("iPad") || has("iPod")) return DevicePlatform::IPhone;
    // iPadOS asks for desktop pages by default and reads as a Mac, but a Mac has no touch screen.
    if (has("Macintosh") && maxTouchPoints > 1) return DevicePlatform::IPhone;
    return DevicePlatform::Other;
}

const char* DevicePlatformName(DevicePlatform platform) {
    switch (platform) {
        case DevicePlatform::Android:
            return "Android";
        case DevicePlatform::IPhone:
            return "iPhone";
        case DevicePlatform::Other:
            break;
    }
    return "Other";
}

}  // namespace engine
