/*
 * Loads small scenes into an engine, steps its frames by hand and compares the hooks that
 * components received with the expected order. A recording component appends its calls to one list
 * shared by the tests; the fixture clears it before a test and Take empties it, so a check sees
 * just what happened since the previous Take. Scene builders run inside the load call, so what
 * they create is carried out to the test body in handles, which read as none once the object is
 * destroyed. Callbacks hung on the recorder let a test spawn, destroy or request loads from the
 * middle of a frame.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "tests/support/TempFolder.h"

namespace {

using engine::Component;
using engine::Engine;
using engine::GameObject;
using engine::Handle;

// At namespace scope because AddComponent<Recorder>() passes the component nothing, so a recorder
// has no other way to reach the test that reads its calls.
std::vector<std::string> g_calls;

/// Writes every hook it receives as "name:Hook".
class Recorder : public Component {
public:
    std::string_view TypeName() const override { return "Recorder"; }
    // Replaced by Make straight after the component is added. A call recorded as "r:..." would
    // mean that the hook ran before the tag was set.
    std::string tag = "r";
    // Runs after the hook itself has been recorded, so whatever the callback causes stands later
    // in the list than "tag:Update".
    std::function<void(Recorder&)> onUpdate;
    std::function<void(Recorder&)> onStart;
    void Awake() override { g_calls.push_back(tag + ":Awake"); }
    void OnEnable() override { g_calls.push_back(tag + ":OnEnable"); }
    void Start() override {
        g_calls.push_back(tag + ":Start");
        if (onStart) onStart(*this);
    }
    void FixedUpdate() override { g_calls.push_back(tag + ":FixedUpdate"); }
    void Update() override {
        g_calls.push_back(tag + ":Update");
        if (onUpdate) onUpdate(*this);
    }
    void LateUpdate() override { g_calls.push_back(tag + ":LateUpdate"); }
    void OnDisable() override { g_calls.push_back(tag + ":OnDisable"); }
    void OnDestroy() override { g_calls.push_back(tag + ":OnDestroy"); }
};

GameObject& Child(GameObject& parent) {
    return parent.CreateChild("child");
}

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override { g_calls.clear(); }
    testing_support::TempFolder folder;
    Engine e{engine::EngineConfig{folder.path(), true}};

    // Sets the tag after AddComponent has returned, so it counts on being used while a scene or
    // prefab is still being built: the object wakes after the builder is done, and Awake then sees
    // the new tag.
    Recorder& Make(GameObject& g, std::string tag) {
        auto& r = g.AddComponent<Recorder>();
        r.tag = std::move(tag);
        return r;
    }
    // Hands over the calls so far and leaves an empty list, which splits the record into the
    // stretches between two calls of Take.
    std::vector<std::string> Take() { return std::exchange(g_calls, {}); }
};

TEST_F(LifecycleTest, SceneLoadWakesAfterBuildThenStartsBeforeTheFirstUpdate) {
    Handle<Recorder> a;
    e.SetBuildOrder({{"S", [&](engine::Scene& s) {
                          GameObject& g = s.CreateObject("A");
                          a = Make(g, "a");
                          a->tag = "a";  // fields set after AddComponent are seen by Awake
                          Make(Child(g), "child");
                      }}});
    e.LoadSceneNow("S");
    // Waking goes object by object, parent before child: "a" gets both Awake and OnEnable before
    // the child gets its Awake.
    EXPECT_EQ(Take(), (std::vector<std::string>{"a:Awake", "a:OnEnable", "child:Awake", "child:OnEnable"}));
    // A frame of 0.02 s is as long as one physics step, so FixedUpdate runs exactly once for both
    // recorders.
    e.RunFrame(0.02);
    // Within a frame the order is by hook first and by object second: both Starts, then both
    // FixedUpdates, and so on.
    EXPECT_EQ(Take(),
              (std::vector<std::string>{"a:Start", "child:Start", "a:FixedUpdate", "child:FixedUpdate",
                                        "a:Update", "child:Update", "a:LateUpdate", "child:LateUpdate"}));
}

TEST_F(LifecycleTest, InactiveObjectsWakeOnlyWhenActivatedAndDeactivationDisables) {
    Handle<GameObject> level;
    e.SetBuildOrder({{"S", [&](engine::Scene& s) {
                          GameObject& g = s.CreateObject("Level");
                          Make(g, "level");
                          // Switched off while the scene is still being built, before anything
                          // wakes, so neither Awake nor a matching OnDisable is recorded for it.
                          g.SetActive(false);
                          level = g;
                      }}});
    e.LoadSceneNow("S");
    e.RunFrame();
    EXPECT_TRUE(Take().empty());
    // Awake and OnEnable run inside this call, with no frame in between; Start waits for the next
    // frame.
    level->SetActive(true);
    EXPECT_EQ(Take(), (std::vector<std::string>{"level:Awake", "level:OnEnable"}));
    e.RunFrame(1.0 / 60);
    auto frame = Take();
    ASSERT_FALSE(frame.empty());
    // Just the first call is compared, so it does not matter whether this frame also has a physics
    // step.
    EXPECT_EQ(frame.front(), "level:Start");
    level->SetActive(false);
    EXPECT_EQ(Take(), (std::vector<std::string>{"level:OnDisable"}));
    e.RunFrame();
    EXPECT_TRUE(Take().empty());
}

TEST_F(LifecycleTest, ObjectsSpawnedInsideAPassJoinFromTheNextPass) {
    e.SetBuildOrder({{"S", [&](engine::Scene& s) {
                          auto& r = Make(s.CreateObject("Spawner"), "spawner");
                          r.onUpdate = [this](Recorder& self) {
                              // Limits the spawn to the second frame; without it a new object
                              // would appear in each frame and the counts below would be off.
                              if (self.engine().time().frameCount() != 2) return;
                              const engine::Prefab spawned{
                                  "Spawned", [this](GameObject& root) { Make(root, "spawned"); }};
                              self.engine().Instantiate(spawned, engine::Pose{});
                          };
                      }}});
    e.LoadSceneNow("S");
    e.RunFrame(0.001);  // frame 1: start, no physics step
    e.RunFrame(0.001);  // frame 2: spawns during Update
    auto frame2 = Take();
    // The spawned object wakes within frame 2, yet the Update pass that was already running does
    // not pick it up.
    EXPECT_EQ(std::count(frame2.begin(), frame2.end(), "spawned:Update"), 0);
    EXPECT_NE(std::find(frame2.begin(), frame2.end(), "spawned:Awake"), frame2.end());
    e.RunFrame(0.001);
    auto frame3 = Take();
    // Three frames of 0.001 s stay far below a physics step of 0.02 s, so the late Start is
    // followed by Update with no FixedUpdate to reckon with.
    EXPECT_EQ(frame3[0], "spawned:Start");
    EXPECT_EQ(std::count(frame3.begin(), frame3.end(), "spawned:Update"), 1);
}

TEST_F(LifecycleTest, DestroyAtOnceAndAtTheEndOfTheFrame) {
    Handle<GameObject> now, later;
    Handle<Recorder> laterComponent;
    e.SetBuildOrder({{"S", [&](engine::Scene& s) {
                          now = s.CreateObject("Now");
                          Make(*now, "now");
                          later = s.CreateObject("Later");
                          laterComponent = Make(*later, "later");
                          auto& killer = Make(s.CreateObject("Killer"), "killer");
                          killer.onUpdate = [&](Recorder& self) {
                              if (self.engine().time().frameCount() != 2) return;
                              self.engine().DestroyImmediate(*now);
                              EXPECT_FALSE(now);  // handles read none at once
                              self.engine().Destroy(*later);
                              EXPECT_TRUE(later);  // still there until the frame ends
                          };
                      }}});
    e.LoadSceneNow("S");
    e.RunFrame(0.001);
    // Throws away the calls of waking and of the first frame, so the checks below look at frame 2
    // alone.
    Take();
    e.RunFrame(0.001);
    auto calls = Take();
    EXPECT_NE(std::find(calls.begin(), calls.end(), "now:OnDestroy"), calls.end());
    // Destroy leaves the object in the running frame: it still gets its LateUpdate, and its
    // OnDestroy is the last call of that frame.
    EXPECT_NE(std::find(calls.begin(), calls.end(), "later:LateUpdate"), calls.end());
    EXPECT_EQ(calls.back(), "later:OnDestroy");
    EXPECT_FALSE(later);
    // A handle to a component goes empty together with the object that owned it.
    EXPECT_FALSE(laterComponent);
}

TEST_F(LifecycleTest, SceneLoadsAreDeferredAndSurvivorsStay) {
    Handle<Recorder> stays, goes;
    e.SetBuildOrder({{"First",
                      [&](engine::Scene& s) {
                          GameObject& keep = s.CreateObject("Keep");
                          stays = Make(keep, "keep");
                          goes = Make(s.CreateObject("Go"), "go");
                          // Start comes before Update in the first frame, so "Keep" has already
                          // left the scene when "Go" asks for the next one.
                          stays->onStart = [](Recorder& self) {
                              self.engine().DontDestroyOnLoad(self.gameObject());
                          };
                          goes->onUpdate = [](Recorder& self) {
                              // This just notes the request. The scene stays "First" for the rest
                              // of the pass, and the change is made before RunFrame returns.
                              self.engine().LoadScene("Second");
                              EXPECT_EQ(self.engine().activeScene()->name(), "First");
                          };
                      }},
                     {"Second", [&](engine::Scene& s) { Make(s.CreateObject("New"), "new"); }}});
    e.LoadSceneNow("First");
    e.RunFrame(0.001);
    ASSERT_EQ(e.activeScene()->name(), "Second");
    EXPECT_TRUE(stays);
    EXPECT_FALSE(goes);
    // Lookup by name also finds objects that have been moved out of the active scene to the
    // survivors.
    EXPECT_EQ(e.Find("Keep"), &stays->gameObject());
    Take();
    e.RunFrame(0.001);
    auto calls = Take();
    EXPECT_NE(std::find(calls.begin(), calls.end(), "keep:Update"), calls.end());
    EXPECT_NE(std::find(calls.begin(), calls.end(), "new:Update"), calls.end());
}

TEST_F(LifecycleTest, AClosedSceneGateHoldsTheRequestedLoadWhileTheCurrentSceneRuns) {
    int built = 0;
    e.SetBuildOrder({{"Menu", [&](engine::Scene& s) { Make(s.CreateObject("M"), "menu"); }},
                     {"Level", [&](engine::Scene& s) { ++built, Make(s.CreateObject("L"), "level"); }},
                     {"Other", [&](engine::Scene& s) { Make(s.CreateObject("O"), "other"); }}});
    bool levelFilesHere = false;
    std::vector<std::string> asked;
    // The gate is asked about the scene that was requested. False leaves the request waiting, to
    // be asked about again in the next frame.
    e.SetSceneLoadGate([&](const engine::SceneDefinition& d) {
        asked.push_back(d.name);
        return d.name != "Level" || levelFilesHere;
    });
    e.LoadSceneNow("Menu");
    e.LoadScene("Level");
    for (int frame = 0; frame < 3; ++frame) {
        Take();
        e.RunFrame(0.001);
        EXPECT_EQ(e.activeScene()->name(), "Menu");
        const auto calls = Take();
        EXPECT_NE(std::find(calls.begin(), calls.end(), "menu:Update"), calls.end()) << "frame " << frame;
    }
    // The held request stays readable as a build index, and reads as none once the scene has
    // loaded.
    EXPECT_EQ(e.pendingSceneLoad(), e.BuildIndexOf("Level"));
    EXPECT_EQ(built, 0);
    levelFilesHere = true;
    e.RunFrame(0.001);
    EXPECT_EQ(e.activeScene()->name(), "Level");
    EXPECT_EQ(built, 1);
    EXPECT_FALSE(e.pendingSceneLoad());
    // Three refused frames and the one that let it through make four questions. "Menu" is missing
    // because it was loaded with LoadSceneNow.
    EXPECT_EQ(asked, (std::vector<std::string>{"Level", "Level", "Level", "Level"}));

    // A newer request replaces the held one; LoadSceneNow does not ask.
    levelFilesHere = false;
    e.LoadSceneNow("Menu");
    e.LoadScene("Level");
    e.RunFrame(0.001);
    e.LoadScene("Other");
    e.RunFrame(0.001);
    EXPECT_EQ(e.activeScene()->name(), "Other");
    EXPECT_EQ(built, 1);
    // With no gate set the level loads even though levelFilesHere is still false.
    e.SetSceneLoadGate(nullptr);
    e.LoadScene("Level");
    e.RunFrame(0.001);
    EXPECT_EQ(e.activeScene()->name(), "Level");
}

TEST_F(LifecycleTest, SceneLoadListenersHearEveryLoadAfterItsObjectsWakeUntilRemoved) {
    e.SetBuildOrder({{"First", [&](engine::Scene& s) { Make(s.CreateObject("A"), "a"); }},
                     {"Second", [&](engine::Scene& s) { Make(s.CreateObject("B"), "b"); }}});
    std::vector<std::string> heard;
    int second = 0;
    // Captures "second" by reference: its id is assigned after this listener is added, but before
    // the first load calls it.
    const int first = e.AddSceneLoadListener([&](engine::Scene& s) {
        heard.push_back("1:" + s.name() + (g_calls.empty() ? "" : " after " + g_calls.back()));
        // Removing the other listener while called: it is not called for this load.
        if (s.name() == "Second") e.RemoveSceneLoadListener(second);
    });
    second = e.AddSceneLoadListener([&](engine::Scene& s) { heard.push_back("2:" + s.name()); });
    EXPECT_NE(first, 0);
    EXPECT_NE(first, second);
    e.LoadSceneNow("First");
    e.LoadSceneNow("Second");
    e.RemoveSceneLoadListener(first);
    e.LoadSceneNow("First");
    // Both listeners hear the first load, the first alone hears the second load because it removes
    // the other during it, and nobody hears the third: three entries in all.
    EXPECT_EQ(heard,
              (std::vector<std::string>{"1:First after a:OnEnable", "2:First", "1:Second after b:OnEnable"}));
}

/// Moves its own root to the survivors when it wakes, as surviving controllers do.
class SurvivesFromAwake : public Component {
public:
    std::string_view TypeName() const override { return "SurvivesFromAwake"; }
    // Takes the root out of the scene's list while the scene is still waking its roots, which is
    // the case the next test is about.
    void Awake() override { engine().DontDestroyOnLoad(gameObject()); }
};

TEST_F(LifecycleTest, ARootLeavingItsSceneInAwakeDoesNotKeepTheNextRootAsleep) {
    e.SetBuildOrder({{"First", [&](engine::Scene& s) {
                          // Made before "Next" on purpose: when it leaves the list, the root
                          // behind it moves up one place, and a walk by plain index would step
                          // over it.
                          s.CreateObject("Keeper").AddComponent<SurvivesFromAwake>();
                          Make(s.CreateObject("Next"), "next");
                      }}});
    e.LoadSceneNow("First");
    EXPECT_EQ(Take(), (std::vector<std::string>{"next:Awake", "next:OnEnable"}));
    EXPECT_EQ(e.survivors().roots().size(), 1u);
}

/// Destroys its own object at once when it wakes, as a duplicate controller does.
class DestroysItselfInAwake : public Component {
public:
    std::string_view TypeName() const override { return "DestroysItselfInAwake"; }
    // The object is destroyed from inside its own hook, so nothing of it may be used after this
    // call.
    void Awake() override { engine().DestroyImmediate(gameObject()); }
    void Update() override { ++updates; }
    int updates = 0;
    char ballast[2048] = {};  // as big as a real controller: its memory goes back to the heap
};

// A scene loaded at once whose wake destroys objects: their memory goes at the end of the load, so
// they must have left the frame loop by then (a stale entry would be called on freed memory).
TEST_F(LifecycleTest, ObjectsDestroyedWhileASceneLoadsAtOnceNeverReachTheFrameLoop) {
    e.SetBuildOrder({{"Dup", [&](engine::Scene& s) {
                          s.CreateObject("Duplicate").AddComponent<DestroysItselfInAwake>();
                          Make(s.CreateObject("Stays"), "stays");
                      }}});
    // Loading the same scene repeatedly also tears down the "Stays" of the previous round, and
    // gives a stale entry several chances to show.
    for (int load = 0; load < 3; ++load) {
        e.LoadSceneNow("Dup");
        // Whatever comes next reuses the freed memory; these bytes read as a live component's flags.
        std::vector<std::unique_ptr<char[]>> reuse;
        for (int i = 0; i < 16; ++i) {
            // Blocks of the same size as the destroyed component make it likely that the heap
            // hands out its old memory again. They are held until the round ends, so the frame
            // below runs while they are filled.
            reuse.emplace_back(new char[sizeof(DestroysItselfInAwake)]);
            std::memset(reuse.back().get(), 0x0B, sizeof(DestroysItselfInAwake));
        }
        Take();
        e.RunFrame();
        const auto calls = Take();
        EXPECT_NE(std::find(calls.begin(), calls.end(), "stays:Update"), calls.end());
    }
}

TEST_F(LifecycleTest, PhysicsStepsAreFixedAndStopAtTimeScaleZero) {
    e.SetBuildOrder({{"S", [&](engine::Scene& s) { Make(s.CreateObject("A"), "a"); }}});
    e.LoadSceneNow("S");
    e.RunFor(1.0);  // 60 frames of 1/60 s: 50 steps of 0.02 s
    auto calls = Take();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "a:FixedUpdate"), 50);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "a:Update"), 60);
    // At scale zero frames still run and Update is still called 60 times, but game time gains
    // nothing, so no physics step ever comes due.
    e.time().SetTimeScale(0);
    const double before = e.time().time();
    e.RunFor(1.0);
    calls = Take();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "a:FixedUpdate"), 0);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "a:Update"), 60);
    EXPECT_DOUBLE_EQ(e.time().time(), before);
    // Real time ignores the scale: one second before and one after make 2.0. The tolerance absorbs
    // the rounding of adding up many frames of 1/60 s.
    EXPECT_NEAR(e.time().realtimeSinceStartup(), 2.0, 1e-6);
}

}  // namespace
