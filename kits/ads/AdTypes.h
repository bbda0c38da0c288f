#pragma once

#include <array>
#include <string>
#include <string_view>

namespace kits {

/// The five ad formats of the simulated ad network.
enum class AdFormat { Banner = 0, MediumRectangle = 1, Interstitial = 2, Rewarded = 3, AppOpen = 4 };
inline constexpr size_t kAdFormatCount = 5;
/// Scenario and log names of the formats: banner, mrec, interstitial, rewarded, appopen.
std::string_view AdFormatName(AdFormat format);
/// The format named so; false for an unknown name.
bool ParseAdFormat(std::string_view name, AdFormat& out);

/// Where a banner view is anchored on screen.
enum class AdPosition { Top = 0, Bottom = 1, TopLeft = 2, TopRight = 3, BottomLeft = 4, BottomRight = 5, Center = 6 };

/// The sizes a banner view can take, in screen points.
struct AdSize {
    enum class Kind { Banner, AnchoredAdaptive, MediumRectangle };
    Kind kind = Kind::Banner;
    int width = 320;
    int height = 50;

    static AdSize Banner() { return {Kind::Banner, 320, 50}; }
    static AdSize MediumRectangle() { return {Kind::MediumRectangle, 300, 250}; }
    /// The anchored adaptive banner at `width`: about a sixth of the width tall, 50..90 points in
    /// landscape and portrait alike.
    static AdSize AnchoredAdaptive(int width);
};

/// The screen orientation an app-open ad is requested for.
enum class ScreenOrientation { Portrait = 0, Landscape = 1 };

/// Why a load failed, with the codes a mobile ads SDK reports.
struct LoadError {
    enum class Code { InternalError = 0, InvalidRequest = 1, NetworkError = 2, NoFill = 3 };
    Code code = Code::NoFill;
    std::string message;
};

/// An adapter's state in the initialisation report.
enum class AdapterState { NotReady = 0, Ready = 1 };

/// One mediation adapter of the initialisation report; `latency` is how long it takes to report.
struct AdapterStatus {
    std::string name;
    AdapterState state = AdapterState::Ready;
    double latency = 0.2;
};

/// The application's state as the SDK reports it.
enum class AppState { Foreground, Background };

/// The reward of a rewarded ad.
struct AdReward {
    std::string type = "coins";
    double amount = 1;
};

}  // namespace kits
