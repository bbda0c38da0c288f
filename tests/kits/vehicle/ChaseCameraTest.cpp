#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/core/Engine.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Scene.h"
#include "game/scenes/TruckTemplates.h"
#include "kits/vehicle/ChaseCamera.h"
#include "kits/vehicle/VehicleController.h"
#include "kits/vehicle/VehicleSceneManager.h"
#include "tests/support/TempFolder.h"

namespace {

/// A flat world with the first garage truck standing at the origin facing +z and a chase camera
/// that wants to be 16 m behind it and 7 m up.
class ChaseCameraTest : public ::testing::Test {
protected:
    ChaseCameraTest() {
        e.AddSystem(std::make_unique<engine::PhysicsWorld>(e));
        e.SetBuildOrder({{"Flat", nullptr}});
        e.LoadSceneNow("Flat");
        truck = &e.Instantiate(game::scenes::TruckTemplates()[0], engine::Pose{});
        camera = &e.activeScene()->CreateObject("CameraDrive").AddComponent<kits::ChaseCamera>();
        e.RunFor(1.0);
    }

    /// A house whose wall stands across the camera's way out, 8 m behind the truck.
    engine::GameObject& HouseBehind() {
        engine::GameObject& house = e.activeScene()->CreateObject("House");
        house.SetActive(false);
        house.SetPosition({0, 0, -14});
        house.AddComponent<engine::MeshCollider>().model = "town_house_a";
        house.SetActive(true);
        return house;
    }

    /// True when nothing fixed lies between the camera and the truck's cab.
    bool SeesTheTruck() {
        const glm::vec3 cab = truck->position() + glm::vec3(0, 2.0f, 0);
        return !engine::PhysicsWorld::Of(e)->SweepSphere(camera->position, cab, 0.05f);
    }

    testing_support::TempFolder folder;
    engine::Engine e{engine::EngineConfig{folder.path(), true}};
    engine::GameObject* truck = nullptr;
    kits::ChaseCamera* camera = nullptr;
};

TEST_F(ChaseCameraTest, StandsWhereItWantsOnAnOpenRoad) {
    ASSERT_TRUE(kits::VehicleSceneManager::Of(e).activePlayerVehicle);
    ASSERT_TRUE(camera->placed);
    EXPECT_FLOAT_EQ(camera->reach, 1.0f);
    EXPECT_NEAR(glm::distance(camera->position, truck->position() + glm::vec3(0, 7, -16)), 0.0f, 0.2f);
}

// A house between the truck and the camera's place: the camera comes in at once to in front of
// it and keeps the truck in sight; with the house gone it eases back out, not in one jump.
TEST_F(ChaseCameraTest, PullsInInFrontOfAHouseAndEasesBackOut) {
    engine::GameObject& house = HouseBehind();
    e.RunFrame();
    EXPECT_LT(camera->reach, 0.9f) << "the house is in the way";
    EXPECT_TRUE(SeesTheTruck());
    const glm::vec3 in = camera->position;
    EXPECT_GT(in.z, -14.0f) << "in front of the house, on the truck's side";
    for (int i = 0; i < 120; ++i) {
        e.RunFrame();
        ASSERT_TRUE(SeesTheTruck()) << "frame " << i;
    }
    EXPECT_NEAR(glm::distance(camera->position, in), 0.0f, 0.05f) << "it stays in while the house stands";

    house.SetActive(false);
    e.RunFrame();
    const float first = camera->reach;
    EXPECT_LT(first, 0.9f) << "out by easing, not in one frame";
    EXPECT_GT(first, 0.0f);
    e.RunFor(3.0);
    EXPECT_GT(camera->reach, 0.99f) << "back where it wants to be";
}

}  // namespace
