#include "app/GuidePalette.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

namespace {

// Machado, Oliveira and Fernandes (2009) at full severity, in linear light: how a colour looks to a
// player without working green (deuteranopia) or red (protanopia) cones.
using Matrix = std::array<std::array<double, 3>, 3>;
constexpr Matrix kNormal{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
constexpr Matrix kDeuteranopia{{{0.367322, 0.860646, -0.227968}, {0.280085, 0.672501, 0.047413}, {-0.011820, 0.042940, 0.968881}}};
constexpr Matrix kProtanopia{{{0.152286, 1.052583, -0.204868}, {0.114503, 0.786281, 0.099216}, {-0.003882, -0.048116, 1.051998}}};

using Rgb = std::array<double, 3>;

double Linear(double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }

// The colour seen, in linear light.
Rgb Seen(const glm::vec4& c, const Matrix& m) {
    const Rgb lin{Linear(c.r), Linear(c.g), Linear(c.b)};
    Rgb out{};
    for (int r = 0; r < 3; ++r) out[r] = std::clamp(m[r][0] * lin[0] + m[r][1] * lin[1] + m[r][2] * lin[2], 0.0, 1.0);
    return out;
}

std::array<double, 3> Lab(const Rgb& lin) {
    const double x = (0.4124 * lin[0] + 0.3576 * lin[1] + 0.1805 * lin[2]) / 0.95047;
    const double y = 0.2126 * lin[0] + 0.7152 * lin[1] + 0.0722 * lin[2];
    const double z = (0.0193 * lin[0] + 0.1192 * lin[1] + 0.9505 * lin[2]) / 1.08883;
    auto f = [](double t) { return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116.0; };
    return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

double Apart(const glm::vec4& a, const glm::vec4& b, const Matrix& m) {
    const auto p = Lab(Seen(a, m)), q = Lab(Seen(b, m));
    return std::sqrt((p[0] - q[0]) * (p[0] - q[0]) + (p[1] - q[1]) * (p[1] - q[1]) + (p[2] - q[2]) * (p[2] - q[2]));
}

// What the guidance is seen against, as a driving screenshot shows it.
constexpr glm::vec4 kGrass{0.36f, 0.52f, 0.24f, 1};
constexpr glm::vec4 kRoad{0.40f, 0.40f, 0.42f, 1};
constexpr glm::vec4 kSky{0.58f, 0.76f, 0.94f, 1};
constexpr glm::vec4 kMapGround{0.16f, 0.30f, 0.18f, 1};
constexpr glm::vec4 kMapRoad{0.42f, 0.44f, 0.47f, 1};

// A difference of about 10 is plain side by side; lines and dots need more to be told apart at a glance.
constexpr double kClearly = 18.0;

TEST(GuidePalette, GuidanceStaysApartForCommonColourBlindnesses) {
    using app::GuidePalette;
    struct Pair {
        const char* what;
        glm::vec4 a, b;
    };
    const Pair pairs[] = {
        {"route / target", GuidePalette::kRoute, GuidePalette::kTarget},
        {"route / fuel", GuidePalette::kRoute, GuidePalette::kFuel},
        {"target / fuel", GuidePalette::kTarget, GuidePalette::kFuel},
        {"route / grass", GuidePalette::kRoute, kGrass},
        {"route / road", GuidePalette::kRoute, kRoad},
        {"route / map ground", GuidePalette::kRoute, kMapGround},
        {"route / map road", GuidePalette::kRoute, kMapRoad},
        {"target / grass", GuidePalette::kTarget, kGrass},
        {"target / road", GuidePalette::kTarget, kRoad},
        {"target / sky", GuidePalette::kTarget, kSky},
        {"target / map ground", GuidePalette::kTarget, kMapGround},
        {"target / map road", GuidePalette::kTarget, kMapRoad},
        {"fuel / map ground", GuidePalette::kFuel, kMapGround},
        {"fuel / map road", GuidePalette::kFuel, kMapRoad},
    };
    const std::pair<const char*, Matrix> visions[] = {
        {"normal", kNormal}, {"deuteranopia", kDeuteranopia}, {"protanopia", kProtanopia}};
    for (const auto& [vision, m] : visions)
        for (const Pair& p : pairs) EXPECT_GE(Apart(p.a, p.b, m), kClearly) << p.what << " with " << vision;
}

// The simulation itself: the red that was once the target's is lost on grass to a protanope, which is
// what the test above guards against.
TEST(GuidePalette, SimulationLosesRedOnGreenForProtanopia) {
    const glm::vec4 red{1.0f, 0.3f, 0.2f, 1};
    EXPECT_GT(Apart(red, kGrass, kNormal), 60.0);
    EXPECT_LT(Apart(red, kGrass, kProtanopia), 10.0);
}

}  // namespace
