/*
 * Checks when a truck's position or attitude fails the level. The truck is laid over, moved off
 * the map or dropped below the ground by hand, frames are run, and the watch, the fail panel and
 * the log are compared. The truck is kinematic, so it stays where a test puts it and only the
 * watch's own rules decide.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/physics/Rigidbody.h"
#include "game/gameplay/GameMngr.h"
#include "game/gameplay/LevelFailWatch.h"
#include "tests/support/GameFixture.h"

namespace {

using game::GameMngr;

/// A career level with the truck held by hand (kinematic), so a test can lay it where it likes.
class LevelFailWatchTest : public testing_support::GameFixture {
protected:
    // The level runs for half a second before the controller, the truck and the watch are looked
    // up, since they come into being with the scene. home keeps the starting place for tests that
    // move the truck.
    void SetUp() override {
        store().SetInt("CurrentMode", 0);
        store().SetInt("SelectedLevel", 0);
        Load("GameMenu");
        Run(0.5);
        gm = GameMngr::instance.Get();
        ASSERT_NE(gm, nullptr);
        truck = gm->playerClone.Get();
        ASSERT_NE(truck, nullptr);
        truck->GetComponent<engine::Rigidbody>()->isKinematic = true;
        watch = dynamic_cast<game::LevelFailWatch*>(e.FindComponentByType("LevelFailWatch"));
        ASSERT_NE(watch, nullptr);
        home = truck->position();
    }
    long FailLines() {
        const auto& lines = e.log().Lines();
        // Compares the whole text, so longer messages that merely contain the word are not
        // counted.
        return std::count_if(lines.begin(), lines.end(), [](const auto& l) { return l.text == "fail"; });
    }
    bool FailShown() { return gm->failPanel->activeInHierarchy(); }

    GameMngr* gm = nullptr;
    engine::GameObject* truck = nullptr;
    game::LevelFailWatch* watch = nullptr;
    glm::vec3 home{0.0f};
};

TEST_F(LevelFailWatchTest, AnOverturnedTruckFailsTheLevelAfterThreeSeconds) {
    struct Case {
        float rollDegrees;
        double seconds;
        bool fails;
    };
    // A roll of 50 degrees is tolerated even for 5 s. At 90 degrees 2.9 s are not enough and 3.0 s
    // are; lying on the roof follows the same limit.
    const Case cases[] = {{50, 5.0, false}, {90, 2.9, false}, {90, 3.0, true}, {180, 3.0, true}};
    for (const Case& c : cases) {
        // Loads a new level for each case, so a failure or a started count does not carry over
        // into the next one.
        SetUp();
        truck->SetRotation(engine::EulerDegrees(0, 0, c.rollDegrees));
        // Count the physics steps, not the frames: 3 s of game time is exactly 150 steps of 0.02 s.
        const long steps = std::lround(c.seconds / e.time().fixedDeltaTime());
        const double start = e.time().time();
        // Stops half a step early to absorb rounding in the summed time: 2.9 s are 145 steps, and
        // the loop ends once 144.5 steps, or 2.89 s, are reached. At 50 degrees the count never
        // gets there, so the clock ends the loop after 5.5 s.
        while (watch->overturnedFor() < (steps - 0.5) * e.time().fixedDeltaTime() && !watch->failed() &&
               e.time().time() - start < c.seconds + 0.5)
            e.RunFrame();
        EXPECT_EQ(watch->failed(), c.fails) << c.rollDegrees << " degrees for " << c.seconds << " s";
        EXPECT_EQ(FailShown(), c.fails);
        if (!c.fails) {
            // Righted in time, the count starts again.
            truck->SetRotation(engine::EulerDegrees(0, 0, 0));
            Run(0.1);
            EXPECT_DOUBLE_EQ(watch->overturnedFor(), 0.0);
            EXPECT_FALSE(FailShown());
        }
    }
}

TEST_F(LevelFailWatchTest, LeavingTheMapFailsTheLevelOnce) {
    truck->SetPosition({5000, 0.5f, 0});
    Run(0.2);
    EXPECT_TRUE(watch->failed());
    EXPECT_TRUE(FailShown());
    EXPECT_FALSE(gm->canFail);
    // The truck is still outside, so two more seconds would show a failure that is reported
    // repeatedly.
    Run(2.0);
    EXPECT_EQ(FailLines(), 1);
    EXPECT_TRUE(e.log().Contains("the truck left the map; the level is failed"));
}

TEST_F(LevelFailWatchTest, FallingBelowTheGroundFailsButAHiddenTruckIsNotWatched) {
    // Hidden (a pause, the cow level on foot): nothing is watched.
    truck->SetActive(false);
    // Off the map and below the ground at once, so either rule would fail the level if a hidden
    // truck were watched.
    truck->SetPosition({5000, -50, 0});
    Run(1.0);
    EXPECT_FALSE(watch->failed());
    truck->SetActive(true);
    // Back at its starting x and z, so only the height can be the cause, as the logged reason
    // confirms.
    truck->SetPosition({home.x, -20, home.z});
    Run(0.2);
    EXPECT_TRUE(watch->failed());
    EXPECT_TRUE(e.log().Contains("the truck fell below the ground; the level is failed"));
}

}  // namespace
