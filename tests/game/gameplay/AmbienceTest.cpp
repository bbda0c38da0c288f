/*
 * Covers the sound and light around a drive: the music switch, the radio stations, the sky and
 * headlights by level, and the canvas buttons. Tests write settings, mode and level to the store,
 * load a driving scene and work through the GameMngr found there. What can be heard, meaning the
 * mute flag and the lock icon, is checked apart from the saved Radio value, because the two can
 * disagree.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/render/SceneGatherer.h"
#include "engine/ui/Button.h"
#include "game/gameplay/GameMngr.h"
#include "game/gameplay/RadioManager.h"
#include "game/gameplay/SoundMngr.h"
#include "tests/support/GameFixture.h"

namespace {

using game::GameMngr;
using game::RadioManager;

class AmbienceTest : public testing_support::GameFixture {
protected:
    // Mode 1 loads FreeMode and other modes load GameMenu. The reference is fetched after the
    // load, so a test that starts another run has to use the newly returned one.
    GameMngr& StartRun(int mode, int level = 0) {
        store().SetInt("CurrentMode", mode);
        store().SetInt("SelectedLevel", level);
        Load(mode == 1 ? "FreeMode" : "GameMenu");
        e.RunFrame();
        return *GameMngr::instance.Get();
    }
    static engine::AudioSource& Music(GameMngr& gm) { return *gm.music->GetComponent<engine::AudioSource>(); }
    static bool LockShown(GameMngr& gm) { return gm.radioLock->activeInHierarchy(); }
    RadioManager& Radio() { return *static_cast<RadioManager*>(e.FindComponentByType("RadioManager")); }
    size_t Clicks() {
        size_t n = 0;
        // Adds 1 for each voice playing the click clip. It counts the voices present at this
        // moment, so a click that has died away is no longer included and tests compare counts
        // taken close together.
        for (const auto& v : game::SoundMngr::Live()->audioSource->Voices()) n += v.clip->name == "click";
        return n;
    }
};

TEST_F(AmbienceTest, TheMusicSwitchByTheSavedMusicAndRadioSettings) {
    struct Case {
        int music, radio;
        bool startMuted;
        // after the first and the second press of the music button
        int radioAfter1;
        bool mutedAfter1;
        int radioAfter2;
        bool mutedAfter2;
    };
    // A load with Music 0 starts audible whatever Radio holds, but a press flips Radio and sets
    // the mute from the new value. With Radio 1 the first press therefore stores 0 and stays
    // audible, and the second stores 1 and mutes. With Music 1 a press changes neither Radio nor
    // the mute.
    const Case cases[] = {
        {1, 0, true, 0, true, 0, true},  // music off in the settings: the button only clicks
        {1, 1, true, 1, true, 1, true},
        {0, 0, false, 1, true, 0, false},  // on, off, on
        {0, 1, false, 0, false, 1, true},  // starts audible; the first press changes nothing audible
    };
    for (const Case& c : cases) {
        store().SetInt("Music", c.music);
        store().SetInt("Radio", c.radio);
        GameMngr& gm = StartRun(0);
        const auto label = "Music " + std::to_string(c.music) + " Radio " + std::to_string(c.radio);
        EXPECT_EQ(Music(gm).mute, c.startMuted) << label;
        EXPECT_EQ(LockShown(gm), c.startMuted) << label;
        // Expected in the muted cases as well: muting silences the source without stopping it.
        EXPECT_TRUE(Music(gm).isPlaying()) << label;

        const size_t clicks = Clicks();  // the manager survives from the previous case
        gm.ToggleMusic();
        EXPECT_EQ(store().GetInt("Radio"), c.radioAfter1) << label;
        EXPECT_EQ(Music(gm).mute, c.mutedAfter1) << label;
        EXPECT_EQ(LockShown(gm), c.mutedAfter1) << label;
        EXPECT_EQ(Clicks(), clicks + 1) << label;
        gm.ToggleMusic();
        EXPECT_EQ(store().GetInt("Radio"), c.radioAfter2) << label;
        EXPECT_EQ(Music(gm).mute, c.mutedAfter2) << label;
        EXPECT_EQ(LockShown(gm), c.mutedAfter2) << label;

        if (c.music == 1) {  // the station button does nothing either
            Radio().play();
            EXPECT_EQ(Radio().MusicIndex, 0) << label;
            EXPECT_EQ(Music(gm).clip->name, "radio_1") << label;
        }
    }
}

TEST_F(AmbienceTest, PauseAndResumeAfterSwitchingOffStoreRadioZeroButKeepTheMusicMuted) {
    GameMngr& gm = StartRun(0);
    // From a fresh store this press saves Radio 1 and mutes. After the pause and resume the saved
    // value is 0 while the mute remains, so the setting alone does not tell whether music can be
    // heard.
    gm.ToggleMusic();
    gm.LevelPause();
    EXPECT_FALSE(Music(gm).enabled());
    gm.LevelResume();
    EXPECT_EQ(store().GetInt("Radio"), 0);
    EXPECT_TRUE(Music(gm).enabled());
    EXPECT_TRUE(Music(gm).isPlaying());  // the music source starts again when enabled
    EXPECT_TRUE(Music(gm).mute);
    EXPECT_TRUE(LockShown(gm));
}

TEST_F(AmbienceTest, TheSkyFollowsTheLevelIndexAndFreeDriveIsAlwaysByDay) {
    for (int level = 0; level < 16; ++level) {
        GameMngr& gm = StartRun(0, level);
        // Level 0 is even but still by day, so the night levels in this range are 2, 4 and so on
        // up to 14.
        const bool night = level >= 2 && level % 2 == 0;
        EXPECT_EQ(e.renderSettings().skybox.name, night ? "NightSky" : "DaySky") << level;
        EXPECT_EQ(gm.nightLight->activeSelf(), night) << level;
        EXPECT_EQ(gm.dayLight->activeSelf(), !night) << level;
    }
    store().SetInt("SelectedLevel", 2);  // free drive ignores the career's level
    // Level 2 has a night sky in mode 0, so a day sky here shows that the level was not consulted.
    GameMngr& gm = StartRun(1, 2);
    EXPECT_EQ(e.renderSettings().skybox.name, "DaySky");
    EXPECT_TRUE(gm.dayLight->activeSelf());
    EXPECT_FALSE(gm.nightLight->activeSelf());

    store().SetInt("CurrentMode", 3);  // neither mode: the scene's own sky stays
    // A name that neither mode uses is planted before the load, so finding it afterwards shows
    // that start-up did not write the sky.
    e.renderSettings().skybox.name = "SceneSky";
    Load("GameMenu");
    e.RunFrame();
    EXPECT_EQ(e.renderSettings().skybox.name, "SceneSky");
}

TEST_F(AmbienceTest, AtNightTheTrucksHeadlightsShineAheadOfItAndByDayTheyStayOff) {
    for (int level : {1, 2, 3, 4}) {
        GameMngr& gm = StartRun(0, level);
        const bool night = level % 2 == 0;
        const engine::GameObject* truck = gm.playerClone.Get();
        ASSERT_NE(truck, nullptr) << level;
        const engine::RenderScene scene = engine::SceneGatherer().Gather(e);
        // By day no spot light may be gathered at all, so the loop below has nothing to visit and
        // only night levels check the lamps' placing.
        ASSERT_EQ(scene.spotLights.size(), night ? 2u : 0u) << level;
        const glm::vec3 forward = truck->forward();
        float sides = 1.0f;
        for (const auto& lamp : scene.spotLights) {
            // From the truck's front, one each side, shining the way it faces and a little down.
            const glm::vec3 local = glm::inverse(truck->rotation()) * (lamp.position - truck->position());
            // The inverse rotation has put the lamp in the truck's own frame, where z points ahead
            // and x sideways, so these limits hold whichever way the truck faces.
            EXPECT_GT(local.z, 3.5f) << level;
            EXPECT_GT(std::abs(local.x), 0.5f) << level;
            // Lamps on opposite sides have x values of opposite sign, so the product ends below
            // zero, as 0.8 times -0.8 gives -0.64. Two lamps on the same side would leave it
            // positive.
            sides *= local.x;
            // A dot product above 0.99 keeps the beam within about 8 degrees of the truck's
            // heading, which leaves room for the slight downward tilt checked next.
            EXPECT_GT(glm::dot(lamp.direction, forward), 0.99f) << level;
            EXPECT_LT(lamp.direction.y, 0.0f) << level;
        }
        if (night) {
            EXPECT_LT(sides, 0.0f) << level << ": one lamp each side";
        }
    }
}

TEST_F(AmbienceTest, TheStationButtonFromAFreshRunPlaysFourStationsThenSwitchesOff) {
    GameMngr& gm = StartRun(0);
    // The index starts at 0 and moves before playing, so press 1 plays radio_2 and press 4 plays
    // radio_5, the last of five stations. Changing station makes no click.
    for (int press = 1; press <= 4; ++press) {
        Radio().play();
        EXPECT_EQ(Radio().MusicIndex, press);
        EXPECT_EQ(Music(gm).clip->name, "radio_" + std::to_string(press + 1));
        EXPECT_TRUE(Music(gm).isPlaying());
        EXPECT_EQ(Clicks(), 0u);
    }
    // The fifth press runs past the last station and acts like the music button: it saves Radio 1,
    // mutes, clicks once and puts the index back to 0.
    Radio().play();
    EXPECT_EQ(store().GetInt("Radio"), 1);
    EXPECT_TRUE(Music(gm).mute);
    EXPECT_TRUE(LockShown(gm));
    EXPECT_EQ(Radio().MusicIndex, 0);
    EXPECT_EQ(Clicks(), 1u);

    Radio().Previous();  // the step buttons wrap round the whole list
    // Going back from 0 lands on 4 and going on from 4 lands on 0. The music is still muted from
    // the fifth press, so stepping does not depend on it being audible.
    EXPECT_EQ(Radio().MusicIndex, 4);
    Radio().Next();
    EXPECT_EQ(Radio().MusicIndex, 0);
    EXPECT_EQ(Music(gm).clip->name, "radio_1");
}

TEST_F(AmbienceTest, TheDrivingCanvasButtonsReachTheRadioTheMusicSwitchAndTheHorn) {
    GameMngr& gm = StartRun(0, 3);
    // ASSERT_NE returns only from this lambda, so after a missing button the rest of the test
    // still runs with its failure recorded.
    auto click = [this](const char* name) {
        engine::GameObject* button = e.Find(name);
        ASSERT_NE(button, nullptr) << name;
        EXPECT_TRUE(button->GetComponent<engine::Button>()->Click()) << name;
    };
    click("StationButton");
    EXPECT_EQ(Radio().MusicIndex, 1);
    click("NextButton");
    EXPECT_EQ(Radio().MusicIndex, 2);
    click("PreviousButton");
    EXPECT_EQ(Radio().MusicIndex, 1);
    click("MusicButton");
    EXPECT_EQ(store().GetInt("Radio"), 1);
    EXPECT_TRUE(Music(gm).mute);
    e.RunFor(0.5);  // the click has died away
    click("HornButton");
    const auto voices = game::SoundMngr::Live()->audioSource->Voices();
    // Exactly one voice, so the horn must not bring a click of its own.
    ASSERT_EQ(voices.size(), 1u);
    EXPECT_EQ(voices.front().clip->name, "horn");
}

TEST_F(AmbienceTest, ARadioShortOfStationsSkipsThePlayWithOneError) {
    GameMngr& gm = StartRun(0);
    // Leaves only stations 0 and 1. The first press reaches index 1 and plays radio_2; the second
    // asks for index 2, which is not there, so one error is logged and the clip stays.
    Radio().AudioClip_Music.resize(2);
    Radio().play();
    EXPECT_EQ(Music(gm).clip->name, "radio_2");
    const size_t errors = e.log().ErrorCount();
    Radio().play();
    EXPECT_EQ(e.log().ErrorCount(), errors + 1);
    EXPECT_TRUE(e.log().Contains("RadioManager: no station 2 (AudioClip_Music holds 2)"));
    EXPECT_EQ(Music(gm).clip->name, "radio_2");

    // An empty list has no index to wrap to, so each step button logs its own error, which makes
    // two.
    Radio().AudioClip_Music.clear();
    Radio().Next();
    Radio().Previous();
    EXPECT_EQ(e.log().Count("RadioManager: no stations to step through"), 2u);
}

}  // namespace
