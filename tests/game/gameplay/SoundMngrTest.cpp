#include <gtest/gtest.h>

#include "game/gameplay/GameMngr.h"
#include "game/gameplay/SoundMngr.h"
#include "tests/support/GameFixture.h"

namespace {

using game::GameMngr;
using game::SoundMngr;

class SoundMngrTest : public testing_support::GameFixture {
protected:
    GameMngr& StartCareer() {
        store().SetInt("CurrentMode", 0);
        Load("GameMenu");
        e.RunFrame();
        return *GameMngr::instance.Get();
    }
    SoundMngr& Manager() { return *SoundMngr::Live(); }
    engine::AudioSource& Source() { return *Manager().audioSource.Get(); }
    /// Horn voices sounding on the manager's source (a level plays other effects of its own meanwhile).
    size_t Horns() {
        size_t n = 0;
        for (const auto& v : Source().Voices()) n += v.clip->name == "horn";
        return n;
    }
    /// The source's own clip is the refuelling clip and sounds.
    bool RefuelSounding() {
        for (const auto& v : Source().Voices())
            if (v.clip == Manager().clips[static_cast<size_t>(game::ClipsList::Refuel)]) return true;
        return false;
    }
};

TEST_F(SoundMngrTest, TheHornIsIgnoredWhileTheSourcePlaysAndSoundsAgainOnceItIsQuiet) {
    GameMngr& gm = StartCareer();
    ASSERT_NE(SoundMngr::Live(), nullptr);
    gm.HornSound();
    e.RunFrame();
    gm.HornSound();
    EXPECT_EQ(Horns(), 1u);
    EXPECT_TRUE(Manager().isOffHorn());

    // Another effect keeps the source busy after the horn has ended: still blocked.
    Run(0.8);
    Manager().Victory();
    Run(0.3);
    gm.HornSound();
    EXPECT_EQ(Horns(), 0u);

    Run(2.0);
    EXPECT_FALSE(Source().isPlaying());
    EXPECT_FALSE(Manager().isOffHorn());
    gm.HornSound();
    EXPECT_EQ(Horns(), 1u);
}

TEST_F(SoundMngrTest, PauseStopsTheRefuelLoopAndResumeRestartsItWhileTheRefuelScreenShows) {
    GameMngr& gm = StartCareer();
    Manager().Refuel(true);
    Run(3.0);  // longer than the clip: it loops
    EXPECT_TRUE(RefuelSounding());
    EXPECT_TRUE(Source().loop);

    gm.LevelPause();
    EXPECT_FALSE(RefuelSounding());
    EXPECT_FALSE(Source().loop);
    EXPECT_EQ(Source().clip->name, "refuel_loop");  // the clip stays
    // The refuelling display is up: the resume itself brings the loop back, before the display's
    // own events run again.
    gm.refillBGParent->SetActive(true);
    gm.LevelResume();
    EXPECT_TRUE(RefuelSounding());
    Run(1.0);
    EXPECT_TRUE(RefuelSounding());
    EXPECT_TRUE(Source().loop);

    gm.LevelPause();
    gm.refillBGParent->SetActive(false);
    gm.LevelResume();
    EXPECT_FALSE(RefuelSounding());
}

TEST_F(SoundMngrTest, TheRefuellingDisplayLoopsTheRefuelSoundWhileItShows) {
    Load("Logo");  // the manager that survives, as in play
    e.RunFrame();
    GameMngr& gm = StartCareer();
    EXPECT_FALSE(RefuelSounding());
    gm.LocalFuel();
    Run(0.2);
    EXPECT_TRUE(RefuelSounding());
    EXPECT_TRUE(Source().loop);
    Run(1.5);
    EXPECT_FALSE(gm.LocalFuelFilling->activeSelf());
    EXPECT_FALSE(RefuelSounding());
    EXPECT_FALSE(e.log().ContainsPrefix("AnimationEvent"));
}

TEST_F(SoundMngrTest, PauseAndResumePlayNoRefuelSoundWhenRefuelWasNeverCalled) {
    GameMngr& gm = StartCareer();
    gm.refillBGParent->SetActive(true);
    gm.LevelPause();
    gm.LevelResume();
    EXPECT_EQ(Source().clip, nullptr);
    EXPECT_FALSE(RefuelSounding());
    gm.refillBGParent->SetActive(false);  // before the display's own events start the loop
    e.RunFrame();
    for (const auto& v : Source().Voices()) EXPECT_EQ(v.clip->name, "click");
}

TEST_F(SoundMngrTest, ClicksInAPausedLevelSoundAndEndInsteadOfWaitingForTheResume) {
    GameMngr& gm = StartCareer();
    gm.LevelPause();
    Manager().ButtonClick();
    EXPECT_EQ(Source().oneShotCount(), 2u);  // the pause button's and this one
    Run(0.2);
    EXPECT_EQ(Source().oneShotCount(), 0u);
    EXPECT_FALSE(Source().isPlaying());
}

TEST_F(SoundMngrTest, ASecondManagerDestroysItselfAndTheFirstSurvivesSceneLoads) {
    Load("Logo");
    e.RunFrame();
    SoundMngr* first = SoundMngr::Live();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->gameObject().scene(), &e.survivors());

    StartCareer();  // the gameplay scene has its own manager
    EXPECT_EQ(SoundMngr::Live(), first);
    int live = 0;
    for (engine::Component* c : e.AllComponents())
        if (dynamic_cast<SoundMngr*>(c) != nullptr) ++live;
    EXPECT_EQ(live, 1);
    EXPECT_EQ(first->clips.size(), 9u);
    EXPECT_TRUE(first->audioSource);
}

TEST_F(SoundMngrTest, AMissingClipSkipsThePlayWithOneError) {
    StartCareer();
    Manager().clips.resize(3);
    const size_t errors = e.log().ErrorCount();
    Manager().HornButton();
    Manager().Refuel(true);
    EXPECT_EQ(e.log().ErrorCount(), errors + 2);
    EXPECT_TRUE(e.log().Contains("SoundMngr: no clip at index 8 (clips holds 3)"));
    EXPECT_TRUE(e.log().Contains("SoundMngr: no clip at index 4 (clips holds 3)"));
    EXPECT_EQ(Source().oneShotCount(), 0u);
    EXPECT_FALSE(Source().isPlaying());
}

}  // namespace
