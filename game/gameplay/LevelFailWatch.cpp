/*
 * Fails the level when the truck falls, leaves the map or stays tipped over too long. Each physics
 * step tests these in that order, and the first to hold goes through Fail, which latches until
 * Rearm clears it.
 */
#include "game/gameplay/LevelFailWatch.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <string>

#include "engine/bindings/Bindings.h"
#include "engine/core/Engine.h"
#include "game/gameplay/GameMngr.h"

namespace game {

void LevelFailWatch::Bind(engine::BindingRegistry& r) {
    using W = LevelFailWatch;
    r.Type<LevelFailWatch>()
        .Field("maxTiltDegrees", &W::maxTiltDegrees)
        .Field("overturnSeconds", &W::overturnSeconds)
        .Field("lowestHeight", &W::lowestHeight)
        .Getter<W>("overturnedFor", [](W& w) { return w.overturnedFor(); })
        .Getter<W>("failed", [](W& w) { return w.failed(); })
        .Op("Rearm", &W::Rearm);
}

void LevelFailWatch::FixedUpdate() {
    if (m_failed) return;
    GameMngr* gm = GameMngr::instance.Get();
    // Returning here leaves the overturned count as it stands, whereas a missing or hidden truck
    // clears it.
    if (gm == nullptr || (gm->completePanel && gm->completePanel->activeInHierarchy()) || !gm->canFail)
        return;
    engine::GameObject* truck = gm->playerClone.Get();
    if (truck == nullptr || !truck->activeInHierarchy()) {
        m_overturnedFor = 0;
        return;
    }
    const glm::vec3 p = truck->position();
    if (p.y < lowestHeight) return Fail("fell below the ground");
    // The map corners are 2D, so their y holds the world's z.
    if (p.x < mapMin.x || p.x > mapMax.x || p.z < mapMin.y || p.z > mapMax.y) return Fail("left the map");
    const glm::vec3 up = truck->rotation() * glm::vec3(0, 1, 0);
    // up.y is the cosine of the tilt: 1 upright, 0 on its side (90 degrees). The clamp keeps a
    // value rounded past 1 from turning acos into NaN.
    const float tilt = glm::degrees(std::acos(std::clamp(up.y, -1.0f, 1.0f)));
    if (tilt > maxTiltDegrees) {
        m_overturnedFor += time().fixedDeltaTime();
        // A hair under the limit still counts: the steps add up in binary fractions.
        if (m_overturnedFor >= overturnSeconds - 1e-6) Fail("lay overturned");
    } else {
        m_overturnedFor = 0;
    }
}

void LevelFailWatch::Fail(const char* why) {
    m_failed = true;
    log().Log(std::string("the truck ") + why + "; the level is failed");
    if (GameMngr* gm = GameMngr::instance.Get()) gm->LevelFail();
}

}  // namespace game
