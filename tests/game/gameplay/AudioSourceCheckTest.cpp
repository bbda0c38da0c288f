/*
 * Builds one small group of audio sources and checks which of them the group's checker collects,
 * mutes and switches on or off. The saved Sound value is applied when the scene starts, so it has
 * to be in the store before Build. Later calls go to the checker directly and act on the sources
 * it collected last.
 */
#include <gtest/gtest.h>

#include "engine/scene/Scene.h"
#include "game/gameplay/AudioSourceCheck.h"
#include "tests/support/GameFixture.h"

namespace {

using game::AudioSourceCheck;

/// A group: the checker's own source (unmuted), an unmuted child, a child muted in the scene data and
/// an inactive child, whose source is not collected.
class AudioSourceCheckTest : public testing_support::GameFixture {
protected:
    // Replaces the whole build order with this one scene and refills every handle, so a test may
    // call it repeatedly to get an untouched group each time.
    void Build() {
        e.SetBuildOrder({{"Group", [this](engine::Scene& scene) {
                              engine::GameObject& root = scene.CreateObject("Ambience");
                              own = root.AddComponent<engine::AudioSource>();
                              check = root.AddComponent<AudioSourceCheck>();
                              open = root.CreateChild("Open").AddComponent<engine::AudioSource>();
                              muted = root.CreateChild("Muted").AddComponent<engine::AudioSource>();
                              muted->mute = true;
                              engine::GameObject& off = root.CreateChild("Off");
                              hidden = off.AddComponent<engine::AudioSource>();
                              off.SetActive(false);
                          }}});
        Load("Group");
        e.RunFrame();
    }
    engine::Handle<engine::AudioSource> own, open, muted, hidden;
    engine::Handle<AudioSourceCheck> check;
};

TEST_F(AudioSourceCheckTest, SoundOffMutesTheGroupAtSceneStartOtherwiseTheSceneDataStands) {
    struct Case {
        int sound;
        bool ownMuted, openMuted;
    };
    // Only the value 1 mutes; 2 behaves like 0 and leaves the flags as the scene set them. The
    // collection holds three sources in each case: own, open and muted.
    const Case cases[] = {{1, true, true}, {0, false, false}, {2, false, false}};
    for (const Case& c : cases) {
        store().SetInt("Sound", c.sound);
        Build();
        EXPECT_EQ(AudioSourceCheck::instance, check.Get());
        EXPECT_EQ(check->sourceArray.size(), 3u) << c.sound;
        EXPECT_EQ(own->mute, c.ownMuted) << c.sound;
        EXPECT_EQ(open->mute, c.openMuted) << c.sound;
        // Stays muted with Sound 0 too, so start-up does not clear a mute that came with the
        // scene.
        EXPECT_TRUE(muted->mute) << c.sound;
        EXPECT_FALSE(hidden->mute) << c.sound;
    }
}

TEST_F(AudioSourceCheckTest, ANonZeroArgumentOnlyCollectsAndTheSwitchActsOnTheCollection) {
    Build();
    store().SetInt("Sound", 1);
    hidden->gameObject().SetActive(true);
    // Collects again and now finds the fourth source, which has just become active. The saved
    // Sound is 1 at this point, yet own stays unmuted, so this argument skips the muting.
    check->Sound(1);
    EXPECT_EQ(check->sourceArray.size(), 4u);
    EXPECT_FALSE(own->mute);
    check->MusicSourceDisable();
    EXPECT_FALSE(own->enabled());
    // The hidden source is reached only because the call above collected it after its activation.
    EXPECT_FALSE(hidden->enabled());
    check->MusicSourceEnable();
    EXPECT_TRUE(open->enabled());
    EXPECT_TRUE(hidden->enabled());
}

}  // namespace
