/*
 * Turns a tier into drawing settings or a name, and reads one back from a name or saved number;
 * both switches leave High to the final return.
 */
#include "engine/render/RenderQuality.h"

namespace engine {

RenderQuality RenderQuality::Of(QualityTier tier) {
    switch (tier) {
        case QualityTier::Medium:
            return {512, false, 900.0f, 0.85f};
        case QualityTier::Low:
            return {0, true, 500.0f, 0.7f};
        case QualityTier::High:
            break;
    }
    return {1024, false, 1400.0f, 1.0f};
}

std::string_view QualityTierName(QualityTier tier) {
    switch (tier) {
        case QualityTier::Medium:
            return "medium";
        case QualityTier::Low:
            return "low";
        case QualityTier::High:
            break;
    }
    return "high";
}

std::optional<QualityTier> QualityTierFromName(std::string_view name) {
    // Tries values 0 to 2, so tiers must stay contiguous; matching is case-sensitive, so "High"
    // finds none.
    for (int i = 0; i < kQualityTierCount; ++i)
        if (name == QualityTierName(static_cast<QualityTier>(i))) return static_cast<QualityTier>(i);
    return std::nullopt;
}

QualityTier QualityTierFromSaved(int value) {
    // The range is checked before the cast: 2 gives Low, 3 or -1 gives High.
    return value >= 0 && value < kQualityTierCount ? static_cast<QualityTier>(value) : QualityTier::High;
}

}  // namespace engine
