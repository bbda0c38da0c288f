#include "kits/vehicle/ChaseCamera.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "engine/bindings/Bindings.h"
#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"
#include "kits/vehicle/VehicleController.h"
#include "kits/vehicle/VehicleSceneManager.h"

namespace kits {

namespace {

/// The point over the truck the camera's way out starts from: above the cab, clear of the body.
constexpr float kPivotHeight = 3.0f;
/// How far ahead of the truck the camera looks, and how high.
constexpr float kLookAhead = 6.0f;
constexpr float kLookHeight = 1.5f;
/// How quickly (per second) the camera swings round after the truck's heading.
constexpr float kSwing = 5.0f;

}  // namespace

void ChaseCamera::Bind(engine::BindingRegistry& r) {
    r.Type<ChaseCamera>()
        .Field("back", &ChaseCamera::back)
        .Field("up", &ChaseCamera::up)
        .Field("radius", &ChaseCamera::radius)
        .Field("reach", &ChaseCamera::reach)
        .Op("Snap", &ChaseCamera::Snap);
}

void ChaseCamera::LateUpdate() {
    Place(true);
}

void ChaseCamera::Snap() {
    Place(false);
}

void ChaseCamera::Place(bool ease) {
    // Looked up once: a search of every component each frame would cost more than the cast.
    if (m_manager.Get() == nullptr)
        if (auto* found = dynamic_cast<VehicleSceneManager*>(engine().FindComponentByType(VehicleSceneManager::kTypeName)))
            m_manager = *found;
    const VehicleSceneManager* manager = m_manager.Get();
    const VehicleController* vehicle = manager != nullptr ? manager->activePlayerVehicle.Get() : nullptr;
    if (vehicle == nullptr || !vehicle->gameObject().activeInHierarchy()) {
        placed = false;
        return;
    }
    const engine::Pose pose = vehicle->gameObject().pose();
    glm::vec3 forward = pose.rotation * glm::vec3(0, 0, 1);
    forward.y = 0;
    forward = glm::length(forward) > 0.01f ? glm::normalize(forward) : glm::vec3(0, 0, 1);
    const glm::vec3 pivot = pose.position + glm::vec3(0, kPivotHeight, 0);
    const float dt = static_cast<float>(engine().time().deltaTime());
    // Behind the truck as it heads, swinging round after it in a bend rather than with it.
    const glm::vec3 behind = -forward * back + glm::vec3(0, up, 0);
    const glm::vec3 ahead = forward * kLookAhead + glm::vec3(0, kLookHeight, 0);
    if (!ease || !placed) {
        m_behind = behind;
        m_ahead = ahead;
    } else {
        const float k = 1.0f - std::exp(-dt * kSwing);
        m_behind += (behind - m_behind) * k;
        m_ahead += (ahead - m_ahead) * k;
    }
    const glm::vec3 wanted = pose.position + m_behind;
    // How far out the way is clear: in front of the first fixed shape the sphere meets.
    float clear = 1.0f;
    if (engine::PhysicsWorld* physics = engine::PhysicsWorld::Of(engine()))
        if (const auto hit = physics->SweepSphere(pivot, wanted, radius)) clear = std::clamp(hit->fraction, 0.0f, 1.0f);
    if (!ease || !placed || clear <= reach)
        reach = clear;  // in at once: never a frame inside a wall
    else
        reach += (clear - reach) * (1.0f - std::exp(-dt * 3.0f / std::max(easeOut, 0.01f)));
    position = pivot + (wanted - pivot) * reach;
    target = pose.position + m_ahead;
    placed = true;
    gameObject().SetPosition(position);
}

}  // namespace kits
