// A drawn frame allocates nothing from the heap, as the headless frame does not: the world gathered
// and drawn, the guidance, the sticks, the interface laid out and painted and the on-screen driving
// controls over it (the game's own frame is counted by the headless test). Counted with a replaced operator new over 600 frames after the lists have grown
// to their size; a small offscreen window keeps the frames quick on a software renderer.
#include <gtest/gtest.h>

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
#include "tests/support/AllocationCounter.h"
#include "tests/support/TempFolder.h"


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
        testing_support::AllocationCounter::Reset();
        for (int i = 0; i < 600; ++i) {
            screen.frame(e, drive);
            testing_support::AllocationCounter::Counting(true);
            view->Render(e, size, kFrame);
            testing_support::AllocationCounter::Counting(false);
        }
        EXPECT_EQ(testing_support::AllocationCounter::count(), 0) << "heap allocations in 600 drawn frames";
        view->SetControls(nullptr);
    }
}

}  // namespace
