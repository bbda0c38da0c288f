/*
 * Checks how held keys and the truck's speed combine into one vehicle command. Each table row
 * presses its keys on a fresh driver, asks for the command at a signed speed in km/h, and compares
 * all four outputs. A separate test covers letting keys go.
 */
#include <gtest/gtest.h>

#include <vector>

#include "kits/input/KeyboardDriver.h"

namespace {

using kits::DriveControl;

// Speed is negative when rolling back. The expected values run throttle, brake, steer, reverse,
// with steer -1 for left and 1 for right.
struct DriveCase {
    const char* name;
    std::vector<DriveControl> held;
    float speedKmh;
    kits::VehicleInput expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the same namespace as
// DriveCase.
void PrintTo(const DriveCase& c, std::ostream* os) {
    *os << c.name;
}

class KeyboardDriverTest : public ::testing::TestWithParam<DriveCase> {};

TEST_P(KeyboardDriverTest, HeldKeysBecomeWhatTheDriverMeans) {
    const DriveCase& c = GetParam();
    kits::KeyboardDriver driver;
    for (DriveControl k : c.held) driver.Set(k, true);
    const kits::VehicleInput got = driver.CommandFor(c.speedKmh);
    EXPECT_FLOAT_EQ(got.throttle, c.expected.throttle);
    EXPECT_FLOAT_EQ(got.brake, c.expected.brake);
    EXPECT_FLOAT_EQ(got.steer, c.expected.steer);
    EXPECT_EQ(got.reverse, c.expected.reverse);
}

// The same key means different things by speed: Brake at 20 brakes, but at 0.5 or -10 it gives
// throttle 1 with reverse set. Throttle at -8 brakes until the truck stops rolling back.
INSTANTIATE_TEST_SUITE_P(
    Keys, KeyboardDriverTest,
    ::testing::Values(
        DriveCase{"nothing held coasts", {}, 30, {0, 0, 0, false}},
        DriveCase{"throttle drives forward", {DriveControl::Throttle}, 0, {1, 0, 0, false}},
        DriveCase{
            "throttle brakes a truck rolling back first", {DriveControl::Throttle}, -8, {0, 1, 0, false}},
        DriveCase{"brake while moving forward brakes", {DriveControl::Brake}, 20, {0, 1, 0, false}},
        DriveCase{"brake when stopped backs up", {DriveControl::Brake}, 0.5f, {1, 0, 0, true}},
        DriveCase{"brake keeps backing up while rolling back", {DriveControl::Brake}, -10, {1, 0, 0, true}},
        DriveCase{"both pedals brake", {DriveControl::Throttle, DriveControl::Brake}, 10, {0, 1, 0, false}},
        DriveCase{"left and right steer and cancel",
                  {DriveControl::SteerLeft, DriveControl::SteerRight},
                  0,
                  {0, 0, 0, false}},
        DriveCase{"steering left while driving",
                  {DriveControl::SteerLeft, DriveControl::Throttle},
                  40,
                  {1, 0, -1, false}},
        DriveCase{"handbrake beats the throttle",
                  {DriveControl::Throttle, DriveControl::Handbrake, DriveControl::SteerRight},
                  40,
                  {0, 1, 1, false}}),
    [](const auto& info) {
        // Test names may not contain spaces, so "both pedals brake" becomes "both_pedals_brake".
        // Names must still differ after this, or registration fails.
        std::string n = info.param.name;
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST(KeyboardDriverRelease, LettingGoAndReleaseAllClearTheControls) {
    kits::KeyboardDriver driver;
    driver.Set(DriveControl::Throttle, true);
    driver.Set(DriveControl::SteerLeft, true);
    // Only the throttle is let go; the left key keeps anyHeld true until ReleaseAll.
    driver.Set(DriveControl::Throttle, false);
    EXPECT_TRUE(driver.anyHeld());
    EXPECT_FALSE(driver.held(DriveControl::Throttle));
    driver.ReleaseAll();
    EXPECT_FALSE(driver.anyHeld());
    EXPECT_FLOAT_EQ(driver.CommandFor(0).steer, 0.0f);
}

}  // namespace
