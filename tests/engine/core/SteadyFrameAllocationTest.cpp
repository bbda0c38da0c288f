// A steady driving frame of a career level allocates nothing from the heap: on a phone an
// allocation in every frame is a stall waiting to happen. Counted with a replaced operator new.
#include <execinfo.h>
#include <gtest/gtest.h>
#include <unistd.h>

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
#include "tests/support/TempFolder.h"

namespace {
thread_local bool t_counting = false;
thread_local long t_allocations = 0;
bool g_trace = false;  // HAULROAD_ALLOC_TRACE=1 prints where the first allocations come from

void* Allocate(std::size_t size) {
    if (t_counting) {
        ++t_allocations;
        if (g_trace && t_allocations <= 5) {
            void* frames[24];
            const int n = backtrace(frames, 24);
            backtrace_symbols_fd(frames, n, STDERR_FILENO);
            (void)!write(STDERR_FILENO, "----\n", 5);
        }
    }
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t size) {
    return Allocate(size);
}
void* operator new[](std::size_t size) {
    return Allocate(size);
}
// The nothrow forms too (the standard library's temporary buffers use them): every form that the
// deletes below free must come from malloc.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}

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
    g_trace = std::getenv("HAULROAD_ALLOC_TRACE") != nullptr;
    if (g_trace) {
        void* warm[4];
        backtrace(warm, 4);  // loads the unwinder before counting starts
    }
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
    t_allocations = 0;
    t_counting = true;
    for (int i = 0; i < 600; ++i) {
        drive.Frame();
        if (extra) extra(e, testing_support::SteadyDrive::kWarmUpFrames + i);
    }
    t_counting = false;
    EXPECT_EQ(t_allocations, 0) << "heap allocations in 600 steady frames";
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
