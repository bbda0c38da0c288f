#include "kits/vehicle/VehicleDrawables.h"

#include <glm/geometric.hpp>

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/ModelRenderer.h"
#include "kits/traffic/TrafficCar.h"
#include "kits/vehicle/ChaseCamera.h"
#include "kits/vehicle/VehicleBody.h"
#include "kits/vehicle/VehicleController.h"
#include "kits/vehicle/VehicleSceneManager.h"

namespace kits {

namespace {

constexpr glm::vec4 kPlayerPaint{0.93f, 0.45f, 0.08f, 1.0f};
constexpr glm::vec4 kOtherPaint{0.25f, 0.45f, 0.8f, 1.0f};
constexpr glm::vec4 kBedColor{0.35f, 0.33f, 0.32f, 1.0f};
constexpr glm::vec4 kDeck{0.46f, 0.33f, 0.2f, 1.0f};
constexpr glm::vec4 kTailLight{0.9f, 0.08f, 0.05f, 1.0f};
constexpr glm::vec4 kReversingLamp{1.0f, 0.98f, 0.9f, 1.0f};
constexpr glm::vec4 kGlass{0.15f, 0.22f, 0.3f, 1.0f};
constexpr glm::vec4 kTyre{0.08f, 0.08f, 0.08f, 1.0f};
constexpr glm::vec4 kAsphalt{0.22f, 0.22f, 0.24f, 1.0f};
constexpr glm::vec4 kCarPaints[] = {{0.85f, 0.12f, 0.12f, 1.0f},
                                    {0.95f, 0.85f, 0.2f, 1.0f},
                                    {0.2f, 0.6f, 0.3f, 1.0f},
                                    {0.9f, 0.9f, 0.92f, 1.0f}};
constexpr float kRoadWidth = 9.0f;

/// A box in the vehicle's local frame (origin on the ground under its middle, +z forward).
void Part(engine::RenderScene& scene, const engine::Pose& pose, glm::vec3 center, glm::vec3 size,
          glm::vec4 color, bool lamp = false) {
    scene.boxes.push_back({pose.position + pose.rotation * center, pose.rotation, size, color, lamp});
}

/// The white lamps lit at the back while a truck backs up, beside its tail lights.
void ReversingLamps(engine::RenderScene& scene, const engine::Pose& pose, glm::vec3 hull, glm::vec3 hullCenter) {
    const float bottom = hullCenter.y - hull.y * 0.5f;
    const float back = hullCenter.z - hull.z * 0.5f;
    for (float side : {-1.0f, 1.0f})
        Part(scene, pose, {hullCenter.x + side * hull.x * 0.24f, bottom + hull.y * 0.2f, back - 0.05f},
             {0.34f, 0.2f, 0.08f}, kReversingLamp, true);
}

bool Reversing(const VehicleController* vehicle) {
    return vehicle != nullptr && vehicle->currentGear() < 0;
}

void AddTruck(engine::RenderScene& scene, const engine::GameObject& g, bool player, bool reversing) {
    const engine::Pose pose = g.pose();
    // The hull collider, when there is one, gives the truck's outline; the body, its paint.
    const VehicleBody* body = g.GetComponent<VehicleBody>();
    glm::vec3 hull = body != nullptr ? body->hullSize * g.lossyScale() : glm::vec3(2.5f, 2.3f, 8.0f);
    glm::vec3 hullCenter = body != nullptr ? body->hullCenter * g.lossyScale() : glm::vec3(0.0f, 1.65f, 0.0f);
    if (const auto* box = g.GetComponent<engine::BoxCollider>(); box != nullptr && !box->isTrigger) {
        hull = box->size * g.lossyScale();
        hullCenter = box->center * g.lossyScale();
    }
    const float bottom = hullCenter.y - hull.y * 0.5f;
    const float front = hullCenter.z + hull.z * 0.5f;
    const float back = hullCenter.z - hull.z * 0.5f;
    const float cabLength = hull.z * 0.3f;
    const glm::vec4 paint = body != nullptr ? glm::vec4(body->paint, 1.0f)
                            : player        ? kPlayerPaint
                                            : kOtherPaint;
    // Chassis along the whole length, low.
    Part(scene, pose, {hullCenter.x, bottom + hull.y * 0.18f, hullCenter.z},
         {hull.x * 0.9f, hull.y * 0.2f, hull.z}, kBedColor);
    // Cab at the front, full height, with a windscreen band.
    const float cabZ = front - cabLength * 0.5f;
    Part(scene, pose, {hullCenter.x, bottom + hull.y * 0.6f, cabZ}, {hull.x, hull.y * 0.8f, cabLength},
         paint);
    Part(scene, pose, {hullCenter.x, bottom + hull.y * 0.78f, front - 0.02f},
         {hull.x * 0.85f, hull.y * 0.25f, 0.1f}, kGlass);
    // Cargo bed behind the cab: a wooden deck with painted side boards and a tailboard.
    const float bedLength = hull.z - cabLength - 0.3f;
    const float bedZ = back + bedLength * 0.5f;
    const float deckY = bottom + hull.y * 0.33f;
    Part(scene, pose, {hullCenter.x, deckY, bedZ}, {hull.x, hull.y * 0.1f, bedLength}, kDeck);
    const glm::vec4 boards{glm::vec3(paint) * 0.8f, 1.0f};
    for (float side : {-1.0f, 1.0f})
        Part(scene, pose, {hullCenter.x + side * hull.x * 0.47f, deckY + 0.3f, bedZ},
             {hull.x * 0.06f, 0.5f, bedLength}, boards);
    Part(scene, pose, {hullCenter.x, deckY + 0.3f, back + 0.08f}, {hull.x, 0.5f, 0.16f}, boards);
    // Tail lights under the tailboard, so the truck reads from behind.
    for (float side : {-1.0f, 1.0f})
        Part(scene, pose, {hullCenter.x + side * hull.x * 0.38f, deckY - 0.25f, back - 0.02f},
             {0.4f, 0.18f, 0.06f}, kTailLight, true);
    if (reversing) ReversingLamps(scene, pose, hull, hullCenter);
    // Wheels: three axles.
    const float r = std::max(0.35f, bottom + 0.05f);
    for (float z : {front - cabLength * 0.5f, back + bedLength * 0.45f, back + bedLength * 0.15f})
        for (float side : {-1.0f, 1.0f})
            Part(scene, pose, {hullCenter.x + side * hull.x * 0.45f, r, z}, {0.45f, 2 * r, 2 * r}, kTyre);
}

/// A truck with a model of its own: the model at the object's pose in its body's paint, its wheels
/// as the physics wheels stand (a parked model keeps them straight).
void AddTruckModel(engine::RenderScene& scene, const engine::GameObject& g, const VehicleBody& body,
                   const VehicleController* vehicle) {
    const engine::Pose pose = g.pose();
    engine::RenderModel m;
    m.model = body.model;
    m.position = pose.position;
    m.rotation = pose.rotation;
    m.scale = g.lossyScale();
    m.paint = body.paint;
    if (vehicle != nullptr) {
        for (size_t i = 0; i < vehicle->wheels.size(); ++i) {
            const VehicleController::WheelPose wheel = vehicle->wheelPose(i);
            m.wheels.push_back({vehicle->wheels[i].position, wheel.steer, wheel.spin});
        }
    }
    scene.models.push_back(std::move(m));
    if (Reversing(vehicle)) ReversingLamps(scene, pose, body.hullSize * g.lossyScale(), body.hullCenter * g.lossyScale());
}

void AddRoads(engine::RenderScene& scene, const TrafficCar& car) {
    const auto& w = car.waypoints;
    for (size_t i = 0; i < w.size() && w.size() >= 2; ++i) {
        const glm::vec3 a = w[i];
        const glm::vec3 b = w[(i + 1) % w.size()];
        const glm::vec3 d = b - a;
        const float length = glm::length(glm::vec2(d.x, d.z));
        if (length < 0.01f) continue;
        const float yaw = std::atan2(d.x, d.z);
        // Each strip runs past its corners by half a road width so the loop has square corners.
        scene.boxes.push_back({glm::vec3((a.x + b.x) * 0.5f, scene.groundHeight + 0.02f, (a.z + b.z) * 0.5f),
                               glm::angleAxis(yaw, glm::vec3(0, 1, 0)),
                               {kRoadWidth, 0.04f, length + kRoadWidth},
                               kAsphalt});
    }
}

}  // namespace

void VehicleDrawables::Contribute(engine::Engine& engine, engine::RenderScene& scene) {
    // Look the manager up without creating it: drawing must not change the scene.
    const auto* manager =
        dynamic_cast<VehicleSceneManager*>(engine.FindComponentByType("VehicleSceneManager"));
    const VehicleController* player = manager != nullptr ? manager->activePlayerVehicle.Get() : nullptr;

    size_t carIndex = 0;
    for (engine::Component* c : engine.AllComponents()) {
        if (auto* vehicle = dynamic_cast<VehicleController*>(c)) {
            if (!vehicle->gameObject().activeInHierarchy()) continue;
            const auto* body = vehicle->GetComponent<VehicleBody>();
            if (body != nullptr && !body->model.empty())
                AddTruckModel(scene, vehicle->gameObject(), *body, vehicle);
            else
                AddTruck(scene, vehicle->gameObject(), vehicle == player, Reversing(vehicle));
            scene.claimed.push_back(&vehicle->gameObject());
        } else if (auto* body = dynamic_cast<VehicleBody*>(c)) {
            // A parked model; a body on a driven vehicle is drawn with the vehicle above.
            if (!body->gameObject().activeInHierarchy() || body->GetComponent<VehicleController>() != nullptr)
                continue;
            if (!body->model.empty())
                AddTruckModel(scene, body->gameObject(), *body, nullptr);
            else
                AddTruck(scene, body->gameObject(), false, false);
            scene.claimed.push_back(&body->gameObject());
        } else if (auto* car = dynamic_cast<TrafficCar*>(c)) {
            AddRoads(scene, *car);
            if (!car->gameObject().activeInHierarchy()) continue;
            // A car with a model of its own is drawn by it.
            if (car->GetComponent<engine::ModelRenderer>() != nullptr) continue;
            const engine::Pose pose = car->gameObject().pose();
            const glm::vec4 paint = kCarPaints[carIndex++ % std::size(kCarPaints)];
            Part(scene, pose, {0, 0.55f, 0}, {1.9f, 0.8f, 4.2f}, paint);
            Part(scene, pose, {0, 1.2f, -0.2f}, {1.7f, 0.6f, 2.2f}, kGlass);
            scene.claimed.push_back(&car->gameObject());
        }
    }

    const auto* chase = dynamic_cast<const ChaseCamera*>(engine.FindComponentByType(ChaseCamera::kTypeName));
    if (chase != nullptr && chase->placed && chase->isActiveAndEnabled()) {
        scene.camera.position = chase->position;
        scene.camera.target = chase->target;
        scene.camera.fieldOfView = 60.0f;
        scene.cameraPlaced = true;
        scene.cameraEased = true;
    } else if (player != nullptr && player->gameObject().activeInHierarchy()) {
        const engine::Pose pose = player->gameObject().pose();
        glm::vec3 forward = pose.rotation * glm::vec3(0, 0, 1);
        forward.y = 0;
        forward = glm::length(forward) > 0.01f ? glm::normalize(forward) : glm::vec3(0, 0, 1);
        scene.camera.position = pose.position - forward * 16.0f + glm::vec3(0, 7.0f, 0);
        scene.camera.target = pose.position + forward * 6.0f + glm::vec3(0, 1.5f, 0);
        scene.camera.fieldOfView = 60.0f;
        scene.cameraPlaced = true;
    }
}

}  // namespace kits
