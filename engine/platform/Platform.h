#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/net/UrlOpener.h"
#include "engine/platform/DeviceClock.h"

namespace engine {

/// A screen mode, printed as the engine prints it ("1280 x 720 @ 60Hz").
struct Resolution {
    int width = 1920;
    int height = 1080;
    int refreshRate = 60;
    std::string ToString() const;
};

/// The kind of device the game runs on, as far as store pages and ads care.
enum class RuntimePlatform { Android, IPhonePlayer, Other };
/// "android", "iphone" or "other" to the platform; false for anything else.
bool ParseRuntimePlatform(std::string_view name, RuntimePlatform& out);

/// What the device reports and the few things the game asks of it: screen, memory, identity,
/// opening addresses. Settings of a headless run come from the command line or the test.
class Platform {
public:
    /// System memory in megabytes (a setting in headless runs; 4096 by default).
    int systemMemorySize = 4096;
    /// The application's own identifier, as the app stores know it (a build setting, HAULROAD_APP_ID).
    std::string applicationIdentifier = DefaultApplicationIdentifier();
    /// The device kind: desktop builds are Other; the command line (--platform) and scenarios set it,
    /// and the browser build detects it.
    RuntimePlatform platform = RuntimePlatform::Other;

    static std::string DefaultApplicationIdentifier();

    const Resolution& currentResolution() const { return m_resolution; }
    bool fullScreen() const { return m_fullScreen; }
    void SetResolution(int width, int height, bool fullScreen);

    UrlOpener& urls() { return m_urls; }
    /// The device's date and time (settable in headless runs).
    DeviceClock& deviceClock() { return m_deviceClock; }
    const DeviceClock& deviceClock() const { return m_deviceClock; }
    /// Address of the network time service this run uses (the build's own, or `--time-server`); empty
    /// when there is none, and the device clock serves.
    std::string timeServerUrl;
    /// Hands a file to the user to keep (the browser's download of `name`); true when offered.
    /// Empty where the game writes such files into its own folder instead.
    std::function<bool(const std::string& name, std::string_view bytes)> offerDownload;
    /// Asks the player for a file to open (the browser's file picker); true when it opened. The
    /// chosen file comes back later, on the main thread, through `filePicked`: its bytes, and
    /// `whole` false (with no bytes) when it was larger than the picker reads. Nothing comes back
    /// when the player cancels. Empty where the game reads such files from its own folder instead.
    std::function<bool()> pickFile;
    /// Where the picked file goes: set by whoever asked before calling `pickFile`; may be empty.
    std::function<void(std::string_view bytes, bool whole)> filePicked;
    /// A short vibration of the device, where it has a motor; true when one was started. Empty in
    /// headless runs.
    std::function<bool(int milliseconds)> vibrate;

private:
    Resolution m_resolution;
    bool m_fullScreen = true;
    UrlOpener m_urls;
    DeviceClock m_deviceClock;
};

}  // namespace engine
