#include "game/scenes/CowYard.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <string>

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/BoxRenderer.h"
#include "engine/render/Camera.h"
#include "engine/render/ModelRenderer.h"
#include "game/cargo/AnimalAnimationController.h"
#include "game/cargo/CameraLookAt.h"
#include "game/cargo/CharacterLocomotion.h"
#include "game/cargo/CowController.h"
#include "game/cargo/PlayerOnEnable.h"
#include "game/cargo/StickPath.h"
#include "game/cargo/moveObstacle.h"
#include "game/cargo/pickCows.h"
#include "game/core/Tags.h"
#include "game/gameplay/GameMngr.h"
#include "game/scenes/SceneKit.h"
#include "game/scenes/TruckTemplates.h"
#include "kits/input/Joystick.h"
#include "kits/vehicle/VehicleBody.h"

namespace game::scenes {

namespace {

using engine::GameObject;

constexpr glm::vec3 kMarker{0.3f, 0.95f, 0.4f};
/// The fence model's length (along its x) and height, metres.
constexpr float kFenceLength = 10.0f;
constexpr float kFenceHeight = 1.5f;
/// The barn model's length (along its x).
constexpr float kBarnLength = 12.0f;
/// Half the width of a roadside animal's model across its body, the distance from its middle to the
/// foot it tips over on.
constexpr float kAnimalHalfWidth = 0.4f;

engine::BoxRenderer& Look(GameObject& g, glm::vec3 size, glm::vec3 center, glm::vec3 color, float alpha = 1) {
    auto& look = g.AddComponent<engine::BoxRenderer>();
    look.size = size;
    look.center = center;
    look.color = color;
    look.alpha = alpha;
    return look;
}

/// Draws `g` as the model `name` of assets/models.
engine::ModelRenderer& Looks(GameObject& g, std::string name) {
    auto& look = g.AddComponent<engine::ModelRenderer>();
    look.model = std::move(name);
    return look;
}

/// Marks `g` as shown by the models of its children: its colliders are not drawn as boxes.
void ShownByChildren(GameObject& g) {
    Looks(g, {});
}

/// A child of `solid` drawn as `model` at `at` (the solid's space), turned `yaw` and scaled by `scale`,
/// that shows the solid in place of its collider's box.
GameObject& Dressing(GameObject& solid, std::string name, const char* model, glm::vec3 at, float yaw,
                     glm::vec3 scale) {
    if (solid.GetComponent<engine::ModelRenderer>() == nullptr) ShownByChildren(solid);
    GameObject& g = Point(solid, std::move(name), at.x, at.y, at.z, yaw);
    g.transform().localScale = scale;
    Looks(g, model);
    return g;
}

/// A static obstacle standing on the ground.
GameObject& Solid(GameObject& parent, std::string name, glm::vec3 at, glm::vec3 size, float yaw = 0) {
    GameObject& g = Point(parent, std::move(name), at.x, at.y, at.z, yaw);
    auto& box = g.AddComponent<engine::BoxCollider>();
    box.size = size;
    box.center = {0, size.y / 2, 0};
    return g;
}

/// A straight fence along x or z (its longer side), drawn as fence models of about 10 m end to end.
void Fence(GameObject& parent, std::string name, glm::vec3 at, glm::vec3 size) {
    GameObject& fence = Solid(parent, std::move(name), at, size);
    const bool alongZ = size.z > size.x;
    const float length = alongZ ? size.z : size.x;
    const int count = std::max(1, static_cast<int>(std::lround(length / kFenceLength)));
    const float piece = length / static_cast<float>(count);
    const glm::vec3 scale{piece / kFenceLength, size.y / kFenceHeight, 1};
    for (int i = 0; i < count; ++i) {
        const float along = -length / 2 + piece * (static_cast<float>(i) + 0.5f);
        Dressing(fence, "Panel" + std::to_string(i), "fence",
                 alongZ ? glm::vec3{0, 0, along} : glm::vec3{along, 0, 0}, alongZ ? 90.0f : 0.0f, scale);
    }
}

/// A cow's looks: the cow model (child 0, hidden when it walks into the truck).
void CowModel(GameObject& model) {
    Looks(Child(model, "Cow"), "cow");
}

/// A cow the player steers: a rigid body pushed by its CowController, tagged for the loading trigger.
GameObject& PlayerCow(GameObject& yard, const std::string& name, const std::string& tag, glm::vec3 at,
                      float yaw, kits::Joystick& stick, bool shown) {
    GameObject& cow = Point(yard, name, at.x, at.y, at.z, yaw);
    cow.SetTag(tag);
    // Heavy enough that the farmer and the props do not shove it; a drag of 15 with the instant push of
    // 1 m/s a step settles at a brisk 3 m/s walk and stops it in about a fifth of a second once the
    // stick is let go; frozen rotation keeps the box-shaped animal on its feet when it brushes a fence.
    auto& body = cow.AddComponent<engine::Rigidbody>();
    body.mass = 450.0f;
    body.drag = 15.0f;
    body.angularDrag = 0.5f;
    body.freezeRotation = true;
    auto& hull = cow.AddComponent<engine::BoxCollider>();
    hull.size = {0.9f, 1.3f, 2.0f};
    hull.center = {0, 0.65f, 0};
    auto& controller = cow.AddComponent<CowController>();
    controller.JoyStick = stick;
    controller._animator = cow.AddComponent<engine::Animator>();
    ShownByChildren(cow);
    CowModel(Child(cow, "Model"));
    cow.SetActive(shown);
    return cow;
}

/// One parked truck model with its loading set (child 0): the two cows standing on the bed (0, 1),
/// the ramp (2, never switched), the marker for the first cow (3) and the one for the second (4).
GameObject& ParkedTruck(GameObject& parent, const std::string& name, glm::vec3 at, float yaw,
                        const TruckLook& look) {
    GameObject& truck = Point(parent, name, at.x, at.y, at.z, yaw);
    auto& body = truck.AddComponent<kits::VehicleBody>();
    body.model = look.model;
    body.paint = look.paint;
    GameObject& set = Child(truck, "LoadingSet");
    // The cows stand on the load bed's floor, 1.4 m up.
    GameObject& first = Child(set, "FirstCowInTruck", false);
    first.transform().localPosition = {0, 1.4f, -0.9f};
    CowModel(first);
    GameObject& second = Child(set, "SecondCowInTruck", false);
    second.transform().localPosition = {0, 1.4f, -3.0f};
    CowModel(second);
    GameObject& ramp = Child(set, "Ramp");
    ramp.transform().localPosition = {0, 0.6f, -5.2f};
    ramp.transform().localRotation = engine::EulerDegrees(-28.0f, 0, 0);
    Look(ramp, {1.8f, 0.12f, 2.6f}, {0, 0, 0}, {0.5f, 0.36f, 0.2f});
    Look(Child(set, "FirstCowMarker"), {2.2f, 0.1f, 2.2f}, {0, 0.05f, -7.0f}, kMarker, 0.6f);
    Look(Child(set, "SecondCowMarker", false), {2.2f, 0.1f, 2.2f}, {0, 0.05f, -7.0f}, kMarker, 0.6f);
    truck.SetActive(false);
    return truck;
}

/// A sheep or goat by the road whose trigger reaches onto the lane: touched by the truck it tips over
/// onto its side, away from the road. `towardsRoad` is +1 when the road runs along +z of the animal, -1
/// when along -z; the model (child 0, `model` of assets/models) grazes turned `facing` degrees, side-on
/// to the road, and the trigger is not drawn.
void RoadsideAnimal(GameObject& parent, const std::string& name, glm::vec3 at, float towardsRoad,
                    glm::vec3 trigger, const char* model, float facing) {
    GameObject& animal = Point(parent, name, at.x, at.y, at.z);
    auto& volume = animal.AddComponent<engine::BoxCollider>();
    volume.isTrigger = true;
    volume.size = trigger;
    volume.center = {0, trigger.y / 2, towardsRoad * (trigger.z / 2 - 1.0f)};
    auto& player = animal.AddComponent<engine::Animation>();
    player.clips.push_back({"Graze", 2.0f, nullptr});
    const glm::quat grazing = engine::EulerDegrees(0, facing, 0);
    // It tips about its foot on the side away from the road, gathering speed as it falls.
    const glm::vec3 foot{0, 0, -towardsRoad * kAnimalHalfWidth};
    player.clips.push_back({"Death", 0.8f, [grazing, foot, towardsRoad](GameObject& g, float t) {
                                GameObject* body = g.GetChild(0);
                                if (body == nullptr) return;
                                const glm::quat tip = glm::angleAxis(
                                    glm::radians(-towardsRoad * 90.0f * t * t), glm::vec3(1, 0, 0));
                                body->transform().localRotation = tip * grazing;
                                body->transform().localPosition = foot - tip * foot;
                            }});
    player.clip = "Graze";
    animal.AddComponent<AnimalAnimationController>().deathAnim = "Death";
    ShownByChildren(animal);
    GameObject& body = Child(animal, "Model");
    body.transform().localRotation = grazing;
    Looks(body, model);
}

}  // namespace

void BuildCowYard(GameObject& level, GameMngr& gm, glm::vec3 spawn, float spawnYaw) {
    GameObject& yard = Child(level, "Farmyard");
    kits::Joystick* stick = nullptr;
    if (GameObject* canvas = gm.CanvesJoystick.Get())
        if (GameObject* holder = canvas->FindChild("Joystick"))
            stick = holder->GetComponent<kits::Joystick>();
    if (stick == nullptr) stick = &Child(yard, "SpareJoystick").AddComponent<kits::Joystick>();

    // Every garage truck's parked model, one shown by the selector.
    GameObject& models = Child(yard, "ParkedTrucks");
    auto& selector = models.AddComponent<PlayerOnEnable>();
    const std::vector<TruckLook> looks = TruckLooks();
    const char* names[] = {"ParkedHauler", "ParkedRidgeback", "ParkedTitan", "ParkedLonghorn"};
    for (size_t i = 0; i < gm.playerVehicles.size(); ++i)
        selector.Trucks.emplace_back(
            ParkedTruck(models, i < std::size(names) ? names[i] : "ParkedTruck" + std::to_string(i), spawn,
                        spawnYaw, i < looks.size() ? looks[i] : TruckLook{"", {0.93f, 0.45f, 0.08f}}));

    // The cows, the first in the yard, the second waiting out of sight in the barn until it is its turn.
    const glm::quat facing = engine::EulerDegrees(0, spawnYaw, 0);
    const glm::vec3 tail = spawn + facing * glm::vec3(0, 0, -7.0f);
    GameObject& cow1 = PlayerCow(yard, "Cow1", std::string(tags::kCowInTruck1), spawn + glm::vec3(-12, 0, 18),
                                 160, *stick, true);
    GameObject& cow2 = PlayerCow(yard, "Cow2", std::string(tags::kCowInTruck2), spawn + glm::vec3(-16, 0, 24),
                                 150, *stick, false);

    // The loading views: each a close camera by the truck's tail that, while it shows, is the main
    // camera and keeps looking at the cow standing in the truck. They come before the yard's camera, so
    // they take over while shown and hand back to it, unturned, when hidden.
    GameObject& spot1 = Point(yard, "FirstCowSpot", 0, 0, 0);
    spot1.transform().localPosition = spawn + facing * glm::vec3(0, 1.5f, -0.9f);
    GameObject& spot2 = Point(yard, "SecondCowSpot", 0, 0, 0);
    spot2.transform().localPosition = spawn + facing * glm::vec3(0, 1.5f, -3.0f);
    auto view = [&](const std::string& name, GameObject& spot, glm::vec3 at) -> GameObject& {
        GameObject& g = Point(yard, name, at.x, at.y, at.z);
        g.SetTag(std::string(tags::kMainCamera));
        g.AddComponent<engine::Camera>().fieldOfView = 50.0f;
        g.AddComponent<CameraLookAt>().lookAtPos = spot;
        g.SetActive(false);
        return g;
    };
    GameObject& view1 = view("FirstCowView", spot1, spawn + facing * glm::vec3(-6.0f, 4.5f, -6.0f));
    GameObject& view2 = view("SecondCowView", spot2, spawn + facing * glm::vec3(-6.0f, 4.5f, -8.0f));
    // The yard's camera: on the road's far side, looking north over the truck into the yard.
    GameObject& camera = Point(yard, "FarmCamera", spawn.x - 6, 10, spawn.z - 9);
    camera.SetTag(std::string(tags::kMainCamera));
    camera.transform().localRotation = engine::EulerDegrees(30.0f, 0, 0);
    camera.AddComponent<engine::Camera>().fieldOfView = 55.0f;

    // The loading trigger at the parked truck's tail, on the marker; the window build shows it as a
    // beacon while a cow walks there, not as its box.
    GameObject& loading = Point(yard, "CowLoadingTrigger", tail.x, 0, tail.z, spawnYaw);
    ShownByChildren(loading);
    auto& volume = loading.AddComponent<engine::BoxCollider>();
    volume.isTrigger = true;
    volume.size = {2.6f, 2.0f, 2.6f};
    volume.center = {0, 1.0f, 0};
    auto& loader = loading.AddComponent<pickCows>();
    loader.playerCows = {cow1, cow2};
    loader.VClook = {view1, view2};

    // The farm: barn, fences, hay, and the rest of the herd in its pen.
    const glm::vec3 o = spawn;
    // The barn's doors face the yard; the bales are three-bale stacks cut down to the colliders.
    Dressing(Solid(yard, "Barn", o + glm::vec3(-26, 0, 40), {14, 7, 9}), "BarnModel", "barn", {}, 180,
             {14 / kBarnLength, 1, 1});
    Fence(yard, "NorthFence", o + glm::vec3(-8, 0, 47), {52, 1.3f, 0.3f});
    Fence(yard, "WestFence", o + glm::vec3(-34, 0, 27), {0.3f, 1.3f, 40});
    Dressing(Solid(yard, "HayBale", o + glm::vec3(-30, 0, 12), {2, 1.5f, 2}), "Bales", "hay_bales", {}, 20,
             glm::vec3(0.75f));
    Dressing(Solid(yard, "HayBale2", o + glm::vec3(-28, 0, 9), {2, 1.5f, 2}), "Bales", "hay_bales", {}, 250,
             glm::vec3(0.75f));
    Fence(yard, "PenFence", o + glm::vec3(6, 0, 30), {0.3f, 1.2f, 12});
    for (int i = 0; i < 3; ++i)
        Looks(Point(yard, "HerdCow" + std::to_string(i), o.x + 10 + 3.0f * i, 0, o.z + 26 + 2.5f * i,
                    40.0f * i),
              "cow");
    // Trees beyond the fences, drawn only: nothing walks there.
    GameObject& trees = Child(yard, "Trees");
    const struct {
        glm::vec3 at;
        const char* model;
    } kTrees[] = {{{-38, 0, 52}, "tree_round"}, {{-14, 0, 55}, "tree_pine"}, {{4, 0, 53}, "tree_round"},
                  {{-41, 0, 18}, "tree_pine"},  {{26, 0, 55}, "tree_pine"},  {{-6, 0, 60}, "tree_pine"}};
    for (size_t i = 0; i < std::size(kTrees); ++i)
        Looks(Point(trees, "Tree" + std::to_string(i), o.x + kTrees[i].at.x, 0, o.z + kTrees[i].at.z,
                    47.0f * static_cast<float>(i)),
              kTrees[i].model);

    // A windmill whose sails turn, and a turnstile gate into the pen that keeps turning.
    // The sails are an object of their own in front of the tower's cap, stood up to face the yard.
    Looks(Solid(yard, "WindmillTower", o + glm::vec3(18, 0, 42), {3, 12, 3}), "windmill");
    GameObject& sails = Point(yard, "WindmillSails", o.x + 18, 11, o.z + 40.3f);
    sails.transform().localRotation = engine::EulerDegrees(90, 0, 0);
    sails.AddComponent<moveObstacle>().speed = 45.0f;
    Looks(sails, "windmill_sails");
    GameObject& turnstile = Point(yard, "TurnstileGate", o.x + 6, 0, o.z + 20);
    turnstile.AddComponent<moveObstacle>().speed = 30.0f;
    Looks(turnstile, "turnstile");
    for (int arm = 0; arm < 2; ++arm) {
        GameObject& bar = Child(turnstile, "Arm" + std::to_string(arm));
        bar.transform().localRotation = engine::EulerDegrees(0, 90.0f * arm, 0);
        auto& box = bar.AddComponent<engine::BoxCollider>();
        box.size = {4.0f, 1.0f, 0.2f};
        box.center = {0, 0.8f, 0};
        Looks(bar, "turnstile_arm");
    }

    // The farmer makes his round by the barn on a scripted stick.
    GameObject& farmer = Point(yard, "Farmer", o.x - 20, 0, o.z + 32);
    auto& mover = farmer.AddComponent<engine::CharacterController>();
    auto& walk = farmer.AddComponent<CharacterLocomotion>();
    walk.characterController = mover;
    walk.walkSpeed = 1.4f;
    walk.animator = farmer.AddComponent<engine::Animator>();
    auto& hand = Child(farmer, "FarmersStick").AddComponent<kits::Joystick>();
    hand.screenControl = false;
    walk.moveJoystick = hand;
    auto& round = farmer.AddComponent<StickPath>();
    round.stick = hand;
    round.locomotion = walk;
    round.waypoints = {o + glm::vec3(-20, 0, 32), o + glm::vec3(-12, 0, 34), o + glm::vec3(-10, 0, 30),
                       o + glm::vec3(-22, 0, 29)};
    Looks(farmer, "farmer");

    // Sheep and a goat grazing by the road east of the farm; their triggers reach onto the lane.
    GameObject& roadside = Child(level, "RoadsideAnimals");
    RoadsideAnimal(roadside, "Sheep0", {o.x + 40, 0, o.z + 3.0f}, -1, {3, 2, 7}, "sheep", -90);
    RoadsideAnimal(roadside, "Sheep1", {o.x + 75, 0, o.z - 3.0f}, 1, {3, 2, 7}, "sheep", 90);
    RoadsideAnimal(roadside, "Goat", {o.x + 100, 0, o.z + 3.0f}, -1, {3, 2, 7}, "goat", -90);
}

}  // namespace game::scenes
