// A steady driving frame of a career level allocates nothing from the heap: on a phone an
// allocation in every frame is a stall waiting to happen. Counted with a replaced operator new.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <new>
#include <span>
#include <vector>

#include "app/GuidanceOverlays.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSink.h"
#include "engine/render/SceneGatherer.h"
#include "kits/input/Joystick.h"
#include "kits/vehicle/VehicleDrawables.h"
#include "tests/support/SteadyDrive.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/TempFolder.h"


namespace {

/// Where the window build's sound goes, minus the device: takes each frame's mix and counts it.
class CountingSink : public engine::AudioSink {
public:
    void Write(std::span<const float> interleavedStereo, int) override {
        ++blocks;
        samples += static_cast<long>(interleavedStereo.size());
    }
    long blocks = 0;
    long samples = 0;
};

/// What a drawn frame does besides the frame itself (gathering what it draws), run after each one.
using FrameExtra = std::function<void(engine::Engine&, int frame)>;

void CountSteadyFrames(bool withSound, const FrameExtra& extra = {}) {
    testing_support::TempFolder folder;
    engine::Engine e({folder.path(), true});
    CountingSink* sink = nullptr;
    if (withSound) {
        auto owned = std::make_unique<CountingSink>();
        sink = owned.get();
        engine::AudioMixer::Of(e).AddSink(std::move(owned));
    }
    testing_support::SteadyDrive drive;
    ASSERT_TRUE(drive.Prepare(e, 3));
    // Buffers grow to their size; the truck turns onto its road and gets up to cruising speed.
    for (int i = 0; i < testing_support::SteadyDrive::kWarmUpFrames; ++i) {
        drive.Frame();
        if (extra) extra(e, i);
    }
    const glm::vec3 before = drive.vehicle()->gameObject().position();
    testing_support::AllocationCounter::Reset();
    testing_support::AllocationCounter::Counting(true);
    for (int i = 0; i < 600; ++i) {
        drive.Frame();
        if (extra) extra(e, testing_support::SteadyDrive::kWarmUpFrames + i);
    }
    testing_support::AllocationCounter::Counting(false);
    EXPECT_EQ(testing_support::AllocationCounter::count(), 0) << "heap allocations in 600 steady frames";
    EXPECT_GT(glm::distance(before, drive.vehicle()->gameObject().position()), 100.0f)
        << "the truck should have been driving the whole time";
    if (sink != nullptr) {
        EXPECT_GE(sink->blocks, 600) << "the mixer should have mixed every frame";
    }
}

TEST(SteadyFrameAllocationTest, DrivingFramesOfACareerLevelAllocateNothing) {
    CountSteadyFrames(false);
}

// The window build also mixes the sound every frame: the voices are gathered into a reused list.
TEST(SteadyFrameAllocationTest, MixingTheSoundOfThoseFramesAllocatesNothing) {
    CountSteadyFrames(true);
}

// A drawn frame first gathers its world, its guidance and its on-screen sticks; the window keeps
// those lists between frames and refills them. The gathered frame must still hold the level: the
// truck's model with its wheels, the route ribbon ahead of it and the dust behind it.
TEST(SteadyFrameAllocationTest, GatheringWhatThoseFramesDrawAllocatesNothing) {
    engine::SceneGatherer gatherer;
    gatherer.AddContributor(kits::VehicleDrawables::Contribute);
    engine::RenderScene scene;
    engine::RenderOverlays guidance;
    std::vector<kits::Joystick*> sticks;
    CountSteadyFrames(false, [&](engine::Engine& e, int frame) {
        gatherer.Gather(e, scene);
        app::GatherGuidance(e, static_cast<float>(frame) / 60.0f, guidance);
        kits::Joystick::Shown(e, sticks);
    });
    EXPECT_TRUE(scene.cameraPlaced);
    EXPECT_FALSE(scene.boxes.empty());
    size_t wheels = 0;
    for (const engine::RenderModel& m : scene.models) wheels += m.wheels.size();
    EXPECT_GE(wheels, 4u) << "the player's truck should be drawn with its wheels";
    ASSERT_EQ(guidance.ribbons.size(), 1u);
    EXPECT_GE(guidance.ribbons[0].points.size(), 2u);
    EXPECT_FALSE(guidance.particles.empty()) << "a driving truck kicks up dust";
}

}  // namespace
