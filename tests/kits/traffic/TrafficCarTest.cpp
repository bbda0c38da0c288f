/*
 * Runs one traffic car along its waypoints and moves a standing truck around it, to see when the
 * car waits and when it drives on. The stages share one run, and the place reached in the first
 * second is the reference for the later checks.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "kits/traffic/TrafficCar.h"
#include "kits/vehicle/VehicleController.h"
#include "tests/support/TempFolder.h"

namespace {

TEST(TrafficCarTest, DrivesItsLoopAndWaitsBehindThePlayersTruck) {
    testing_support::TempFolder folder;
    engine::Engine e({folder.path(), true});
    engine::Handle<kits::TrafficCar> car;
    engine::Handle<engine::GameObject> truck;
    e.SetBuildOrder({{"S", [&](engine::Scene& s) {
                          engine::GameObject& c = s.CreateObject("Car");
                          car = c.AddComponent<kits::TrafficCar>();
                          car->waypoints = {{0, 0, 0}, {0, 0, 100}, {50, 0, 100}};
                          car->speed = 10;
                          truck = s.CreateObject("Truck");
                          truck->AddComponent<kits::VehicleController>();
                          truck->transform().localPosition = {30, 0, 30};  // beside the road
                      }}});
    e.LoadSceneNow("S");
    e.RunFor(1.0);
    const float driven = car->gameObject().position().z;
    EXPECT_NEAR(driven, 10.0f, 0.5f);

    truck->SetPosition({0.5f, 0, driven + 8});  // parked in the lane ahead
    e.RunFor(2.0);
    // At speed 10 an unhindered car would be 20 further on after these two seconds.
    EXPECT_NEAR(car->gameObject().position().z, driven, 0.2f);

    truck->SetPosition({0, 0, driven - 6});  // behind the car: no reason to wait
    e.RunFor(1.0);
    // A full second of driving gives 10; the bound of 9 leaves a little for setting off again.
    EXPECT_GT(car->gameObject().position().z, driven + 9.0f);
}

}  // namespace
