/*
 * Exercises the settings controller both in the menu's settings panel and in the pause panel of a
 * running level. A choice has to reach several places together: the saved store, the vehicle kit,
 * the markers or on and off faces, and the audio sources. The sound and music values are stored
 * inverted, with 0 for on and 1 for off, so a store without these keys means both are playing.
 * Values the controller should find at its start have to be saved before its panel opens.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/ui/Button.h"
#include "game/gameplay/GameMngr.h"
#include "game/gameplay/SoundMngr.h"
#include "game/menu/MngrSettingPause.h"
#include "kits/vehicle/VehicleSettings.h"
#include "tests/game/menu/MenuTestSupport.h"

namespace game::test {
namespace {

class SettingsTest : public MenuTest {
protected:
    /// Opens the menu's settings panel and lets the controller start.
    MngrSettingPause& OpenSettings() {
        MenuMngr& menu = StartMenu();
        menu.GotoSettings();
        e.RunFrame();
        auto* settings = menu.settingsPanel->GetComponentInChildren<MngrSettingPause>();
        EXPECT_NE(settings, nullptr);
        return *settings;
    }
    // Read afresh on each call, so it shows the kit's setting as it stands after the latest
    // choice.
    kits::MobileController Kit() { return kits::VehicleSettings::Of(e).mobileController; }
};

TEST_F(SettingsTest, ControlChoiceMapsToTheKitAndItsMarker) {
    MngrSettingPause& settings = OpenSettings();
    EXPECT_EQ(MngrSettingPause::instance.Get(), &settings);
    struct Case {
        int index;
        kits::MobileController kit;
        engine::Handle<engine::GameObject> MngrSettingPause::*marker;
    };
    // The saved index selects the kit's control: 0 is the steering wheel, 1 the touch screen and 2
    // tilting. The member pointer names the one marker that should show.
    const Case cases[] = {{2, kits::MobileController::Gyro, &MngrSettingPause::tiltSelection},
                          {1, kits::MobileController::TouchScreen, &MngrSettingPause::touchSelection},
                          {0, kits::MobileController::SteeringWheel, &MngrSettingPause::steeringSelection}};
    const auto markers = {&MngrSettingPause::tiltSelection, &MngrSettingPause::touchSelection,
                          &MngrSettingPause::steeringSelection};
    for (const Case& c : cases) {
        settings.SetControl(c.index);
        EXPECT_EQ(store().GetInt("ControlType"), c.index);
        EXPECT_EQ(Kit(), c.kit) << c.index;
        // Goes through all three markers for each choice, so the marker of the previous choice
        // must have gone out as well.
        for (auto marker : markers) {
            EXPECT_EQ(ActiveSelf(settings.*marker), marker == c.marker) << c.index;
            // The button the marker sits on is drawn as the chosen one, and only while it shows.
            const engine::GameObject* mark = (settings.*marker).Get();
            ASSERT_NE(mark, nullptr);
            const auto* button = mark->parent() != nullptr ? mark->parent()->GetComponent<engine::Button>() : nullptr;
            ASSERT_NE(button, nullptr) << "the marker is not on its option's button";
            EXPECT_EQ(button->selected(), marker == c.marker) << c.index;
        }
    }
    // An unknown type is saved, but neither the kit nor the markers follow it.
    settings.SetControl(5);
    // The last valid choice was 0, so the wheel and its marker stay while the store already holds
    // 5.
    EXPECT_EQ(store().GetInt("ControlType"), 5);
    EXPECT_EQ(Kit(), kits::MobileController::SteeringWheel);
    EXPECT_TRUE(ActiveSelf(settings.steeringSelection));
}

TEST_F(SettingsTest, SwitchesToggleTheirPlayersAndReachTheDiskAtOnce) {
    MngrSettingPause& settings = OpenSettings();
    struct Switch {
        const char* key;
        void (MngrSettingPause::*toggle)();
        engine::Handle<engine::GameObject> MngrSettingPause::*on;
        engine::Handle<engine::GameObject> MngrSettingPause::*off;
        engine::Handle<engine::AudioSource> MngrSettingPause::*source;
    };
    const Switch switches[] = {
        {"Sound", &MngrSettingPause::SetSound, &MngrSettingPause::soundOn, &MngrSettingPause::soundOff,
         &MngrSettingPause::SoundSource},
        {"Music", &MngrSettingPause::SetMusic, &MngrSettingPause::musicOn, &MngrSettingPause::musicOff,
         &MngrSettingPause::musicSource},
    };
    for (const Switch& s : switches) {
        SCOPED_TRACE(s.key);
        ASSERT_TRUE((settings.*s.source).Get() != nullptr);
        // Nothing is saved at first, which reads as 0 and means on. The first tap therefore saves
        // 1, disables the source and shows the off face, and the second tap undoes all three.
        for (int expected : {1, 0}) {
            (settings.*s.toggle)();
            EXPECT_EQ(store().GetInt(s.key), expected);
            EXPECT_FALSE(store().IsDirty()) << "each tap is flushed to disk at once";
            EXPECT_EQ(ActiveSelf(settings.*s.on), expected == 0);
            EXPECT_EQ(ActiveSelf(settings.*s.off), expected == 1);
            EXPECT_EQ((settings.*s.source)->enabled(), expected == 0);
        }
    }
}

TEST_F(SettingsTest, AnyNonZeroSavedValueCountsAsOff) {
    store().SetInt("Sound", 4);
    MngrSettingPause& settings = OpenSettings();
    // Check leaves the faces alone for an unknown value...
    EXPECT_TRUE(ActiveSelf(settings.soundOn));
    // ...and the switch treats it as off, so one tap turns sound on.
    settings.SetSound();
    // Any non-zero value turns into 0 with one tap. Subtracting the value from 1 would give -3
    // here and leave the sound off.
    EXPECT_EQ(store().GetInt("Sound"), 0);
    EXPECT_TRUE(settings.SoundSource->enabled());
}

// The manager has to be live before the settings open, because the controller settles on its sound
// source when it starts. From then on the switch must silence the manager's source, not the one
// placed in the scene.
TEST_F(SettingsTest, TheSoundManagersSourceReplacesTheScenesSource) {
    engine::GameObject& holder = e.CreateObject("Sounds");
    auto& effects = holder.AddComponent<engine::AudioSource>();
    holder.AddComponent<SoundMngr>().audioSource = effects;
    e.RunFrame();  // the manager starts and moves to the survivors
    ASSERT_EQ(SoundMngr::Live(), holder.GetComponent<SoundMngr>());
    MngrSettingPause& settings = OpenSettings();
    EXPECT_EQ(settings.SoundSource.Get(), &effects);
    settings.SetSound();
    EXPECT_FALSE(effects.enabled());
}

// The same controller works inside a paused level, where the choice must reach the kit at once,
// without a reload.
TEST_F(SettingsTest, PausePanelOptionsSwitchTheRunningTruck) {
    store().SetInt("ControlType", 1);
    e.LoadSceneNow("GameMenu");
    e.RunFor(1.5);
    EXPECT_EQ(Kit(), kits::MobileController::TouchScreen);
    GameMngr* gm = GameMngr::instance.Get();
    ASSERT_NE(gm, nullptr);
    gm->LevelPause();
    // Frames still run while the time scale is 0, and this one lets the controller in the newly
    // shown pause panel start and mark the saved control.
    e.RunFrame();
    auto* options = gm->pausePanel->GetComponentInChildren<MngrSettingPause>();
    ASSERT_NE(options, nullptr);
    EXPECT_TRUE(ActiveSelf(options->touchSelection));
    options->SetControl(2);
    EXPECT_EQ(Kit(), kits::MobileController::Gyro);
    options->SetMusic();
    // Music was on by default, so a single tap disables the level's own music source.
    EXPECT_FALSE(gm->music->GetComponent<engine::AudioSource>()->enabled());
    // Changing options must not resume the level.
    EXPECT_EQ(e.time().timeScale(), 0.0);
}

}  // namespace
}  // namespace game::test
