#pragma once

#include <string_view>

namespace engine {

/// The kinds of device the game tells apart (store links, permissions, ads).
enum class DevicePlatform { Android, IPhone, Other };

/// The device a browser's user-agent text names: Android phones and tablets, iPhones and iPads
/// (iPads that announce themselves as a Mac are told by their touch points, `maxTouchPoints` > 1),
/// anything else Other. Pure; any thread.
DevicePlatform PlatformFromUserAgent(std::string_view userAgent, int maxTouchPoints = 0);

/// "Android", "iPhone" or "Other".
const char* DevicePlatformName(DevicePlatform platform);

}  // namespace engine
