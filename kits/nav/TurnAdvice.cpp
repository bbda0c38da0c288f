#include "kits/nav/TurnAdvice.h"

#include <cmath>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>
#include <glm/vec2.hpp>

#include "kits/nav/RoadGraph.h"

namespace kits {

namespace {

/// How far along the route its first heading is read: past the step onto the road.
constexpr float kHeadingReach = 12.0f;
/// A route that starts off more than this many degrees from the truck's heading runs behind it.
constexpr float kBehindDegrees = 110.0f;
/// A junction closer than this is the one the truck is on.
constexpr float kOnJunction = 3.0f;
/// A turn of less than this many degrees at a junction is straight on.
constexpr float kStraightDegrees = 25.0f;

glm::vec2 Flat(const glm::vec3& v) {
    return {v.x, v.z};
}

/// The angle from heading `a` to heading `b` in degrees, positive to the right (yaw turns +z
/// towards +x).
float TurnDegrees(glm::vec2 a, glm::vec2 b) {
    const float cross = b.x * a.y - b.y * a.x;  // b's share along a's right, (a.y, -a.x)
    return glm::degrees(std::atan2(cross, glm::dot(a, b)));
}

}  // namespace

TurnAdvice TurnAdvice::For(const std::vector<glm::vec3>& route, const glm::vec3& forward, const RoadGraph* roads) {
    TurnAdvice advice;
    if (route.size() < 2) return advice;
    // Where the route heads first: towards its point some way along.
    float along = 0.0f;
    glm::vec2 first{0.0f};
    for (size_t i = 1; i < route.size(); ++i) {
        along += glm::distance(Flat(route[i - 1]), Flat(route[i]));
        first = Flat(route[i]) - Flat(route[0]);
        if (along >= kHeadingReach) break;
    }
    const glm::vec2 heading = Flat(forward);
    if (glm::dot(first, first) > 1e-6f && glm::dot(heading, heading) > 1e-6f &&
        std::fabs(TurnDegrees(glm::normalize(heading), glm::normalize(first))) > kBehindDegrees) {
        advice.kind = Kind::TurnRound;
        return advice;
    }
    // The first junction ahead: not one the truck stands on.
    along = 0.0f;
    for (size_t i = 1; i + 1 < route.size(); ++i) {
        along += glm::distance(Flat(route[i - 1]), Flat(route[i]));
        if (along < kOnJunction || roads == nullptr || roads->RoadsMeetingAt(route[i]) < 3) continue;
        const glm::vec2 in = Flat(route[i]) - Flat(route[i - 1]);
        const glm::vec2 out = Flat(route[i + 1]) - Flat(route[i]);
        if (glm::dot(in, in) < 1e-6f || glm::dot(out, out) < 1e-6f) continue;
        const float turn = TurnDegrees(glm::normalize(in), glm::normalize(out));
        advice.kind = std::fabs(turn) < kStraightDegrees ? Kind::Straight : turn > 0 ? Kind::Right : Kind::Left;
        advice.metres = along;
        return advice;
    }
    advice.kind = Kind::Arrive;
    advice.metres = 0.0f;
    for (size_t i = 1; i < route.size(); ++i) advice.metres += glm::distance(Flat(route[i - 1]), Flat(route[i]));
    return advice;
}

const char* TurnAdvice::Words() const {
    switch (kind) {
        case Kind::Left:
            return "Turn left";
        case Kind::Right:
            return "Turn right";
        case Kind::Straight:
            return "Straight on";
        case Kind::TurnRound:
            return "Turn round";
        case Kind::Arrive:
            return "Destination";
        case Kind::None:
            break;
    }
    return "";
}

}  // namespace kits
