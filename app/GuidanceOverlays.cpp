/*
 * Turns the state of the loaded scenes into plain lists of ribbons, beacons, arrows and particles
 * that a renderer can draw. One pass over the components finds the loading places, then lookups by
 * type name lead to the active truck, which yields the route, the checkpoint beacon and the dust
 * and also serves as the centre of the rain. Nothing is remembered about a particle between
 * frames: its place, size and opacity are worked out from its index and the time passed in. The
 * output object is meant to be handed back each frame, so its lists are emptied or refilled rather
 * than rebuilt.
 */
#include "app/GuidanceOverlays.h"

#include <cmath>

#include "app/GuidePalette.h"
#include "engine/core/Engine.h"
#include "game/cargo/DirectionalArrow.h"
#include "game/cargo/pickCows.h"
#include "game/gameplay/GameMngr.h"
#include "kits/nav/PathLine.h"
#include "kits/vehicle/VehicleController.h"
#include "kits/vehicle/VehicleSceneManager.h"

namespace app {

namespace {

/// A repeatable scatter in 0..1 for particle `i`, so a still picture is always the same.
float Hash(int i, int salt) {
    // The large factor leaves only the fast-changing digits of the sine, so neighbouring indices
    // land far apart. A different `salt` gives the same particle another unrelated value.
    const float x = std::sin(static_cast<float>(i) * 12.9898f + static_cast<float>(salt) * 78.233f) * 43758.547f;
    // Subtracting the floor keeps negative values in range too: -0.3 becomes 0.7.
    return x - std::floor(x);
}

/// Whether `cow` is on its way to the truck: shown, with its model (the first child's first child)
/// not yet hidden by its arrival.
bool OnTheWay(const engine::GameObject* cow) {
    if (cow == nullptr || !cow->activeInHierarchy()) return false;
    const engine::GameObject* model = cow->GetChild(0);
    const engine::GameObject* look = model != nullptr ? model->GetChild(0) : nullptr;
    // A cow without a model or without a child under it still counts as on its way, since nothing
    // there can have been hidden.
    return look == nullptr || look->activeInHierarchy();
}

}  // namespace

engine::RenderOverlays GatherGuidance(engine::Engine& engine, float time) {
    engine::RenderOverlays out;
    GatherGuidance(engine, time, out);
    return out;
}

void GatherGuidance(engine::Engine& engine, float time, engine::RenderOverlays& out) {
    // The ribbons are left out of this clearing because each owns a list of points; they are
    // counted in `ribbons` instead and refilled in place.
    out.beacons.clear();
    out.arrows.clear();
    out.particles.clear();
    size_t ribbons = 0;
    out.time = time;
    // The cow level's loading place at the parked truck's ramp, while a cow is walked there.
    engine.ForEachComponent([&out](engine::Component& c) {
        const auto* loader = dynamic_cast<const game::pickCows*>(&c);
        if (loader == nullptr || !loader->gameObject().activeInHierarchy()) return;
        bool walking = false;
        for (const auto& cow : loader->playerCows) walking = walking || OnTheWay(cow.Get());
        if (!walking) return;
        engine::RenderBeacon beacon;
        beacon.center = loader->gameObject().position();
        beacon.radius = 1.7f;
        beacon.height = 12.0f;
        beacon.color = glm::vec4(glm::vec3(GuidePalette::kTarget), GuidePalette::kBeaconAlpha);
        out.beacons.push_back(beacon);
    });
    auto* manager = dynamic_cast<kits::VehicleSceneManager*>(engine.FindComponentByType("VehicleSceneManager"));
    const kits::VehicleController* vehicle = manager != nullptr ? manager->activePlayerVehicle.Get() : nullptr;
    if (vehicle != nullptr && vehicle->gameObject().activeInHierarchy()) {
        const engine::GameObject& truck = vehicle->gameObject();
        if (const auto* line = truck.GetComponentInChildren<kits::PathLine>();
            line != nullptr && line->enabled() && line->destination.Get() != nullptr && line->points().size() >= 2) {
            // The ribbon of the last frame is refilled, its points' storage kept.
            if (out.ribbons.size() <= ribbons) out.ribbons.emplace_back();
            engine::RenderRibbon& ribbon = out.ribbons[ribbons++];
            ribbon.points.assign(line->points().begin(), line->points().end());
            ribbon.width = 2.2f;
            ribbon.color = glm::vec4(glm::vec3(GuidePalette::kRoute), GuidePalette::kRibbonAlpha);
            engine::RenderBeacon beacon;
            beacon.center = line->destination.Get()->position();
            // The beacon is put at height 0, whatever height the destination object has.
            beacon.center.y = 0;
            beacon.radius = 5.0f;
            beacon.height = 40.0f;
            beacon.color = glm::vec4(glm::vec3(GuidePalette::kTarget), GuidePalette::kBeaconAlpha);
            out.beacons.push_back(beacon);
        }
        // Dust kicked up behind the rear wheels, more the faster the truck goes.
        const float speed = std::abs(vehicle->speed);
        // The absolute speed lets reversing raise dust as well.
        if (speed > 3.0f) {
            const glm::quat rot = truck.rotation();
            const glm::vec3 back = rot * glm::vec3(0, 0, -1), side = rot * glm::vec3(1, 0, 0);
            // A speed of 10 gives 6 puffs; the cap of 24 is reached at 40.
            const int puffs = std::min(24, static_cast<int>(speed * 0.6f));
            for (int i = 0; i < puffs; ++i) {
                // Each puff starts at its own phase and runs from 0 to 1 in about 0.77 seconds,
                // then begins again.
                const float age = std::fmod(Hash(i, 1) + time * 1.3f, 1.0f);
                engine::RenderParticle p;
                // From age 0 to 1 a puff drifts from 3.2 to 7.2 behind the truck's origin and
                // rises from 0.3 to 1.5 above it. Even and odd indices take opposite sides, and
                // the sideways scatter grows with age.
                p.position = truck.position() + back * (3.2f + age * 4.0f) +
                             side * ((i % 2 == 0 ? -1.1f : 1.1f) + (Hash(i, 2) - 0.5f) * age * 2.0f) +
                             glm::vec3(0, 0.3f + age * 1.2f, 0);
                p.size = 0.8f + age * 2.2f;
                // The opacity reaches 0 at age 1, so the jump back to the wheels is not seen.
                p.color = {0.62f, 0.55f, 0.45f, 0.35f * (1.0f - age)};
                out.particles.push_back(p);
            }
        }
    }
    const game::DirectionalArrow* arrow = game::DirectionalArrow::instance.Get();
    if (arrow != nullptr && arrow->targetObject.Get() != nullptr && arrow->targetObject.Get()->activeInHierarchy()) {
        engine::RenderArrow a;
        a.position = arrow->gameObject().position() + glm::vec3(0, 1.3f, 0);
        a.direction = arrow->gameObject().rotation() * glm::vec3(0, 0, 1);
        a.length = 3.4f;
        a.color = GuidePalette::kTarget;
        out.arrows.push_back(a);
    }
    // Rain round the camera's surroundings while the level's rain is on.
    auto* gm = dynamic_cast<game::GameMngr*>(engine.FindComponentByType("GameMngr"));
    const engine::GameObject* rain = gm != nullptr ? gm->rain.Get() : nullptr;
    // The truck only gives the rain its centre here and may be inactive, so the rain goes on while
    // the truck is hidden.
    if (rain != nullptr && rain->activeInHierarchy() && vehicle != nullptr) {
        const glm::vec3 c = vehicle->gameObject().position();
        for (int i = 0; i < 400; ++i) {
            const float fall = std::fmod(Hash(i, 3) + time * 1.6f, 1.0f);
            engine::RenderParticle p;
            // Drops fall from 18 to 0 above the truck's position along world axes, spread from -30
            // to 30 in x and from -18 to 42 in z.
            p.position = c + glm::vec3((Hash(i, 4) - 0.5f) * 60.0f, 18.0f * (1.0f - fall), (Hash(i, 5) - 0.3f) * 60.0f);
            p.size = 0.12f;
            p.color = {0.75f, 0.82f, 0.95f, 0.55f};
            out.particles.push_back(p);
        }
    }
    // Drops ribbons left from an earlier frame that were not refilled in this one.
    out.ribbons.resize(ribbons);
}

}  // namespace app
