#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <glm/geometric.hpp>

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "game/scenes/TruckTemplates.h"
#include "kits/vehicle/VehicleController.h"
#include "kits/vehicle/VehicleSceneManager.h"
#include "tests/support/TempFolder.h"

namespace {

using kits::VehicleController;

/// A flat, empty world with the first garage truck on it, engine running.
class TruckFixture : public ::testing::Test {
protected:
    TruckFixture() {
        e.AddSystem(std::make_unique<engine::PhysicsWorld>(e));
        e.SetBuildOrder({{"Flat", nullptr}});
        e.LoadSceneNow("Flat");
        Use(0);
    }

    /// Puts garage truck `index` on the flat in place of the one there, engine running.
    void Use(int index) {
        if (truck != nullptr) e.DestroyImmediate(*truck);
        truck = &e.Instantiate(game::scenes::TruckTemplates()[static_cast<size_t>(index)], engine::Pose{});
        v = truck->GetComponent<VehicleController>();
        e.RunFor(1.0);  // start-up delay and the suspension settling
    }

    // In km/h and signed: negative when the truck rolls backwards.
    float Speed() const { return v->speed; }
    /// Runs frames until `done` or `limit` seconds; returns the seconds it took.
    template <typename F>
    double RunUntil(F done, double limit) {
        // The condition is tested before each frame, so one that already holds returns 0. A result
        // of about `limit` means it was never met: a truck that misses 60 km/h gives 30 s and
        // fails the bound of 13.
        const double start = e.time().time();
        while (!done() && e.time().time() - start < limit) e.RunFrame();
        return e.time().time() - start;
    }

    // Declared before the engine, which takes its path. Members are destroyed in reverse order, so
    // the folder is removed only after the engine is gone.
    testing_support::TempFolder folder;
    engine::Engine e{engine::EngineConfig{folder.path(), true}};
    engine::GameObject* truck = nullptr;
    VehicleController* v = nullptr;
};

TEST_F(TruckFixture, StandsOnItsWheelsAndIdles) {
    ASSERT_TRUE(v->engineRunning);
    EXPECT_EQ(v->wheelsOnGround(), 6);
    EXPECT_NEAR(truck->position().y, 0.0f, 0.15f);
    EXPECT_NEAR(v->engineRPM, v->minEngineRPM, 1.0f);
    EXPECT_NEAR(Speed(), 0.0f, 0.1f);
}

TEST_F(TruckFixture, EachTruckDrivesLikeAHeavyTruckAndTheDearerOnesAreQuicker) {
    // What each garage truck does on the flat: its time from 0 to 60 km/h, its top speed (the card's
    // figure) and its stopping distance from 60 km/h.
    struct Case {
        double toSixtyMin, toSixtyMax;
        float topMin, topMax;
        float stopMin, stopMax;
    };
    const Case cases[] = {
        {9.0, 15.0, 70.0f, 78.0f, 30.0f, 50.0f},
        {7.0, 13.0, 80.0f, 88.0f, 28.0f, 48.0f},
        {6.0, 12.0, 89.0f, 98.0f, 26.0f, 46.0f},
        {5.0, 11.0, 102.0f, 113.0f, 24.0f, 44.0f},
    };
    double lastToSixty = 1e9;
    for (int i = 0; i < 4; ++i) {
        const Case& c = cases[i];
        Use(i);
        v->input.throttle = 1;
        const double toSixty = RunUntil([&] { return Speed() >= 60.0f; }, 30);
        EXPECT_GE(v->currentGear(), 3) << "truck " << i << ": the gearbox changed up on the way";
        RunUntil([] { return false; }, 40);
        const float top = Speed();
        // Brake from 60 km/h.
        v->input.throttle = 0;
        RunUntil([&] { return Speed() <= 60.0f; }, 30);
        const glm::vec3 from = truck->position();
        v->input.brake = 1;
        RunUntil([&] { return Speed() <= 0.2f; }, 30);
        v->input.brake = 0;
        const float stop = glm::length(truck->position() - from);
        std::printf("truck %d: 0-60 km/h %.1f s, top %.1f km/h, 60-0 in %.1f m\n", i, toSixty, top, stop);
        EXPECT_GT(toSixty, c.toSixtyMin) << "truck " << i;
        EXPECT_LT(toSixty, c.toSixtyMax) << "truck " << i;
        EXPECT_LT(toSixty, lastToSixty) << "truck " << i << " pulls away quicker than the one before";
        EXPECT_GT(top, c.topMin) << "truck " << i;
        EXPECT_LT(top, c.topMax) << "truck " << i;
        EXPECT_NEAR(top, v->topSpeed, v->topSpeed * 0.05f) << "truck " << i << " reaches what its card says";
        EXPECT_GT(stop, c.stopMin) << "truck " << i;
        EXPECT_LT(stop, c.stopMax) << "truck " << i;
        lastToSixty = toSixty;
    }
}

TEST_F(TruckFixture, TurnsOnATwelveMetreCircleAtLowSpeed) {
    v->input.steer = 1;
    // Walking pace: creep on the throttle, then measure the circle the truck's middle draws.
    float minX = 1e9f, maxX = -1e9f, minZ = 1e9f, maxZ = -1e9f;
    double yawBefore = engine::YawDegrees(truck->rotation());
    for (int i = 0; i < 60 * 40; ++i) {
        // Half throttle below 10 km/h and none above keeps the speed near 10 without a brake.
        v->input.throttle = Speed() < 10.0f ? 0.5f : 0.0f;
        e.RunFrame();
        // The first eight seconds are left out, as the truck is still setting off and not yet on
        // its steady circle. The remaining 32 cover a whole turn: a radius of 12 m is about 75 m
        // round, some 27 s at 10 km/h.
        if (i > 60 * 8) {
            const glm::vec3 p = truck->position();
            minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
            minZ = std::min(minZ, p.z), maxZ = std::max(maxZ, p.z);
        }
    }
    // Width and depth of the path are each a diameter, so their sum is four radii: 24 and 24 give
    // 12.
    const float radius = ((maxX - minX) + (maxZ - minZ)) / 4.0f;
    std::printf("turning radius %.1f m (yaw %.0f -> %.0f)\n", radius, yawBefore,
                engine::YawDegrees(truck->rotation()));
    EXPECT_GT(radius, 9.0f);
    EXPECT_LT(radius, 15.0f);
    // Steering right turns right: the truck's middle went to +x first.
    EXPECT_GT(maxX, -minX);
}

TEST_F(TruckFixture, WheelsRollForwardAndOnlyTheFrontOnesSteer) {
    // An index past the last wheel gives a pose without spin instead of reading outside the list.
    EXPECT_FLOAT_EQ(v->wheelPose(99).spin, 0.0f);
    const glm::vec3 start = truck->position();
    v->input.steer = 1;
    for (int i = 0; i < 60 * 3; ++i) {
        v->input.throttle = Speed() < 10.0f ? 0.5f : 0.0f;
        e.RunFrame();
    }
    // The straight distance from the start, shorter than the curve the wheels rolled along. With
    // the factor of one half below, it makes a lenient lower bound: 8 m on a wheel of radius 0.5 m
    // asks for more than 8 radians.
    const float travelled = glm::length(truck->position() - start);
    ASSERT_GT(travelled, 2.0f);
    for (size_t i = 0; i < v->wheels.size(); ++i) {
        const auto pose = v->wheelPose(i);
        // Rolled forward by about the distance over the radius (the path is a curve, so roughly).
        EXPECT_GT(pose.spin, 0.5f * travelled / v->wheels[i].radius) << i;
        if (v->wheels[i].steered)
            EXPECT_GT(pose.steer, 0.1f) << i << ": steering right turns the wheel towards +x";
        else
            EXPECT_FLOAT_EQ(pose.steer, 0.0f) << i;
    }
}

TEST_F(TruckFixture, PlayerInputCountsOnlyWithControl) {
    v->canControl = false;
    v->input.throttle = 1;
    e.RunFor(3.0);
    EXPECT_NEAR(Speed(), 0.0f, 0.5f);
    v->canControl = true;
    // The throttle was not set again, so it was held back without control and not erased.
    e.RunFor(3.0);
    EXPECT_GT(Speed(), 10.0f);
    // Control taken away while driving: the truck rolls on, slowing only a little.
    const float before = Speed();
    // The throttle is still fully open, so slowing shows that it is ignored. Losing less than 6
    // km/h in a second shows that no brake is applied either.
    v->canControl = false;
    e.RunFor(1.0);
    EXPECT_LT(Speed(), before);
    EXPECT_GT(Speed(), before - 6.0f);
}

TEST_F(TruckFixture, BurnsFuelByTheFormulaAtEachStep) {
    // Standing at idle the revolutions are known: minEngineRPM.
    v->fuelConsumptionRate = 2.5f;
    const float before = v->fuelTank;
    e.RunFor(10.0);  // 500 physics steps
    // Each step of 0.02 s burns revolutions / 10000 × rate × 0.02. At 600 revolutions, 500 steps
    // would burn 500 × 0.06 × 2.5 × 0.02 = 1.5.
    const float expected = 500 * (v->minEngineRPM / 10000.0f) * 2.5f * 0.02f;
    EXPECT_NEAR(before - v->fuelTank, expected, 0.01f);

    v->useFuelConsumption = false;
    const float kept = v->fuelTank;
    e.RunFor(2.0);
    EXPECT_EQ(v->fuelTank, kept);
}

TEST_F(TruckFixture, AnEmptyTankStopsTheEngineAndGivesNoThrottle) {
    // Little enough to run out within the two seconds; the tank must then read exactly 0 and not
    // fall below it.
    v->fuelTank = 0.05f;
    v->input.throttle = 1;
    e.RunFor(2.0);
    EXPECT_EQ(v->fuelTank, 0.0f);
    EXPECT_FALSE(v->engineRunning);
    EXPECT_EQ(v->engineRPM, 0.0f);
    // The throttle stays open from here on, so any gain in speed would mean the dead engine still
    // pulls.
    const float rolling = Speed();
    e.RunFor(3.0);
    EXPECT_LE(Speed(), rolling + 0.01f);
    v->StartEngine();
    e.RunFor(1.0);
    EXPECT_FALSE(v->engineRunning) << "no start on an empty tank";
    v->fuelTank = 250;
    e.RunFor(0.1);
    // However much is put in, the tank holds no more than its capacity once the engine has run on.
    EXPECT_LE(v->fuelTank, v->fuelTankCapacity);
}

TEST_F(TruckFixture, DrivesAgainAfterBeingHiddenAndShown) {
    // The cow level hides the truck and shows it later: its body and wheels are made anew.
    truck->SetActive(false);
    e.RunFor(0.5);
    truck->SetActive(true);
    e.RunFor(1.0);
    // The controller is still the same object, so it must have found its new wheels again.
    EXPECT_EQ(v->wheelsOnGround(), 6);
    v->input.throttle = 1;
    e.RunFor(3.0);
    EXPECT_GT(Speed(), 10.0f);
}

TEST_F(TruckFixture, ReversesWhenAsked) {
    // The flag chooses the direction and the throttle stays positive; speed and gear then turn
    // negative.
    v->input.reverse = true;
    v->input.throttle = 1;
    e.RunFor(4.0);
    EXPECT_LT(Speed(), -5.0f);
    EXPECT_GT(Speed(), -20.0f);
    EXPECT_EQ(v->currentGear(), -1);
}

TEST(VehicleWithoutChassis, LogsOneErrorAndKeepsItsEngine) {
    testing_support::TempFolder folder;
    engine::Engine e{engine::EngineConfig{folder.path(), true}};
    e.AddSystem(std::make_unique<engine::PhysicsWorld>(e));
    e.SetBuildOrder(
        {{"S", [](engine::Scene& s) { s.CreateObject("Cart").AddComponent<VehicleController>(); }}});
    e.LoadSceneNow("S");
    e.RunFor(2.0);
    int errors = 0;
    // Counted over the whole log after two seconds, so an error repeated at each step would show
    // up as many.
    for (const auto& line : e.log().Lines())
        if (line.text.find("cannot drive: no Rigidbody") != std::string::npos) ++errors;
    EXPECT_EQ(errors, 1);
    // The controller registers as the active player vehicle even though it cannot drive.
    auto* v = kits::VehicleSceneManager::Of(e).activePlayerVehicle.Get();
    ASSERT_NE(v, nullptr);
    EXPECT_TRUE(v->engineRunning);
}

}  // namespace
