#pragma once

#include <optional>
#include <string_view>

namespace engine {

/// How much the world's drawing costs, from the full look down to what a weak phone can hold at
/// 30 frames a second. The numbers are what the saved state keeps: never renumber them.
enum class QualityTier { High = 0, Medium = 1, Low = 2 };

inline constexpr int kQualityTierCount = 3;

/// What a tier draws: the sun's shadow map (its side in texels; 0 for none), round soft shadows
/// under the vehicles instead (where there is no shadow map), how far the world is drawn before the
/// fog closes it (metres), and the share of the screen's resolution the picture is drawn at where
/// the window can draw fewer pixels (the browser). Plain values; any thread.
struct RenderQuality {
    int shadowMapSize = 1024;
    bool blobShadows = false;
    float drawDistance = 1400.0f;
    float renderScale = 1.0f;

    /// The look of `tier`: High the full one (1024² shadows, 1400 m, full resolution), Medium 512²
    /// shadows to 900 m at 0.85, Low blob shadows to 500 m at 0.7.
    static RenderQuality Of(QualityTier tier);
};

/// "high", "medium", "low".
std::string_view QualityTierName(QualityTier tier);
/// The tier named `name` (as QualityTierName gives it); none for any other text.
std::optional<QualityTier> QualityTierFromName(std::string_view name);
/// The tier a saved number stands for; High for a number that is none of them (a damaged or foreign
/// value draws the full look rather than failing).
QualityTier QualityTierFromSaved(int value);

}  // namespace engine
