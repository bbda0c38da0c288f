#pragma once

namespace game {

/// The ad requests of the start-up scenes. The advertising controller is not part of this build, so
/// each request is skipped here: this is the one place that decides whether an ad controller exists,
/// and the place to forward to it once it does.
class OptionalAds {
public:
    /// True when an advertising controller is live.
    static bool Available() { return false; }
    static void ShowBanner() {}
    static void ShowMREC() {}
};

}  // namespace game
