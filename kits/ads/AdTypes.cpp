/*
 * Translates ad formats to their log names and back through one table, whose order must follow the
 * enum's values, and sizes the adaptive banner.
 */
#include "kits/ads/AdTypes.h"

#include <algorithm>

namespace kits {

namespace {
constexpr std::array<std::string_view, kAdFormatCount> kNames{"banner", "mrec", "interstitial", "rewarded",
                                                              "appopen"};
}  // namespace

std::string_view AdFormatName(AdFormat format) {
    return kNames[static_cast<size_t>(format)];
}

bool ParseAdFormat(std::string_view name, AdFormat& out) {
    for (size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == name) {
            out = static_cast<AdFormat>(i);
            return true;
        }
    return false;
}

AdSize AdSize::AnchoredAdaptive(int width) {
    const int w = std::max(width, 1);
    // Whole-number division, then the clamp: 320 wide gives 53 tall, 200 gives 33 and so 50, 728
    // gives 121 and so 90.
    return {Kind::AnchoredAdaptive, w, std::clamp(w / 6, 50, 90)};
}

}  // namespace kits
