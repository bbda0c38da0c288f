/*
 * Checks what the scene gatherer makes of game objects: boxes, models, lights, spot lights, sky
 * and a camera. A test passes the fixture a function that builds its objects, gets a render scene
 * back and compares it with numbers worked out by hand. Render settings live on the fixture's
 * engine, so tests write them before gathering, and what survives the scene load is part of what
 * is checked. Several tests index the results in the order the objects were created, so reordering
 * a builder means changing its expectations as well.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/BoxRenderer.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/ModelRenderer.h"
#include "engine/render/SceneGatherer.h"
#include "engine/render/SpotLight.h"
#include "kits/traffic/TrafficCar.h"
#include "kits/vehicle/VehicleBody.h"
#include "kits/vehicle/VehicleController.h"
#include "kits/vehicle/VehicleDrawables.h"
#include "tests/support/TempFolder.h"

namespace {

using engine::GameObject;

/// A scene built by the test, gathered with the vehicle kit's contribution as the window build does.
class SceneGathererTest : public ::testing::Test {
protected:
    // Loads the built scene, runs one frame and only then gathers, so the result shows the objects
    // after a frame's update. The builder is taken by value and moved into the build order; a test
    // that gathers twice passes a named lambda, which is copied for each call. Both calls share
    // the engine and its render settings.
    engine::RenderScene Gather(std::function<void(engine::Scene&)> build) {
        e.SetBuildOrder({{"World", std::move(build)}});
        e.LoadSceneNow("World");
        e.RunFrame();
        engine::SceneGatherer gatherer;
        // The gatherer is new for each call, so the contributor has to be registered each time,
        // before gathering.
        gatherer.AddContributor(kits::VehicleDrawables::Contribute);
        return gatherer.Gather(e);
    }
    // Counts boxes whose centre lies strictly closer than `within` to the point. Size and colour
    // play no part, so a zero means that no box of any kind is centred there.
    static size_t CountNear(const engine::RenderScene& scene, glm::vec3 center, float within = 0.01f) {
        size_t n = 0;
        for (const auto& b : scene.boxes) n += glm::length(b.center - center) < within ? 1 : 0;
        return n;
    }

    // Declared before the engine because members are built in this order and destroyed in reverse:
    // the path exists when the engine is configured, and the folder outlives it.
    testing_support::TempFolder folder;
    engine::Engine e{engine::EngineConfig{folder.path(), true}};
};

TEST_F(SceneGathererTest, CollidersAreDrawnWhereTheyStandTriggersTranslucentHiddenOnesNot) {
    // Set before the scene is loaded; the sky is expected to survive the load, unlike the rain in
    // the models test.
    e.renderSettings().skybox = {"Dusk", {0.1f, 0.1f, 0.3f}, {0.9f, 0.5f, 0.3f}};
    const auto scene = Gather([](engine::Scene& s) {
        GameObject& parent = s.CreateObject("Block");
        parent.transform().localPosition = {10, 0, 0};
        parent.transform().localScale = {2, 1, 1};
        GameObject& house = parent.CreateChild("House");
        house.transform().localPosition = {0, 0, 5};
        auto& wall = house.AddComponent<engine::BoxCollider>();
        wall.center = {1, 2, 0};
        wall.size = {4, 4, 6};
        GameObject& zone = s.CreateObject("Zone");
        auto& trigger = zone.AddComponent<engine::BoxCollider>();
        trigger.isTrigger = true;
        trigger.size = {8, 3, 8};
        GameObject& gone = s.CreateObject("Gone");
        gone.AddComponent<engine::BoxCollider>();
        // Two ways of hiding are covered: here the whole object is inactive, while below the
        // object stays active and just its collider is disabled.
        gone.SetActive(false);
        GameObject& off = s.CreateObject("Off");
        off.AddComponent<engine::BoxCollider>().SetEnabled(false);
    });
    EXPECT_EQ(scene.sky.name, "Dusk");
    // The wall and the trigger, in creation order. An assertion rather than an expectation, since
    // the boxes are indexed below.
    ASSERT_EQ(scene.boxes.size(), 2u);
    // The child sits at (10 + 2·0, 0, 5); its centre offset and size are scaled by the parent's 2 in x.
    const auto& house = scene.boxes[0];
    // The collider's own offset of 1 is doubled too: 10 + 2·(0 + 1) = 12.
    EXPECT_NEAR(house.center.x, 12.0f, 1e-4f);
    EXPECT_NEAR(house.center.y, 2.0f, 1e-4f);
    EXPECT_NEAR(house.center.z, 5.0f, 1e-4f);
    // 4 · 2 = 8; y and z keep their size, as the parent's scale there is 1.
    EXPECT_NEAR(house.size.x, 8.0f, 1e-4f);
    EXPECT_FLOAT_EQ(house.color.a, 1.0f);
    EXPECT_LT(scene.boxes[1].color.a, 1.0f);  // the trigger
    // No light in the scene: a default sun still lights it from above.
    ASSERT_EQ(scene.lights.size(), 1u);
    // The direction is the way the light travels, so a negative y means it shines downwards.
    EXPECT_LT(scene.lights[0].direction.y, 0.0f);
    EXPECT_FALSE(scene.cameraPlaced);
}

TEST_F(SceneGathererTest, BoxRenderersAreDrawnInTheirColourWhileEnabled) {
    const auto scene = Gather([](engine::Scene& s) {
        GameObject& load = s.CreateObject("Load");
        load.transform().localPosition = {0, 2, 0};
        auto& look = load.AddComponent<engine::BoxRenderer>();
        look.size = {2, 1, 4};
        look.center = {0, 0.5f, 0};
        look.color = {0.9f, 0.8f, 0.3f};
        GameObject& off = s.CreateObject("Off");
        off.AddComponent<engine::BoxRenderer>().SetEnabled(false);
    });
    ASSERT_EQ(scene.boxes.size(), 1u);
    // The object's height plus the renderer's own offset: 2 + 0.5.
    EXPECT_NEAR(scene.boxes[0].center.y, 2.5f, 1e-5f);
    EXPECT_NEAR(scene.boxes[0].size.z, 4.0f, 1e-5f);
    EXPECT_NEAR(scene.boxes[0].color.r, 0.9f, 1e-5f);
    EXPECT_FLOAT_EQ(scene.boxes[0].color.a, 1.0f);
}

TEST_F(SceneGathererTest, ModelsAreDrawnInsteadOfTheirObjectsCollidersAndTrucksBringTheirWheels) {
    e.renderSettings().rain = 1.0f;
    const auto scene = Gather([](engine::Scene& s) {
        GameObject& barn = s.CreateObject("Barn");
        barn.transform().localPosition = {5, 0, 7};
        barn.transform().localRotation = engine::EulerDegrees(0, 90, 0);
        barn.AddComponent<engine::BoxCollider>().size = {12, 7, 9};
        auto& look = barn.AddComponent<engine::ModelRenderer>();
        look.model = "barn";
        look.paint = {0.1f, 0.2f, 0.3f};
        s.CreateObject("Off").AddComponent<engine::ModelRenderer>().SetEnabled(false);
        // Enabled but given no model name, so it must add nothing to the models.
        s.CreateObject("Nameless").AddComponent<engine::ModelRenderer>();
        GameObject& truck = s.CreateObject("Truck");
        truck.AddComponent<engine::Rigidbody>();
        auto& vehicle = truck.AddComponent<kits::VehicleController>();
        vehicle.wheels = {{{-1, 0.5f, 2}, 0.5f, true, false}, {{1, 0.5f, 2}, 0.5f, true, false}};
        auto& body = truck.AddComponent<kits::VehicleBody>();
        body.model = "truck_titan";
        body.paint = {0.2f, 0.4f, 0.7f};
    });
    EXPECT_FLOAT_EQ(scene.rain, 0.0f) << "the weather is reset when a scene loads";
    // The barn and the truck; the disabled renderer and the nameless one add none.
    ASSERT_EQ(scene.models.size(), 2u);
    const engine::RenderModel& barn = scene.models[0];
    EXPECT_EQ(barn.model, "barn");
    EXPECT_NEAR(barn.position.x, 5.0f, 1e-5f);
    EXPECT_NEAR(barn.paint.b, 0.3f, 1e-5f);
    // A yaw of 90° turns the forward axis +z onto +x.
    EXPECT_NEAR((barn.rotation * glm::vec3(0, 0, 1)).x, 1.0f, 1e-4f);
    EXPECT_TRUE(barn.wheels.empty());
    EXPECT_TRUE(scene.boxes.empty()) << "the barn's collider and the truck's hull are not drawn as boxes";
    const engine::RenderModel& truck = scene.models[1];
    EXPECT_EQ(truck.model, "truck_titan");
    ASSERT_EQ(truck.wheels.size(), 2u);
    EXPECT_NEAR(truck.wheels[1].position.x, 1.0f, 1e-5f);
    EXPECT_NEAR(truck.paint.g, 0.4f, 1e-5f);
}

TEST_F(SceneGathererTest, AnObjectShownByItsChildrensModelsHasItsCollidersUndrawn) {
    const auto scene = Gather([](engine::Scene& s) {
        // A long fence: the collider on the parent, drawn as two panels on its children.
        GameObject& fence = s.CreateObject("Fence");
        fence.AddComponent<engine::BoxCollider>().size = {20, 1.5f, 0.3f};
        // No model is named here: the enabled renderer itself marks the fence as shown by other
        // means, which keeps its collider from being drawn.
        fence.AddComponent<engine::ModelRenderer>();
        for (float x : {-5.0f, 5.0f}) {
            GameObject& panel = fence.CreateChild("Panel");
            panel.transform().localPosition = {x, 0, 0};
            panel.AddComponent<engine::ModelRenderer>().model = "fence";
        }
        // Without the empty renderer, or with it switched off, the collider is drawn.
        s.CreateObject("Wall").AddComponent<engine::BoxCollider>().size = {2, 2, 2};
        GameObject& off = s.CreateObject("Hedge");
        off.AddComponent<engine::BoxCollider>().size = {3, 3, 3};
        off.AddComponent<engine::ModelRenderer>().SetEnabled(false);
    });
    ASSERT_EQ(scene.models.size(), 2u);
    EXPECT_NEAR(scene.models[1].position.x, 5.0f, 1e-5f);
    ASSERT_EQ(scene.boxes.size(), 2u);
    // The bound of 4 tells them apart: the wall is 2 wide and the hedge 3, while the fence would
    // be 20.
    for (const auto& b : scene.boxes) EXPECT_LT(b.size.x, 4.0f) << "the fence's collider is not drawn";
}

TEST_F(SceneGathererTest, ActiveLightsAndTheMainCameraAreUsed) {
    const auto scene = Gather([](engine::Scene& s) {
        GameObject& sun = s.CreateObject("Sun");
        sun.transform().localRotation = engine::EulerDegrees(50, 0, 0);
        sun.AddComponent<engine::Light>().intensity = 0.5f;
        GameObject& moon = s.CreateObject("Moon");
        moon.AddComponent<engine::Light>();
        moon.SetActive(false);
        GameObject& cam = s.CreateObject("Cam");
        cam.SetTag("MainCamera");
        cam.transform().localPosition = {0, 3, -10};
        cam.AddComponent<engine::Camera>().fieldOfView = 45;
    });
    ASSERT_EQ(scene.lights.size(), 1u);
    // Intensity is folded into the colour, so halving it halves the red.
    EXPECT_NEAR(scene.lights[0].color.r, 0.5f, 1e-5f);
    // A positive pitch tips the forward axis down: y is about -sin 50° = -0.77.
    EXPECT_LT(scene.lights[0].direction.y, -0.5f);  // pitched down 50°
    EXPECT_TRUE(scene.cameraPlaced);
    EXPECT_FLOAT_EQ(scene.camera.fieldOfView, 45.0f);
    EXPECT_NEAR(scene.camera.position.z, -10.0f, 1e-5f);
    EXPECT_GT(scene.camera.target.z, scene.camera.position.z);  // looking along +z
}

TEST_F(SceneGathererTest, NightOnlyLampsShineUnderANightSkyAndOnlyTheNearestFewAreKept) {
    // Six headlights in a row ahead of the camera, pitched down a little; one more switched off and one
    // on an inactive object; and one that shines by day too.
    const auto build = [](engine::Scene& s) {
        GameObject& cam = s.CreateObject("Cam");
        cam.SetTag("MainCamera");
        cam.AddComponent<engine::Camera>();
        for (int i = 0; i < 6; ++i) {
            GameObject& lamp = s.CreateObject("Lamp" + std::to_string(i));
            // Created farthest first: i = 0 stands at z = 60 and i = 5 at z = 10. Keeping simply
            // the first four created would leave z = 60 to 30 and fail the distance check below.
            lamp.transform().localPosition = {0, 1, 10.0f + 10.0f * static_cast<float>(5 - i)};
            lamp.transform().localRotation = engine::EulerDegrees(10, 0, 0);
            lamp.AddComponent<engine::SpotLight>().intensity = 2.0f;
        }
        // This lamp and the parked one stay at the origin, right at the camera, so if they were
        // counted they would take places among the nearest. Having no pitch, they would then fail
        // the check on direction.
        s.CreateObject("Off").AddComponent<engine::SpotLight>().SetEnabled(false);
        GameObject& parked = s.CreateObject("Parked");
        parked.AddComponent<engine::SpotLight>();
        parked.SetActive(false);
        GameObject& always = s.CreateObject("Always");
        // The farthest lamp of all: it is the one left by day, yet at night it loses its place to
        // nearer ones.
        always.transform().localPosition = {0, 1, 200};
        always.AddComponent<engine::SpotLight>().nightOnly = false;
    };
    e.renderSettings().skybox.night = false;
    {
        const auto scene = Gather(build);
        ASSERT_EQ(scene.spotLights.size(), 1u) << "by day only the lamp that is not night-only";
        EXPECT_NEAR(scene.spotLights[0].position.z, 200.0f, 1e-4f);
    }
    // Changed between the two gathers, with the same builder, so the night flag alone accounts for
    // the difference.
    e.renderSettings().skybox.night = true;
    const auto scene = Gather(build);
    ASSERT_EQ(scene.spotLights.size(), engine::RenderScene::kMaxSpotLights);
    // The nearest four to the camera at the origin: z = 10, 20, 30, 40.
    for (const auto& spot : scene.spotLights) {
        EXPECT_LE(spot.position.z, 40.0f + 1e-3f);
        EXPECT_NEAR(spot.color.r, 2.0f * engine::SpotLight().color.r, 1e-4f) << "colour times intensity";
        // With a pitch of 10° the direction is about (0, -0.17, 0.98), which clears both this
        // bound and the next.
        EXPECT_GT(spot.direction.z, 0.95f) << "along the lamp's forward axis";
        EXPECT_LT(spot.direction.y, -0.1f) << "pitched down";
    }
}

TEST_F(SceneGathererTest, ThePlayerTruckIsDrawnInsteadOfItsHullAndTheCameraFollowsFromBehind) {
    const auto scene = Gather([](engine::Scene& s) {
        GameObject& cam = s.CreateObject("Cam");
        cam.SetTag("MainCamera");
        cam.AddComponent<engine::Camera>();
        GameObject& truck = s.CreateObject("Truck");
        truck.transform().localPosition = {0, 0, 100};
        truck.transform().localRotation = engine::EulerDegrees(0, 90, 0);  // facing +x
        auto& hull = truck.AddComponent<engine::BoxCollider>();
        hull.center = {0, 1.65f, 0};
        hull.size = {2.5f, 2.3f, 8.0f};
        // This truck has a controller but no `VehicleBody` naming a model, so its parts are looked
        // for among the boxes and not the models.
        truck.AddComponent<kits::VehicleController>();
        GameObject& car = s.CreateObject("Car");
        car.AddComponent<kits::TrafficCar>().waypoints = {{0, 0, 0}, {50, 0, 0}};
    });
    // The hull collider itself is not drawn as a plain box...
    EXPECT_EQ(CountNear(scene, {0, 1.65f, 100}), 0u);
    // ...the truck's parts are, round its position, and so are the car and its road.
    size_t truckParts = 0, roads = 0;
    for (const auto& b : scene.boxes) {
        // The radius of 6 takes in parts around the truck but nothing of the car's route, which
        // runs along z = 0, some 100 units away.
        if (glm::length(b.center - glm::vec3(0, 1, 100)) < 6) ++truckParts;
        // Roads are recognised by being flat: a box less than 0.1 high counts as one.
        if (b.size.y < 0.1f) ++roads;
    }
    EXPECT_GE(truckParts, 6u);
    EXPECT_EQ(roads, 2u);  // there and back
    // The player truck overrides the scene camera: behind it (it faces +x) and above, looking at it.
    EXPECT_TRUE(scene.cameraPlaced);
    // Facing +x puts "behind" at negative x, while z stays level with the truck's 100. The scene's
    // own camera was left at the origin, so these bounds also show that it was not used.
    EXPECT_LT(scene.camera.position.x, -5.0f);
    EXPECT_GT(scene.camera.position.y, 3.0f);
    EXPECT_NEAR(scene.camera.position.z, 100.0f, 0.5f);
    EXPECT_GT(scene.camera.target.x, 0.0f);
}

}  // namespace
