#include "app/FramePacer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "tests/support/TempFolder.h"

namespace {

using namespace std::chrono_literals;
using TimePoint = app::FramePacer::TimePoint;

// A wall clock that a test moves by hand: work takes what the test says, sleeps are recorded.
struct FakeWall {
    TimePoint now{};
    std::vector<std::chrono::duration<double, std::milli>> sleeps;
    app::FramePacer::WallClock Clock() {
        return {[this] { return now; },
                [this](TimePoint t) {
                    sleeps.emplace_back(t - now);
                    now = t;
                }};
    }
};

TEST(FramePacerTest, AFrameSleepsOnlyWhatIsLeftOfItsSlot) {
    testing_support::TempFolder folder;
    engine::Engine e({folder.path(), true});
    FakeWall wall;
    wall.now += 450ms;  // a slow boot before the first frame must not be waited out again
    e.AddSystem(std::make_unique<app::FramePacer>(e, wall.Clock()));
    e.RunFrame(1.0 / 60.0);  // anchors the pace
    EXPECT_TRUE(wall.sleeps.empty());
    for (int frame = 0; frame < 5; ++frame) {
        wall.now += 2ms;  // the frame's own work
        e.RunFrame(1.0 / 60.0);
    }
    ASSERT_EQ(wall.sleeps.size(), 5u);
    for (auto slept : wall.sleeps) EXPECT_NEAR(slept.count(), 1000.0 / 60.0 - 2.0, 0.01);
}

TEST(FramePacerTest, AFrameThatOverranItsSlotDoesNotSleep) {
    testing_support::TempFolder folder;
    engine::Engine e({folder.path(), true});
    FakeWall wall;
    e.AddSystem(std::make_unique<app::FramePacer>(e, wall.Clock()));
    e.RunFrame(1.0 / 60.0);
    wall.now += 30ms;
    e.RunFrame(1.0 / 60.0);
    EXPECT_TRUE(wall.sleeps.empty());
}

}  // namespace
