/*
 * Runs scenario text through app::ScenarioRunner to check its drive command, on a real trip and on
 * a malformed argument. In the trip test, successive scripts go to one runner and share its
 * engine, so the vehicle found after the first script is the one the later drive commands steer.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <string>

#include "app/ScenarioRunner.h"
#include "engine/core/Engine.h"
#include "kits/nav/PathLine.h"
#include "kits/vehicle/VehicleController.h"
#include "kits/vehicle/VehicleSceneManager.h"

namespace {

/// Free drive with a plain destination object 170 m ahead of the truck and off its road (past the
/// houses along it, which are solid), reached by `drive`.
TEST(DriveCommand, TheAutopilotDrivesTheActiveVehicleToItsDestination) {
    app::ScenarioRunner runner({});
    std::string reported;
    runner.report = [&](const std::string& m) { reported += m; };
    ASSERT_EQ(runner.RunText("store int CurrentMode 1\nstart FreeMode\nwait 1.5\n"), 0) << reported;
    engine::Engine& e = runner.engine();
    auto* v = kits::VehicleSceneManager::Of(e).activePlayerVehicle.Get();
    ASSERT_NE(v, nullptr);
    engine::GameObject& truck = v->gameObject();
    engine::GameObject& flag = e.CreateObject("Flag");
    // The straight-line distance is about 171.2 m, from 170 m ahead and 20 m to the right.
    flag.SetPosition(truck.position() + truck.forward() * 170.0f + truck.right() * 20.0f);
    auto* line = truck.GetComponentInChildren<kits::PathLine>();
    ASSERT_NE(line, nullptr);
    line->SetDestination(flag);

    const double before = e.time().time();
    ASSERT_EQ(runner.RunText("drive 90\n"), 0) << reported;
    // The limit lies 5 s below the requested 90, so a drive that merely ran out its time would
    // fail.
    EXPECT_LT(e.time().time() - before, 85.0) << "it stops once it stands at the destination";
    EXPECT_LT(glm::length(truck.position() - flag.position()), 4.0f);

    // Control taken away ends the drive at once.
    v->canControl = false;
    // The flag is already off when this command starts, so nearly all of the 30 s must pass, and
    // the command still returns 0.
    const double held = e.time().time();
    ASSERT_EQ(runner.RunText("drive 30\n"), 0) << reported;
    EXPECT_GT(e.time().time() - held, 29.0) << "without control from the start it waits for control";
}

TEST(DriveCommand, RejectsABadDuration) {
    app::ScenarioRunner runner({});
    std::string reported;
    runner.report = [&](const std::string& m) { reported += m; };
    EXPECT_EQ(runner.RunText("start FreeMode\ndrive soon\n"), 2);
    // The message gathered through report must show the command's usage.
    EXPECT_NE(reported.find("drive [SECONDS]"), std::string::npos) << reported;
}

}  // namespace
