#include "kits/input/DrivingLayout.h"

#include <algorithm>

namespace kits {

namespace {

// Sizes in reference-canvas units at full size.
constexpr float kMargin = 28.0f;
constexpr float kGap = 18.0f;
constexpr float kPedalWidth = 128.0f;
constexpr float kGasHeight = 196.0f;
constexpr float kBrakeHeight = 150.0f;
constexpr float kArrowSize = 150.0f;
constexpr float kWheelSize = 290.0f;
constexpr float kRecenterSize = 104.0f;
constexpr float kGaugeGap = 0.25f;   // gauge's distance from the recenter button, in its widths
constexpr float kGaugeWidth = 1.6f;  // and the gauge's length
constexpr float kDial = 140.0f;
constexpr float kMap = 220.0f;
constexpr float kSignHeight = 110.0f;  // the turn sign at full size; three times as wide at the least
constexpr float kGearShare = 0.42f;   // the gear sign's side, in brake pedal widths
/// The truck's half-width on screen, as a share of the canvas's height (landscape) or width
/// (portrait), with a finger's breadth to spare: the follow camera keeps it in the middle.
constexpr float kTruckHalfLandscape = 0.13f;
constexpr float kTruckHalfPortrait = 0.15f;
/// How high the read-outs may reach, as a share of the canvas's height from the bottom: under the
/// truck's rear in landscape, under the control rows upright.
constexpr float kTruckRearLandscape = 0.25f;
constexpr float kTruckRearPortrait = 0.34f;

}  // namespace

bool DrivingLayout::Shown(TouchControl control, MobileController mode) {
    switch (control) {
        case TouchControl::Gas:
        case TouchControl::Brake:
            return true;
        case TouchControl::Left:
        case TouchControl::Right:
            return mode == MobileController::TouchScreen;
        case TouchControl::Wheel:
            return mode == MobileController::SteeringWheel;
        case TouchControl::Recenter:
            return mode == MobileController::Gyro;
    }
    return false;
}

DrivingLayout DrivingLayout::For(glm::vec2 canvas, MobileController mode) {
    DrivingLayout d;
    const bool portrait = canvas.y > canvas.x;
    const float left = kMargin, right = canvas.x - kMargin, bottom = kMargin;
    const float steerWidth = mode == MobileController::SteeringWheel ? kWheelSize
                             : mode == MobileController::Gyro ? kRecenterSize * (1 + kGaugeGap + kGaugeWidth)
                                                              : 2 * kArrowSize + kGap;
    const float steerHeight = mode == MobileController::SteeringWheel ? kWheelSize
                              : mode == MobileController::Gyro        ? kRecenterSize
                                                                      : kArrowSize;
    // What the bottom row needs at full size, and the share of it that fits the width; a short
    // screen also takes the controls down to a share of its height.
    const float needed = steerWidth + kGap * 3 + 2 * kPedalWidth;
    const float kw = std::clamp((right - left) / std::max(needed, 1.0f), 0.0f, 1.0f);
    const float ks = portrait ? kw : std::min(kw, kMaxShare * canvas.y / steerHeight);
    const float kp = portrait ? kw : std::min(kw, kMaxShare * canvas.y / kGasHeight);
    auto size = [](float units, float k) { return std::max(units * k, std::min(units, kMinSize)); };
    const float gap = kGap * std::min(ks, kp);

    const float gasW = size(kPedalWidth, kp), gasH = size(kGasHeight, kp);
    d.controls[static_cast<size_t>(TouchControl::Gas)] = {right - gasW, bottom, gasW, gasH};
    const float brakeW = size(kPedalWidth, kp), brakeH = size(kBrakeHeight, kp);
    const float brakeX = right - gasW - gap - brakeW;
    d.controls[static_cast<size_t>(TouchControl::Brake)] = {brakeX, bottom, brakeW, brakeH};
    // The steering gets what the pedals leave, down to the smallest target.
    const float room = std::max(0.0f, brakeX - gap - left);
    const float arrow = std::max(std::min(size(kArrowSize, ks), (room - gap) * 0.5f), kMinSize);
    d.controls[static_cast<size_t>(TouchControl::Left)] = {left, bottom, arrow, arrow};
    d.controls[static_cast<size_t>(TouchControl::Right)] = {left + arrow + gap, bottom, arrow, arrow};
    const float wheel = std::max(std::min(size(kWheelSize, ks), room), kMinSize);
    d.controls[static_cast<size_t>(TouchControl::Wheel)] = {left, bottom, wheel, wheel};
    const float recenter = size(kRecenterSize, ks);
    d.controls[static_cast<size_t>(TouchControl::Recenter)] = {left, bottom, recenter, recenter};
    const float gaugeX = left + recenter * (1 + kGaugeGap);
    d.tiltGauge = {gaugeX, bottom, std::max(0.0f, std::min(recenter * kGaugeWidth, brakeX - gap - gaugeX)), recenter};

    float steerRight = left, steerTop = bottom;
    for (size_t i = 0; i < d.controls.size(); ++i) {
        const auto c = static_cast<TouchControl>(i);
        if (c == TouchControl::Gas || c == TouchControl::Brake || !Shown(c, mode)) continue;
        steerRight = std::max(steerRight, d.controls[i].x + d.controls[i].w);
        steerTop = std::max(steerTop, d.controls[i].y + d.controls[i].h);
    }
    if (mode == MobileController::Gyro) steerRight = std::max(steerRight, d.tiltGauge.x + d.tiltGauge.w);
    const float pedalsTop = bottom + std::max(gasH, brakeH);
    const float mid = canvas.x * 0.5f;

    // The gear over the brake pedal (upright over the dial); the turn sign over the steering.
    const float gear = std::max(kMinSize, brakeW * kGearShare);
    d.gear = {brakeX + (brakeW - gear) * 0.5f, bottom + brakeH + gap, gear, gear};
    const float sign = size(kSignHeight, ks);
    d.turnSign = {left, steerTop + gap, std::max(steerRight - left, 3 * sign), sign};

    if (portrait) {
        // Beside the truck, above the bottom row: the map over the steering, the dial over the pedals.
        const float truck = kTruckHalfPortrait * canvas.x;
        const float below = kTruckRearPortrait * canvas.y;
        const float side = std::max(0.0f, std::min(mid - truck - gap - left, kDial));
        // Square at the least, taller where the room under the rows allows.
        d.speedometer = {right - side, pedalsTop + gap, side, side};
        d.gear = {right - side + (side - gear) * 0.5f, d.speedometer.y + side + gap, gear, gear};
        // Upright the signs are read-outs (the turn over the steering under the map, the gear over
        // the dial) and make way with them.
        d.turnSignYields = true;
        const float signH = size(kSignHeight * 0.6f, ks);
        d.turnSign = {left, steerTop + gap, std::min(std::max(steerRight - left, 3 * signH), brakeX - gap - left), signH};
        const float mapY = d.turnSign.y + signH + gap;
        d.minimap = {left, mapY, side, std::max(side, std::min(side * 1.6f, below - mapY))};
        return d;
    }
    // Landscape: the dial low under the truck, the map on the roomier side beside it.
    const float truck = kTruckHalfLandscape * canvas.y;
    const float dial = std::max(0.0f, std::min({kDial, kTruckRearLandscape * canvas.y - bottom * 0.5f,
                                                2 * truck, brakeX - steerRight - 2 * gap}));
    d.speedometer = {mid - dial * 0.5f, bottom * 0.5f, dial, dial};
    const float leftRoom = mid - truck - gap - (steerRight + gap);
    const float rightRoom = brakeX - gap - (mid + truck + gap);
    // No taller than the controls beside it, so the rows along the top keep their room.
    const float band = std::max(steerTop, pedalsTop) - bottom;
    const float map = std::max(0.0f, std::min({kMap, std::max(leftRoom, rightRoom), band}));
    const float mapX = leftRoom >= rightRoom ? steerRight + gap + (leftRoom - map) * 0.5f
                                             : mid + truck + gap + (rightRoom - map) * 0.5f;
    d.minimap = {mapX, bottom, map, map};
    return d;
}

void DrivingLayout::Controls(MobileController mode, std::vector<engine::UiRect>& out) const {
    for (size_t i = 0; i < controls.size(); ++i)
        if (Shown(static_cast<TouchControl>(i), mode)) out.push_back(controls[i]);
    if (mode == MobileController::Gyro && tiltGauge.w > 0) out.push_back(tiltGauge);
    if (!turnSignYields) {
        out.push_back(gear);
        out.push_back(turnSign);
    }
}

void DrivingLayout::Readouts(std::vector<engine::UiRect>& out) const {
    if (speedometer.w > 0) out.push_back(speedometer);
    if (minimap.w > 0 && minimap.h > 0) out.push_back(minimap);
    if (turnSignYields) {
        out.push_back(gear);
        out.push_back(turnSign);
    }
}

}  // namespace kits
