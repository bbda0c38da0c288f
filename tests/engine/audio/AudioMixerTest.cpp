#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioMixer.h"
#include "engine/core/Engine.h"
#include "tests/support/TempFolder.h"

namespace {

using engine::AudioSource;

/// A clip holding `value` in every sample, at 100 samples a second so positions are easy to follow.
engine::AudioClipRef Constant(float value, double seconds, std::string name = "c") {
    auto clip = std::make_shared<engine::AudioClip>();
    // Moved, not copied from a C string: GCC 12 at -O3 warns falsely (-Wrestrict) about that copy.
    clip->name = std::move(name);
    clip->sampleRate = 100;
    clip->samples.assign(static_cast<size_t>(seconds * 100), value);
    clip->length = seconds;
    return clip;
}

/// A clip counting up from 0 by 0.01 a sample.
engine::AudioClipRef Ramp(size_t samples) {
    auto clip = std::make_shared<engine::AudioClip>();
    clip->name = "ramp";
    clip->sampleRate = 100;
    for (size_t i = 0; i < samples; ++i) clip->samples.push_back(0.01f * static_cast<float>(i));
    clip->length = static_cast<double>(samples) / 100;
    return clip;
}

/// Keeps every block the mixer hands out.
struct Capture : engine::AudioSink {
    std::vector<float>* out;
    explicit Capture(std::vector<float>* o) : out(o) {}
    void Write(std::span<const float> block, int) override {
        out->insert(out->end(), block.begin(), block.end());
    }
};

class AudioMixerTest : public ::testing::Test {
protected:
    AudioMixerTest() {
        e.SetBuildOrder({{"Test", {}}});
        e.LoadSceneNow("Test");
        mixer.AddSink(std::make_unique<Capture>(&captured));
    }
    AudioSource& Source(engine::AudioClipRef clip, bool loop = false) {
        auto& s = e.CreateObject("Source").AddComponent<AudioSource>();
        s.clip = std::move(clip);
        s.loop = loop;
        return s;
    }
    /// Left channel of the last frame's block.
    std::vector<float> Left() const {
        std::vector<float> left;
        auto block = mixer.lastBlock();
        for (size_t i = 0; i < block.size(); i += 2) left.push_back(block[i]);
        return left;
    }

    testing_support::TempFolder folder;
    engine::Engine e{engine::EngineConfig{folder.path(), true}};
    engine::AudioMixer& mixer = e.AddSystem(std::make_unique<engine::AudioMixer>(e, 100));
    std::vector<float> captured;
};

TEST_F(AudioMixerTest, SumsTheVoicesOfEverySourceAndLeavesOutMutedOnes) {
    AudioSource& a = Source(Constant(0.25f, 10));
    AudioSource& b = Source(Constant(0.5f, 10));
    a.Play();
    b.Play();
    b.PlayOneShot(Constant(0.125f, 10), 0.5f);  // layered on b at half volume
    e.RunFrame(0.1);
    e.RunFrame(0.1);
    ASSERT_EQ(mixer.lastBlock().size(), 20u);  // 0.1 s at 100 Hz, stereo
    for (float s : mixer.lastBlock()) EXPECT_FLOAT_EQ(s, 0.8125f);

    b.mute = true;
    e.RunFrame(0.1);
    for (float s : mixer.lastBlock()) EXPECT_FLOAT_EQ(s, 0.25f);
    a.volume = 0.5f;
    e.RunFrame(0.1);
    for (float s : Left()) EXPECT_FLOAT_EQ(s, 0.125f);

    b.mute = false;
    b.volume = 4.0f;  // far too loud: the mix is clipped, not wrapped
    e.RunFrame(0.1);
    for (float s : Left()) EXPECT_FLOAT_EQ(s, 1.0f);
    EXPECT_EQ(captured.size(), 5 * 20u);
}

TEST_F(AudioMixerTest, LoopingClipsWrapAndOthersEnd) {
    // A 0.03 s clip looped under 0.1 s frames sounds without a gap.
    AudioSource& looped = Source(Constant(0.5f, 0.03), true);
    looped.Play();
    for (int frame = 0; frame < 3; ++frame) {
        e.RunFrame(0.1);
        for (float v : Left()) EXPECT_FLOAT_EQ(v, 0.5f) << frame;
    }

    looped.Stop();
    AudioSource& once = Source(Constant(0.5f, 0.15));
    once.Play();
    e.RunFrame(0.1);
    e.RunFrame(0.1);  // the clip ends half way through this frame
    const std::vector<float> tail = Left();
    EXPECT_FLOAT_EQ(tail.front(), 0.5f);
    EXPECT_FLOAT_EQ(tail.back(), 0.0f);
    e.RunFrame(0.1);
    for (float s : Left()) EXPECT_FLOAT_EQ(s, 0.0f);
}

TEST_F(AudioMixerTest, APausedGameIsSilentAndResumesWhereItStopped) {
    AudioSource& s = Source(Ramp(100));
    s.Play();
    e.RunFrame(0.1);
    e.RunFrame(0.1);
    const float before = Left().back();
    e.time().SetTimeScale(0);
    e.RunFrame(0.1);
    for (float v : Left()) EXPECT_FLOAT_EQ(v, 0.0f);
    AudioSource& menu = Source(Constant(0.25f, 10));  // an interface source sounds through the pause
    menu.ignoreTimeScale = true;
    menu.Play();
    e.RunFrame(0.1);
    e.RunFrame(0.1);
    for (float v : Left()) EXPECT_FLOAT_EQ(v, 0.25f);
    menu.Stop();
    e.time().SetTimeScale(1);
    e.RunFrame(0.1);
    EXPECT_NEAR(Left().front(), before + 0.01f, 1e-5);  // the next sample, not a jump
}

TEST_F(AudioMixerTest, ResamplesClipsOfAnotherRate) {
    auto clip = std::make_shared<engine::AudioClip>();
    clip->sampleRate = 50;  // half the mixer's rate: every other output sample lies between two
    clip->samples = {0.0f, 0.2f, 0.4f, 0.6f, 0.8f, 1.0f, 1.0f, 1.0f};
    clip->length = 8.0 / 50;
    const AudioSource::Voice voice{clip, 0.1, 1.0f, false, 0.1};
    std::vector<float> out(20);
    mixer.Mix(std::span<const AudioSource::Voice>(&voice, 1), 0.1, 0.1, out);
    for (size_t k = 0; k < 10; ++k) EXPECT_NEAR(out[2 * k], 0.1f * static_cast<float>(k), 1e-5) << k;
}

TEST(AudioMixerStreamTest, ALoopedToneRunsAcrossFramesAndLoopSeamsWithoutAJump) {
    testing_support::TempFolder folder;
    engine::Engine e{engine::EngineConfig{folder.path(), true}};
    e.SetBuildOrder({{"Test", {}}});
    e.LoadSceneNow("Test");
    std::vector<float> stream;
    auto& mixer = e.AddSystem(std::make_unique<engine::AudioMixer>(e, 44100));
    mixer.AddSink(std::make_unique<Capture>(&stream));
    // 220 whole cycles of 440 Hz in 0.5 s at 22.05 kHz: the clip joins end to start.
    auto tone = std::make_shared<engine::AudioClip>();
    tone->sampleRate = 22050;
    for (int i = 0; i < 11025; ++i)
        tone->samples.push_back(0.5f * static_cast<float>(std::sin(2 * M_PI * 440 * i / 22050.0)));
    tone->length = 0.5;
    auto& source = e.CreateObject("Tone").AddComponent<AudioSource>();
    source.clip = tone;
    source.loop = true;
    source.Play();
    for (int frame = 0; frame < 120; ++frame) e.RunFrame(frame % 2 == 0 ? 1.0 / 60 : 1.0 / 75);
    // The steepest step of a 0.5 amplitude 440 Hz sine at 44.1 kHz is 0.5 * 2π * 440 / 44100 ≈ 0.031.
    float steepest = 0;
    for (size_t i = 2 + 2 * 100; i < stream.size(); i += 2)
        steepest = std::max(steepest, std::abs(stream[i] - stream[i - 2]));
    EXPECT_LT(steepest, 0.033f);
    EXPECT_GT(steepest, 0.025f);
    EXPECT_NEAR(static_cast<double>(stream.size()) / 2, 44100 * (60 / 60.0 + 60 / 75.0), 2);
}

TEST_F(AudioMixerTest, WithoutSinksNothingIsMixed) {
    engine::AudioMixer bare(e, 100);
    Source(Constant(0.5f, 1)).Play();
    e.RunFrame(0.1);
    bare.FrameEnd(0.1);
    EXPECT_TRUE(bare.lastBlock().empty());
}

}  // namespace
