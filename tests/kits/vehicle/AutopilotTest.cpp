/*
 * Lets the autopilot drive a simulated truck and checks the state each run leads to: arrival, no
 * control, recovery or no vehicle. In each frame the autopilot acts first, and the engine then
 * runs with the input it left. SteerAlong takes the vehicle and route from the test, while Update
 * has to find both for itself. The scene is loaded by the test and not by the constructor, so a
 * test can ask for the wall first or do without a truck.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <glm/geometric.hpp>

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/StaticBox.h"
#include "game/scenes/TruckTemplates.h"
#include "kits/nav/PathLine.h"
#include "kits/vehicle/Autopilot.h"
#include "kits/vehicle/VehicleController.h"
#include "kits/vehicle/VehicleSceneManager.h"
#include "tests/support/TempFolder.h"

namespace {

using kits::Autopilot;

class AutopilotTest : public ::testing::Test {
protected:
    AutopilotTest() {
        e.AddSystem(std::make_unique<engine::PhysicsWorld>(e));
        e.SetBuildOrder({{"Flat", [this](engine::Scene& s) {
                              // Read when the scene loads, so a test must set it before it calls
                              // Spawn.
                              if (walls) {
                                  engine::GameObject& world = s.CreateObject("World");
                                  engine::CreateStaticBox(world, "Wall", {0, 1.5f, 14}, {12, 3, 1});
                              }
                          }}});
    }

    void Spawn() {
        e.LoadSceneNow("Flat");
        truck = &e.Instantiate(game::scenes::TruckTemplates()[0], engine::Pose{});
        v = truck->GetComponent<kits::VehicleController>();
        // Gives the engine time to start and the suspension time to settle, so that each drive
        // begins from a stand.
        e.RunFor(1.0);
    }

    testing_support::TempFolder folder;
    engine::Engine e{engine::EngineConfig{folder.path(), true}};
    bool walls = false;
    engine::GameObject* truck = nullptr;
    kits::VehicleController* v = nullptr;
};

TEST_F(AutopilotTest, DrivesTwoHundredMetresRoundACornerAndStopsAtTheEnd) {
    Spawn();
    // 100 m ahead, a right-angle bend to the right, 100 m on.
    const std::vector<glm::vec3> route{{0, 0, 0}, {0, 0, 100}, {100, 0, 100}};
    Autopilot pilot(e);
    double t = 0;
    float fastest = 0;
    // The limit of 120 simulated seconds ends the loop if the truck never arrives; the state check
    // after it then fails with the place it got to.
    for (; t < 120 && pilot.state() != Autopilot::State::Arrived; t += 1.0 / 60) {
        pilot.SteerAlong(*v, route, 1.0 / 60);
        e.RunFrame();
        fastest = std::max(fastest, v->speed);
    }
    ASSERT_EQ(pilot.state(), Autopilot::State::Arrived)
        << "after " << t << " s at " << truck->position().x << ", " << truck->position().z;
    // Braking to a stand from where it arrived.
    for (int i = 0; i < 60 * 5; ++i) {
        // The input has to be renewed after arrival too, as the truck is still rolling then. These
        // 300 frames are five seconds.
        pilot.SteerAlong(*v, route, 1.0 / 60);
        e.RunFrame();
    }
    // Height is left out, so the way the truck sits on its suspension does not count as a miss.
    const float miss =
        glm::length(glm::vec3(truck->position().x, 0, truck->position().z) - glm::vec3(100, 0, 100));
    std::printf("arrived after %.1f s, fastest %.0f km/h, stopped %.1f m from the end\n", t, fastest, miss);
    EXPECT_LT(miss, 5.0f);
    EXPECT_NEAR(v->speed, 0.0f, 0.5f);
    EXPECT_GT(fastest, 40.0f) << "it got up to speed on the straights";
}

TEST_F(AutopilotTest, FollowsThePathLineOfTheActivePlayerVehicle) {
    Spawn();
    engine::GameObject& flag = e.CreateObject("Destination");
    flag.SetPosition({30, 0, 80});
    // The path line may sit on a child of the truck, so the whole object tree is searched.
    auto* line = truck->GetComponentInChildren<kits::PathLine>();
    ASSERT_NE(line, nullptr);
    line->SetDestination(flag);
    Autopilot pilot(e);
    for (int i = 0; i < 60 * 60 && pilot.state() != Autopilot::State::Arrived; ++i) {
        // The test names neither truck nor route here: spawning the truck made it the active
        // player vehicle, and its path line leads to the flag.
        pilot.Update(1.0 / 60);
        e.RunFrame();
    }
    EXPECT_EQ(pilot.state(), Autopilot::State::Arrived);
    // Measured at the moment of arrival, without the extra braking time of the test above.
    EXPECT_LT(glm::length(truck->position() - flag.position()), 4.0f);
}

TEST_F(AutopilotTest, LeavesTheTruckAloneWithoutControl) {
    Spawn();
    v->canControl = false;
    const std::vector<glm::vec3> route{{0, 0, 0}, {0, 0, 100}};
    Autopilot pilot(e);
    for (int i = 0; i < 120; ++i) {
        EXPECT_EQ(pilot.SteerAlong(*v, route, 1.0 / 60), Autopilot::State::NoControl);
        e.RunFrame();
    }
    // The throttle still at zero shows that the autopilot wrote nothing into the input, rather
    // than that the truck ignored it.
    EXPECT_EQ(v->input.throttle, 0.0f);
    EXPECT_NEAR(v->speed, 0.0f, 0.2f);
}

TEST_F(AutopilotTest, BacksOffWhenStuckAgainstAWall) {
    walls = true;
    Spawn();
    // The route runs straight through a wall 14 m ahead and on behind it.
    const std::vector<glm::vec3> route{{0, 0, 0}, {0, 0, 60}};
    Autopilot pilot(e);
    bool recovered = false;
    for (int i = 0; i < 60 * 30; ++i) {
        // One frame of recovering is enough; the truck need not get past the wall within the 30
        // seconds.
        if (pilot.SteerAlong(*v, route, 1.0 / 60) == Autopilot::State::Recovering) recovered = true;
        e.RunFrame();
    }
    EXPECT_TRUE(recovered);
}

TEST_F(AutopilotTest, WithoutAVehicleLogsOnceAndDoesNothing) {
    // Loads the scene without Spawn, so there is no truck at all.
    e.LoadSceneNow("Flat");
    Autopilot pilot(e);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(pilot.Update(1.0 / 60), Autopilot::State::NoVehicle);
    // Ten updates may leave only one line, or a missing vehicle would fill the log frame by frame.
    EXPECT_EQ(e.log().Count("autopilot: there is no active player vehicle to drive"), 1u);
}

}  // namespace
