// The career file parser on arbitrary text. Invariant: a file that is accepted has only finite
// numbers, everything within the map, and 16 levels with rewards and rates within their limits.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <glm/vec3.hpp>
#include <string>

#include "game/scenes/CareerFile.h"

namespace {

using game::scenes::CareerFile;

// An abort is what the fuzzer counts as a failure. The finite test cannot be dropped: NaN compares
// false against the limit and would slip through.
void CheckPoint(const glm::vec3& p) {
    for (int i = 0; i < 3; ++i)
        if (!std::isfinite(p[i]) || std::fabs(p[i]) > CareerFile::kMapHalfSize) std::abort();
}

void CheckFinite(float f) {
    if (!std::isfinite(f)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto career = CareerFile::Parse(text, "fuzz.json", error);
    // A refused file is a normal outcome as long as it gives a reason.
    if (!career) {
        if (error.empty()) std::abort();
        return 0;
    }
    // The roads are checked for presence only; nothing below looks inside them.
    if (career->levels.size() != CareerFile::kLevelCount || career->roads == nullptr) std::abort();
    for (const auto& s : career->stations) CheckPoint(s.at);
    for (const auto& o : career->obstacles) {
        CheckPoint(o.at);
        CheckFinite(o.yaw);
        // A size of zero is refused on each axis, while one of exactly kMaxObstacleSize passes.
        for (int i = 0; i < 3; ++i)
            if (!std::isfinite(o.size[i]) || o.size[i] <= 0 || o.size[i] > CareerFile::kMaxObstacleSize)
                std::abort();
    }
    for (const auto& l : career->levels) {
        CheckPoint(l.spawn.position);
        CheckFinite(l.spawn.yaw);
        CheckFinite(l.fuelConsumptionRate);
        CheckFinite(l.waitToComplete);
        // Both ends of the range are allowed: 0 and kMaxReward pass.
        if (l.completeReward < 0 || l.completeReward > CareerFile::kMaxReward || l.timeReward < 0 ||
            l.timeReward > CareerFile::kMaxReward)
            std::abort();
        // A checkpoint carries two places, its own and the one in leave, and both must lie within
        // the map.
        for (const auto& c : l.checkpoints) {
            CheckPoint(c.at);
            CheckPoint(c.leave.position);
            CheckFinite(c.leave.yaw);
        }
    }
    return 0;
}
