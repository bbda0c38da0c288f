/*
 * Checks when routines and delayed calls run, and what stops them. A scene with one Timed
 * component is loaded for each test; its routines stamp the clock or note their steps, and the
 * tests move time on with RunFor and compare the records. Timing is exact to a frame, since waits
 * are looked at while frames run.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "tests/support/TempFolder.h"

namespace {

using engine::Engine;
using engine::GameObject;
using engine::Handle;

/// Runs a routine that records the game time at each of its steps.
class Timed : public engine::Component {
public:
    std::string_view TypeName() const override { return "Timed"; }
    std::vector<double> stamps;
    std::vector<std::string> steps;
    Handle<GameObject> deactivateInStep;

    engine::Routine Game() {
        stamps.push_back(time().time());
        co_await engine::WaitForSeconds(1);
        stamps.push_back(time().time());
        co_await engine::WaitForSeconds(0.5);
        stamps.push_back(time().time());
    }
    engine::Routine Real() {
        co_await engine::WaitForSecondsRealtime(1);
        stamps.push_back(time().realtimeSinceStartup());
    }
    engine::Routine Frames() {
        for (int i = 0; i < 3; ++i) {
            // The first stamp is taken as soon as the routine starts, before any frame is awaited.
            stamps.push_back(static_cast<double>(time().frameCount()));
            co_await engine::NextFrame();
        }
    }
    engine::Routine SelfDeactivating() {
        co_await engine::WaitForSeconds(1);
        steps.push_back("before");
        // Switching off its own object drops this routine, but it cannot be cut off between two
        // waits, so the next line still runs.
        if (GameObject* g = deactivateInStep.Get()) g->SetActive(false);
        steps.push_back("after");  // the step in progress finishes
        co_await engine::WaitForSeconds(1);
        steps.push_back("never");
    }
    // Writes the game time in rounded hundredths of a second: 1.25 s gives 125.5, cut to
    // "ping@125". Adding 0.5 keeps a time just under the mark from losing a whole unit.
    void Ping() { steps.push_back("ping@" + std::to_string(static_cast<int>(time().time() * 100 + 0.5))); }
};

class RoutineTest : public ::testing::Test {
protected:
    RoutineTest() {
        // Delayed calls find their method by type and operation name, so Ping has to be registered
        // before a test invokes it.
        e.bindings().Type("Timed").Op("Ping", &Timed::Ping);
        e.SetBuildOrder(
            {{"S", [this](engine::Scene& s) { timed = s.CreateObject("T").AddComponent<Timed>(); }}});
        e.LoadSceneNow("S");
    }
    testing_support::TempFolder folder;
    Engine e{engine::EngineConfig{folder.path(), true}};
    Handle<Timed> timed;
};

TEST_F(RoutineTest, GameWaitsFollowTheGameClockAndHoldWhilePaused) {
    timed->StartCoroutine(timed->Game());
    ASSERT_EQ(timed->stamps.size(), 1u);  // runs at once up to its first wait
    e.RunFor(0.5);
    e.time().SetTimeScale(0);
    e.RunFor(5);  // a paused game clock holds the wait
    EXPECT_EQ(timed->stamps.size(), 1u);
    e.time().SetTimeScale(1);
    e.RunFor(0.5);
    ASSERT_EQ(timed->stamps.size(), 2u);
    // A wait ends in the first frame at or after its due time, so it may be late by up to one
    // frame of 1/60 s, never early.
    EXPECT_NEAR(timed->stamps[1] - timed->stamps[0], 1.0, 1.0 / 60 + 1e-9);
    e.time().SetTimeScale(0.5);  // half speed: 0.5 s of game time takes 1 s
    // 0.9 s at half speed is 0.45 s of game time, short of the 0.5 s awaited; the next 0.2 s bring
    // it to 0.55 s.
    e.RunFor(0.9);
    EXPECT_EQ(timed->stamps.size(), 2u);
    e.RunFor(0.2);
    EXPECT_EQ(timed->stamps.size(), 3u);
}

TEST_F(RoutineTest, RealtimeWaitsIgnoreTheTimeScale) {
    e.time().SetTimeScale(0);
    timed->StartCoroutine(timed->Real());
    e.RunFor(0.99);
    EXPECT_TRUE(timed->stamps.empty());
    // Brings real time to 1.04 s, past the 1 s wait, with the game clock still stopped.
    e.RunFor(0.05);
    EXPECT_EQ(timed->stamps.size(), 1u);
}

TEST_F(RoutineTest, NextFrameResumesOncePerFrame) {
    timed->StartCoroutine(timed->Frames());
    // One stamp exists already, so two frames make three.
    e.RunFrame();
    e.RunFrame();
    ASSERT_EQ(timed->stamps.size(), 3u);
    EXPECT_EQ(timed->stamps[1] - timed->stamps[0], 1);
    EXPECT_EQ(timed->stamps[2] - timed->stamps[1], 1);
}

TEST_F(RoutineTest, DeactivationStopsRoutinesAfterTheStepInProgress) {
    timed->deactivateInStep = timed->gameObject();
    timed->StartCoroutine(timed->SelfDeactivating());
    e.RunFor(1.1);
    EXPECT_EQ(timed->steps, (std::vector<std::string>{"before", "after"}));
    // The routine is removed, not just held, which is why switching the object on again cannot
    // resume it.
    EXPECT_EQ(e.routines().Count(), 0u);
    timed->gameObject().SetActive(true);  // reactivation does not bring it back
    e.RunFor(2);
    EXPECT_EQ(timed->steps.size(), 2u);
}

TEST_F(RoutineTest, DisablingOnlyTheComponentKeepsRoutinesRunning) {
    timed->StartCoroutine(timed->Game());
    timed->SetEnabled(false);
    // The waits add up to 1.5 s, so 1.6 s is enough for all three stamps. Unlike an inactive
    // object, a disabled component keeps its routines.
    e.RunFor(1.6);
    EXPECT_EQ(timed->stamps.size(), 3u);
}

TEST_F(RoutineTest, DestroyedOwnersDropTheirRoutinesAndDelayedCalls) {
    timed->StartCoroutine(timed->Game());
    timed->Invoke("Ping", 0.5);
    e.Destroy(timed->gameObject());
    // Destroy takes effect at the end of a frame, so one has to run before the handle reads none.
    e.RunFrame();
    EXPECT_FALSE(timed);
    EXPECT_EQ(e.routines().Count(), 0u);
    EXPECT_FALSE(e.log().ContainsPrefix("no operation"));
}

TEST_F(RoutineTest, DelayedAndRepeatedCallsByName) {
    timed->Invoke("Ping", 0.5);
    timed->InvokeRepeating("Ping", 1.0, 0.25);
    // The repeats fall at 1.0, 1.25 and 1.5 s; the next one, at 1.75 s, lies outside the run.
    e.RunFor(1.55);
    EXPECT_EQ(timed->steps, (std::vector<std::string>{"ping@50", "ping@100", "ping@125", "ping@150"}));
    timed->CancelInvoke("Ping");
    // Without the cancel this second would bring four more calls, from 1.75 to 2.5 s.
    e.RunFor(1);
    EXPECT_EQ(timed->steps.size(), 4u);
}

TEST_F(RoutineTest, UnknownDelayedCallIsAnErrorLine) {
    // This name was not registered, so the lookup fails and leaves a log line made of the type and
    // operation names.
    timed->Invoke("Nope", 0);
    e.RunFrame();
    EXPECT_TRUE(e.log().Contains("no operation Timed.Nope"));
}

}  // namespace
