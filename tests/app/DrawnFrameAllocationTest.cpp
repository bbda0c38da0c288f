// A drawn frame allocates nothing from the heap, as the headless frame does not: the world gathered
// and drawn, the guidance, the sticks, the interface laid out and painted and the on-screen driving
// controls over it (the game's own frame is counted by the headless test). Counted with a replaced operator new over 600 frames after the lists have grown
// to their size; a small offscreen window keeps the frames quick on a software renderer.
#include <execinfo.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <new>
#include <string>

#include "app/GameView.h"
#include "app/WindowControls.h"
#include "engine/core/Engine.h"
#include "engine/render/sdl/GameWindow.h"
#include "engine/store/PersistentStore.h"
#include "engine/ui/CanvasLayout.h"
#include "game/GameBindings.h"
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
            void* frames[32];
            const int n = backtrace(frames, 32);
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

constexpr double kFrame = testing_support::SteadyDrive::kFrame;

struct Screen {
    const char* name;
    /// Readies the engine for the frames; false when the scene cannot be set up.
    bool (*prepare)(engine::Engine&, testing_support::SteadyDrive&);
    /// Runs one frame of the game (before it is drawn).
    void (*frame)(engine::Engine&, testing_support::SteadyDrive&);
    /// Whether the player's on-screen driving controls should be drawn over it.
    bool touchControls;
};

const Screen kScreens[] = {
    // The truck driving a career level's roads, with the on-screen wheel and pedals.
    {"driving a career level",
     [](engine::Engine& e, testing_support::SteadyDrive& drive) {
         if (!drive.Prepare(e, 3)) return false;
         for (int i = 0; i < testing_support::SteadyDrive::kWarmUpFrames; ++i) drive.Frame();
         return true;
     },
     [](engine::Engine&, testing_support::SteadyDrive& drive) { drive.Frame(); }, true},
    // The main menu with its panel of buttons, the coin balance and the banner over the garage.
    {"the main menu",
     [](engine::Engine& e, testing_support::SteadyDrive&) {
         game::Boot(e);
         e.LoadSceneNow("Menu");
         e.RunFor(3.0);
         return e.activeScene() != nullptr;
     },
     [](engine::Engine& e, testing_support::SteadyDrive&) { e.RunFrame(kFrame); }, false},
};

TEST(DrawnFrameAllocationTest, SteadyDrawnFramesAllocateNothing) {
    g_trace = std::getenv("HAULROAD_ALLOC_TRACE") != nullptr;
    if (g_trace) {
        void* warm[4];
        backtrace(warm, 4);  // loads the unwinder before counting starts
    }
    engine::WindowConfig config;
    config.offscreen = true;
    config.vsync = false;
    config.width = 640;
    config.height = 360;
    std::string error;
    auto window = engine::GameWindow::Open(config, error);
    if (window == nullptr) GTEST_SKIP() << "no GL ES 3.0 context can be made here: " << error;
    auto view = app::GameView::Create(error);
    ASSERT_NE(view, nullptr) << error;
    ASSERT_TRUE(view->CompleteSetUp(error)) << error;
    const glm::ivec2 size = window->drawableSize();
    for (const Screen& screen : kScreens) {
        SCOPED_TRACE(screen.name);
        testing_support::TempFolder folder;
        engine::Engine e({folder.path(), true});
        testing_support::SteadyDrive drive;
        ASSERT_TRUE(screen.prepare(e, drive));
        app::WindowControls controls(e);
        view->SetControls(screen.touchControls ? &controls : nullptr);
        // The lists of the view, the layout and the painter grow to their size.
        for (int i = 0; i < 120; ++i) {
            screen.frame(e, drive);
            view->Render(e, size, kFrame);
            if (i == 0) controls.BeginFrame(view->layout());
        }
        ASSERT_FALSE(view->layout().elements().empty()) << "the interface should be drawn";
        if (screen.touchControls) {
            ASSERT_TRUE(controls.touchShown()) << "the on-screen driving controls should be drawn";
        }
        // Only the drawing counts: the game's own frame has its test without a window.
        t_allocations = 0;
        for (int i = 0; i < 600; ++i) {
            screen.frame(e, drive);
            t_counting = true;
            view->Render(e, size, kFrame);
            t_counting = false;
        }
        EXPECT_EQ(t_allocations, 0) << "heap allocations in 600 drawn frames";
        view->SetControls(nullptr);
    }
}

}  // namespace
