/*
 * Checks what app::SetUpAudioOutput leaves on an engine for different options: nothing requested,
 * a device that fails, a device that opens, and a recording to a file. The tests that play sound
 * set up the output first, then load a scene and advance the engine so the sound passes through
 * the mixer. The recording test runs a second engine in an inner block, because the file is
 * complete only after that engine has ended.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "app/AudioOutput.h"
#include "engine/audio/AudioSink.h"
#ifdef HAULROAD_SDL_AUDIO
#include "engine/audio/sdl/SdlAudioOutput.h"
#endif
#include "engine/audio/AudioMixer.h"
#include "engine/audio/WavFile.h"
#include "engine/core/Engine.h"
#include "game/GameBindings.h"
#include "game/gameplay/SoundMngr.h"
#include "tests/support/TempFolder.h"

namespace {

class AudioOutputTest : public ::testing::Test {
protected:
    AudioOutputTest() { game::Boot(e); }
    // Clears the variable even when an assertion ends a test early, so the dummy driver does not
    // carry over into later tests.
    ~AudioOutputTest() override { unsetenv("SDL_AUDIODRIVER"); }
    size_t AudioLines() {
        size_t n = 0;
        // Searching backwards from position 0 can match only at the start of the line, so this
        // adds 1 for a line with the prefix and 0 otherwise.
        for (const auto& line : e.log().Lines()) n += line.text.rfind("audio: ", 0) == 0;
        return n;
    }
    // Declared before the engine, so it is destroyed after it and the folder outlasts its user.
    testing_support::TempFolder folder;
    engine::Engine e{engine::EngineConfig{folder.path(), true}};
};

TEST_F(AudioOutputTest, HeadlessRunsGetNoMixer) {
    EXPECT_TRUE(app::SetUpAudioOutput(e, {}));
    EXPECT_EQ(e.FindSystem<engine::AudioMixer>(), nullptr);
}

TEST_F(AudioOutputTest, ADeviceThatDoesNotOpenLeavesTheGameSilentWithOneLine) {
    app::AudioOutputOptions options{true, {}, {}, {}};
    options.openDevice = [](int, std::string& error) -> std::unique_ptr<engine::AudioSink> {
        error = "no sound device";
        return nullptr;
    };
    // A device that fails to open still counts as a successful set-up: the mixer exists, but with
    // no sink attached.
    ASSERT_TRUE(app::SetUpAudioOutput(e, options));
    EXPECT_EQ(AudioLines(), 1u);
    EXPECT_EQ(e.FindSystem<engine::AudioMixer>()->sinkCount(), 0u);
    e.LoadSceneNow("Logo");
    e.RunFor(0.2);
    // Playing a sound without a sink must not log a second line.
    game::SoundMngr::Live()->ButtonClick();
    e.RunFor(0.2);
    EXPECT_EQ(AudioLines(), 1u);
}

#ifdef HAULROAD_SDL_AUDIO
TEST_F(AudioOutputTest, TheDummyDriverTakesTheMix) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    app::AudioOutputOptions options{true, {}, {}, {}};
    options.openDevice = [](int rate, std::string& error) -> std::unique_ptr<engine::AudioSink> {
        return engine::SdlAudioOutput::Open(rate, error);
    };
    ASSERT_TRUE(app::SetUpAudioOutput(e, options));
    EXPECT_EQ(AudioLines(), 0u);
    EXPECT_EQ(e.FindSystem<engine::AudioMixer>()->sinkCount(), 1u);
    e.LoadSceneNow("Logo");
    e.RunFor(0.1);
    game::SoundMngr::Live()->Victory();
    e.RunFor(0.3);  // paced at the wall clock's speed
    EXPECT_FALSE(e.FindSystem<engine::AudioMixer>()->lastBlock().empty());
}
#endif

TEST_F(AudioOutputTest, TheRecordingHoldsWhatWasPlayed) {
    const auto file = folder.path() / "mix.wav";
    {
        testing_support::TempFolder store;
        engine::Engine run{engine::EngineConfig{store.path(), true}};
        game::Boot(run);
        ASSERT_TRUE(app::SetUpAudioOutput(run, {false, file, {}, {}}));
        run.LoadSceneNow("Logo");
        run.RunFor(0.5);
        game::SoundMngr::Live()->HornButton();
        run.RunFor(1.5);
    }  // the engine's end closes the recording

    std::string error;
    auto clip = engine::WavFile::Load(file, error);
    ASSERT_EQ(error, "");
    // 0.5 s before the horn plus 1.5 s after it.
    EXPECT_NEAR(clip->length, 2.0, 0.02);
    float quietStart = 0, loudHorn = 0;
    for (size_t i = 0; i < clip->samples.size(); ++i) {
        const float a = std::abs(clip->samples[i]);
        // Splits at the moment the horn was pressed: at 44,100 samples per second, indices below
        // 22,050 would count as the quiet start.
        if (i < static_cast<size_t>(0.5 * clip->sampleRate))
            quietStart = std::max(quietStart, a);
        else
            loudHorn = std::max(loudHorn, a);
    }
    // Silent before the horn, but for the compressed horn's first decoded samples (below -46 dBFS).
    EXPECT_LT(quietStart, 0.005f);
    EXPECT_GT(loudHorn, 0.2f);

    // The parent folder does not exist, so the recording cannot be created and set-up fails,
    // unlike with a missing device.
    EXPECT_FALSE(app::SetUpAudioOutput(e, {false, folder.path() / "missing" / "mix.wav", {}, {}}));
}

}  // namespace
