/*
 * Checks that a rewind puts the truck, its fuel and its cargo back to how they were some seconds
 * ago while the level's time goes on counting. TruckDiary keeps its own record at every physics
 * step, keyed by the level clock. A test drives, pauses or fails, taps the rewind button and lets
 * the backward picture finish. It then compares the truck with the diary entry at the clock the
 * rewind reports, and calls Drive to go on from there.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <map>

#include "engine/ui/Button.h"
#include "game/gameplay/LevelFailWatch.h"
#include "game/gameplay/TruckRewind.h"
#include "tests/support/CareerFixture.h"

namespace {

using game::TruckRewind;

/// Writes down the truck at every physics step, by the rewind's level clock, to compare with.
class TruckDiary : public engine::Component {
public:
    std::string_view TypeName() const override { return "TruckDiary"; }
    struct Entry {
        engine::Pose pose;
        float fuel = 0;
        bool wood = false;
    };
    engine::Handle<TruckRewind> rewind;
    engine::Handle<game::PlayerMngr> record;
    engine::Handle<kits::VehicleController> vehicle;
    // Looked up with at(), which needs the exact same double and throws without it. This works
    // because the keys and rewoundToClock() come from the same level clock.
    std::map<double, Entry> entries;
    void FixedUpdate() override {
        // The handles are filled in only after the component has been added, so a step without
        // them writes nothing.
        if (!rewind || !vehicle) return;
        entries[rewind->levelClock()] = {vehicle->gameObject().pose(), vehicle->fuelTank, record->wood->activeSelf()};
    }
};

/// Level 0 with its checkpoints switched off (no zone takes the truck) and the truck driven in a
/// wide curve by hand.
class TruckRewindTest : public testing_support::CareerFixture {
protected:
    // The first 1.5 s run before the diary exists and are missing from it. A test therefore has to
    // drive longer than it rewinds, as with 20 s of driving against 15 s back.
    void SetUp() override {
        StartLevel(0);
        Run(1.5);
        for (auto& c : levelMngr->checkpoints) c->SetActive(false);
        rewind = gm->gameObject().GetComponent<TruckRewind>();
        ASSERT_TRUE(rewind);
        vehicle->canControl = true;
        vehicle->input.throttle = 0.7f;
        vehicle->input.steer = 0.35f;
        diary = e.activeScene()->CreateObject("Diary").AddComponent<TruckDiary>();
        diary->rewind = rewind;
        diary->record = record;
        diary->vehicle = vehicle;
    }
    /// Taps `button` as a player would: only while it is shown and interactable.
    static bool Tap(const engine::Handle<engine::GameObject>& panel) {
        for (size_t i = 0; i < panel->childCount(); ++i) {
            engine::GameObject* child = panel->GetChild(i);
            // Looks only at the panel's direct children. The pause, fail and rewind panels each
            // have a button of this name, so the caller picks one by its panel.
            if (child->name() != "RewindButton") continue;
            auto* b = child->GetComponent<engine::Button>();
            // A button that is hidden or greyed out gives false, the same as a panel without one.
            if (!child->activeInHierarchy() || !b->interactable) return false;
            b->Click();
            return true;
        }
        return false;
    }
    static double DegreesBetween(const glm::quat& a, const glm::quat& b) {
        // Opposite signs of a quaternion mean the same rotation, so the sign is dropped. The cap
        // at 1 protects acos from rounding.
        return glm::degrees(2.0 * std::acos(std::min(1.0f, std::fabs(glm::dot(a, b)))));
    }

    engine::Handle<TruckRewind> rewind;
    engine::Handle<TruckDiary> diary;
};

TEST_F(TruckRewindTest, EachTapTakesTheTruckFiveSecondsBackUpToFifteen) {
    Run(12.0);
    record->wood->SetActive(true);  // cargo that came on in the last seconds goes back off
    Run(8.0);
    const double pausedAt = rewind->levelClock();
    const float fuelAtPause = vehicle->fuelTank;
    gm->LevelPause();
    e.RunFrame();
    ASSERT_TRUE(rewind->CanRewind());

    for (int tap = 1; tap <= 4; ++tap) {
        // The first tap hides the pause panel, so the later ones must use the button on the rewind
        // panel.
        const bool tapped = Tap(tap == 1 ? gm->pausePanel : rewind->rewindPanel);
        EXPECT_EQ(tapped, tap <= 3) << "tap " << tap << ": 15 s is as far as it goes";
        if (!tapped) break;
        EXPECT_TRUE(Active(truck)) << "the truck shows while it rewinds";
        EXPECT_TRUE(Active(rewind->rewindPanel));
        EXPECT_FALSE(Active(gm->pausePanel));
        EXPECT_FALSE(Active(gm->CanvesDrive)) << "the driving HUD makes way";
        Run(0.6);  // the picture runs backwards for half a second of real time
        const double back = 5.0 * tap;
        // The rewind may land up to 0.1 s off the round figure, so the diary is read at the clock
        // it reports and not at pausedAt - back. The 1e-9 allows for rounding when it is off by
        // exactly 0.1 s.
        EXPECT_NEAR(rewind->rewoundToClock(), pausedAt - back, 0.1 + 1e-9);
        const TruckDiary::Entry& then = diary->entries.at(rewind->rewoundToClock());
        EXPECT_LT(glm::distance(truck->position(), then.pose.position), 0.01f) << back << " s back";
        EXPECT_LT(DegreesBetween(truck->rotation(), then.pose.rotation), 1.0) << back << " s back";
        // The diary writes after the truck's own step has burnt one more step's fuel (about 0.02).
        EXPECT_NEAR(vehicle->fuelTank, then.fuel, 0.05f);
        EXPECT_GT(vehicle->fuelTank, fuelAtPause);
        // The cargo came on 8 s before the pause, so it is still there after 5 s back and gone
        // after 10 s and 15 s.
        EXPECT_EQ(record->wood->activeSelf(), then.wood);
        EXPECT_EQ(rewind->levelClock(), pausedAt) << "the world stands still while it rewinds";
    }
    EXPECT_FALSE(record->wood->activeSelf());

    rewind->Drive();
    EXPECT_FALSE(Active(rewind->rewindPanel));
    EXPECT_TRUE(Active(gm->CanvesDrive));
    EXPECT_EQ(e.time().timeScale(), 1.0);
    EXPECT_TRUE(vehicle->engineRunning);
    const glm::vec3 from = truck->position();
    Run(1.0);
    EXPECT_GT(glm::distance(truck->position(), from), 1.0f) << "the truck drives on from there";
    EXPECT_GT(rewind->levelClock(), pausedAt) << "the undone time still counts";
}

TEST_F(TruckRewindTest, ARewindIsUsedOncePerCheckpointLeg) {
    // Longer than the five seconds of a tap, so there is history enough to go back to.
    Run(6.0);
    gm->LevelPause();
    e.RunFrame();
    ASSERT_TRUE(Tap(gm->pausePanel));
    Run(0.6);
    rewind->Drive();
    Run(6.0);
    gm->LevelPause();
    e.RunFrame();
    EXPECT_FALSE(rewind->CanRewind());
    EXPECT_FALSE(Tap(gm->pausePanel)) << "the pause panel's button is not interactable";
    gm->LevelResume();

    // The next checkpoint opens a new leg with a new history.
    levelMngr->CheckpointComplete();
    // Sets up the new leg as SetUp did the first: no active checkpoint and the truck under
    // control, so the next 6 s are free driving that fills the new history.
    for (auto& c : levelMngr->checkpoints) c->SetActive(false);
    vehicle->canControl = true;
    Run(6.0);
    gm->LevelPause();
    e.RunFrame();
    EXPECT_TRUE(Tap(gm->pausePanel));
}

TEST_F(TruckRewindTest, ARewindFromTheFailPanelTakesTheFailureBack) {
    Run(8.0);
    truck->SetRotation(engine::EulerDegrees(0, 0, 180));  // over on its side
    // The truck was turned over at 8 s and the run goes to 11.5 s at most. Five seconds back is
    // then 6.5 s or earlier, before it went over.
    Run(3.5);
    auto* watch = dynamic_cast<game::LevelFailWatch*>(e.FindComponentByType("LevelFailWatch"));
    ASSERT_TRUE(watch->failed());
    ASSERT_TRUE(Active(gm->failPanel));
    EXPECT_FALSE(vehicle->engineRunning);

    ASSERT_TRUE(Tap(gm->failPanel));
    Run(0.6);
    EXPECT_FALSE(Active(gm->failPanel));
    const TruckDiary::Entry& then = diary->entries.at(rewind->rewoundToClock());
    EXPECT_LT(DegreesBetween(truck->rotation(), then.pose.rotation), 1.0);
    EXPECT_NEAR(vehicle->fuelTank, then.fuel, 0.05f);
    rewind->Drive();
    EXPECT_TRUE(gm->canFail);
    EXPECT_FALSE(watch->failed());
    EXPECT_TRUE(vehicle->engineRunning);
    // The y part of the turned up vector is the cosine of the tilt, so 0.9 allows about 26
    // degrees.
    const glm::vec3 up = truck->rotation() * glm::vec3(0, 1, 0);
    EXPECT_GT(up.y, 0.9f) << "back on its wheels";
    // It can fail again, and report it again.
    truck->SetRotation(engine::EulerDegrees(0, 0, 180));
    Run(3.5);
    EXPECT_TRUE(Active(gm->failPanel));
}

}  // namespace
