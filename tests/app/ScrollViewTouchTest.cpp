// The menu's level list through the real event path: SDL finger and mouse events pushed into an
// offscreen window's queue, read back by the window, handled by the window controls against the
// layout the player sees. Drags move the strip by the finger's distance, flicks coast and stop, the
// ends hold, taps still open levels, and a tile scrolled out of the viewport takes no tap. The
// settings, with the player's larger text on an upright phone, scroll the same way.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "app/WindowControls.h"
#include "engine/core/Engine.h"
#include "engine/render/sdl/GameWindow.h"
#include "engine/store/PersistentStore.h"
#include "engine/ui/CanvasLayout.h"
#include "engine/ui/ScrollRect.h"
#include "game/GameBindings.h"
#include "game/menu/MenuMngr.h"
#include "tests/support/FingerEvent.h"
#include "tests/support/TempFolder.h"

namespace {

constexpr SDL_FingerID kFinger = 3;
constexpr double kDt = 1.0 / 60;

enum class Pointer { Finger, Mouse };

struct Screen {
    int width;
    int height;
    float dpi = 0;  // 0: the layout's default density
};

class ScrollViewTouchTest : public ::testing::Test {
protected:
    /// The menu on `screen`, then the panel the menu's `panel` operation opens (the level list by
    /// default), with the player's larger text when `largerText` is set.
    void Open(Screen screen, const char* panel = "GotoLevelSelection", bool largerText = false) {
        engine::WindowConfig config;
        config.offscreen = true;
        config.vsync = false;
        config.width = screen.width;
        config.height = screen.height;
        std::string error;
        window = engine::GameWindow::Open(config, error);
        if (window == nullptr) GTEST_SKIP() << "no offscreen window here: " << error;
        size = window->drawableSize();
        if (screen.dpi > 0) layout.SetScreen(screen.dpi);
        // As the window does from the saved setting.
        if (largerText) layout.SetTextFloor(3.5f);
        game::Boot(e);
        e.store().SetInt("UnlockedLevelsGame", 15);  // every tile opens a level
        e.LoadSceneNow("Menu");
        // The daily calendar opens by itself 2 s into the menu: let it, and close it.
        Frames(150);
        if (engine::Component* calendar = e.FindComponentByType("RewardCalendarWindow"))
            e.CallOperation(*calendar, "CloseWindow");
        engine::Component* menu = e.FindComponentByType("MenuMngr");
        ASSERT_NE(menu, nullptr);
        e.CallOperation(*menu, panel);
        Frames(2);
        ASSERT_NE(List(), nullptr) << "no list on screen";
        ASSERT_GT(List()->range(), 0.0f) << "the list fits its viewport: nothing to scroll";
    }

    engine::ScrollRect* List() const {
        for (const engine::UiElement& el : layout.elements())
            if (engine::ScrollRect* s = el.scroll.Get()) return s;
        return nullptr;
    }
    /// The list's viewport in window pixels.
    engine::UiRect Viewport() const {
        for (const engine::UiElement& el : layout.elements())
            if (el.scroll) return el.rect;
        return {};
    }
    /// Where tile `name` is drawn (window pixels), or none when it is scrolled out of view.
    const engine::UiElement* Tile(const std::string& name) const {
        for (const engine::UiElement& el : layout.elements())
            if (const engine::GameObject* g = el.object.Get(); g != nullptr && g->name() == name) return &el;
        return nullptr;
    }
    /// The list's offset in window pixels (how far the strip has moved left).
    float OffsetPixels() const { return List()->offset() * layout.scale(); }
    /// Whether a level was chosen: the menu shows its loading panel then.
    bool LevelOpened() {
        auto* menu = dynamic_cast<game::MenuMngr*>(e.FindComponentByType("MenuMngr"));
        const engine::GameObject* loading = menu != nullptr ? menu->loadingPanel.Get() : nullptr;
        return loading != nullptr && loading->activeInHierarchy();
    }

    void Push(Pointer p, Uint32 fingerType, glm::vec2 pixel, glm::vec2 delta = {0, 0}, SDL_FingerID finger = kFinger) {
        SDL_Event ev{};
        if (p == Pointer::Finger) {
            ev = testing_support::FingerEvent(fingerType, finger, pixel, delta, glm::vec2(size));
        } else if (fingerType == SDL_FINGERMOTION) {
            ev.type = SDL_MOUSEMOTION;
            ev.motion.x = static_cast<Sint32>(std::lround(pixel.x));
            ev.motion.y = static_cast<Sint32>(std::lround(pixel.y));
            ev.motion.xrel = static_cast<Sint32>(std::lround(delta.x));
            ev.motion.yrel = static_cast<Sint32>(std::lround(delta.y));
        } else {
            ev.type = fingerType == SDL_FINGERDOWN ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
            ev.button.button = SDL_BUTTON_LEFT;
            ev.button.state = fingerType == SDL_FINGERDOWN ? SDL_PRESSED : SDL_RELEASED;
            ev.button.x = static_cast<Sint32>(std::lround(pixel.x));
            ev.button.y = static_cast<Sint32>(std::lround(pixel.y));
        }
        ASSERT_EQ(SDL_PushEvent(&ev), 1) << SDL_GetError();
    }
    void Wheel(glm::vec2 pixel, float notches) {
        SDL_Event ev{};
        ev.type = SDL_MOUSEWHEEL;
        ev.wheel.y = static_cast<Sint32>(notches);
        ev.wheel.preciseY = notches;
        ev.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
        ev.wheel.mouseX = static_cast<Sint32>(pixel.x);
        ev.wheel.mouseY = static_cast<Sint32>(pixel.y);
        ASSERT_EQ(SDL_PushEvent(&ev), 1) << SDL_GetError();
    }

    /// Down at `from`, then `steps` moves of `step` pixels, one a frame, and (unless `lift` is
    /// false) up `hold` frames after the last move.
    void Drag(Pointer p, glm::vec2 from, glm::vec2 step, int steps, int hold = 12, bool lift = true) {
        Push(p, SDL_FINGERDOWN, from);
        Frame();
        glm::vec2 at = from;
        for (int i = 0; i < steps; ++i) {
            at += step;
            Push(p, SDL_FINGERMOTION, at, step);
            Frame();
        }
        Frames(hold);
        if (!lift) return;
        Push(p, SDL_FINGERUP, at);
        Frame();
    }

    /// One window frame: the events, the controls, the game, then the layout the next frame shows.
    void Frame() {
        events.clear();
        window->PollEvents(events);
        for (const auto& ev : events) controls.Handle(ev, layout);
        controls.BeginFrame(layout, kDt);
        e.RunFrame(kDt);
        layout.Update(e, glm::vec2(size));
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }

    testing_support::TempFolder folder;
    engine::Engine e{engine::EngineConfig{folder.path(), true}};
    std::unique_ptr<engine::GameWindow> window;
    engine::CanvasLayout layout;
    app::WindowControls controls{e};
    std::vector<engine::InputEvent> events;
    glm::ivec2 size{0};
};

struct DragCase {
    const char* name;
    Pointer pointer;
    Screen screen;
};

class ScrollViewDragTest : public ScrollViewTouchTest, public ::testing::WithParamInterface<DragCase> {};

TEST_P(ScrollViewDragTest, TheStripFollowsTheDragAndADragFromATileOpensNoLevel) {
    Open(GetParam().screen);
    const engine::UiElement* tile = Tile("Level4");
    ASSERT_NE(tile, nullptr);
    const float x0 = tile->rect.x;
    // 15 moves of 12 px to the left, held still before the lift: no fling, nothing tapped.
    Drag(GetParam().pointer, tile->rect.center(), {-12, 0}, 15);
    EXPECT_NEAR(OffsetPixels(), 180.0f, 1.5f) << "the content does not move by the drag's distance";
    ASSERT_NE(Tile("Level4"), nullptr);
    EXPECT_NEAR(Tile("Level4")->rect.x, x0 - 180.0f, 1.5f) << "the tile is not drawn where the drag left it";
    EXPECT_FALSE(LevelOpened()) << "a drag that began on a tile opened its level";
    Frames(30);
    EXPECT_NEAR(OffsetPixels(), 180.0f, 1.5f) << "a finger that stopped before lifting left a fling";

    // Back to the right: the content follows both ways.
    Drag(GetParam().pointer, Viewport().center(), {10, 0}, 6);
    EXPECT_NEAR(OffsetPixels(), 120.0f, 1.5f);
    EXPECT_FALSE(LevelOpened());
}

INSTANTIATE_TEST_SUITE_P(
    PointersAndScreens, ScrollViewDragTest,
    ::testing::Values(DragCase{"FingerLandscape", Pointer::Finger, {1280, 720}},
                      DragCase{"MouseLandscape", Pointer::Mouse, {1280, 720}},
                      // A portrait phone at 160 dpi shows every level at once; at 400 dpi they scroll.
                      DragCase{"FingerPortrait", Pointer::Finger, {720, 1280, 400}}),
    [](const ::testing::TestParamInfo<DragCase>& info) { return std::string(info.param.name); });

TEST_F(ScrollViewTouchTest, AFlickCoastsOnAfterTheLiftAndStops) {
    Open({1280, 720});
    Drag(Pointer::Finger, Viewport().center(), {-30, 0}, 4, /*hold=*/0);
    const float lifted = OffsetPixels();  // the 120 px of the drag and the fling's first frame
    EXPECT_GT(lifted, 120.0f + 1.0f);
    EXPECT_TRUE(List()->flinging()) << "a quick flick did not coast";
    Frames(5);
    EXPECT_GT(OffsetPixels(), lifted + 20.0f) << "the fling does not carry the content on";
    Frames(180);
    EXPECT_FALSE(List()->flinging()) << "the fling never stops";
    const float stopped = OffsetPixels();
    Frames(30);
    EXPECT_EQ(OffsetPixels(), stopped);
    EXPECT_LE(List()->offset(), List()->range());
    EXPECT_FALSE(LevelOpened());
}

TEST_F(ScrollViewTouchTest, TheEndsHoldTheStrip) {
    Open({1280, 720});
    // Towards the start from the start: nothing moves.
    Drag(Pointer::Finger, Viewport().center(), {40, 0}, 5);
    EXPECT_EQ(List()->offset(), 0.0f);
    // Far past the end, dragged and then flung: held at the end, the last tile wholly in view.
    Drag(Pointer::Finger, Viewport().center(), {-80, 0}, 20);
    EXPECT_FLOAT_EQ(List()->offset(), List()->range());
    Drag(Pointer::Finger, Viewport().center(), {-60, 0}, 3, /*hold=*/0);
    Frames(60);
    EXPECT_FLOAT_EQ(List()->offset(), List()->range());
    const engine::UiElement* last = Tile("Level15");
    ASSERT_NE(last, nullptr);
    const engine::UiRect view = Viewport();
    EXPECT_LE(last->rect.x + last->rect.w, view.x + view.w + 0.5f);
    EXPECT_EQ(Tile("Level0"), nullptr) << "a tile scrolled out of view is still drawn";
    EXPECT_FALSE(LevelOpened());
}

TEST_F(ScrollViewTouchTest, ATapOnATileOpensItsLevelEvenWithALittleWobble) {
    Open({1280, 720});
    // Scrolled a little first, so the tap lands where the tile is now.
    Drag(Pointer::Finger, Viewport().center(), {-20, 0}, 5);
    const engine::UiElement* tile = Tile("Level3");
    ASSERT_NE(tile, nullptr);
    const glm::vec2 at = tile->rect.center();
    Push(Pointer::Finger, SDL_FINGERDOWN, at);
    Frame();
    Push(Pointer::Finger, SDL_FINGERMOTION, at + glm::vec2(-6, 4), {-6, 4});
    Frame();
    Push(Pointer::Finger, SDL_FINGERUP, at + glm::vec2(-6, 4));
    Frame();
    EXPECT_EQ(e.store().GetInt("SelectedLevel"), 3) << "the tap did not open the tile's level";
    EXPECT_TRUE(LevelOpened());
}

// The settings outgrow an upright phone with larger text: their column follows a finger dragged up
// it, a finger that stops before lifting leaves it where it is, the end holds, and a tap then reaches
// the button that came into view.
TEST_F(ScrollViewTouchTest, TheLargerSettingsScrollUnderAFingerOnAnUprightPhone) {
    Open({720, 1280, 400}, "GotoSettings", true);
    ASSERT_EQ(Tile("CloseButton"), nullptr) << "the last button shows before any scrolling";
    Drag(Pointer::Finger, Viewport().center(), {0, -20}, 10);
    EXPECT_NEAR(OffsetPixels(), 200.0f, 1.5f) << "the column does not move by the drag's distance";
    Drag(Pointer::Finger, Viewport().center(), {0, -40}, 60);
    EXPECT_NEAR(List()->offset(), List()->range(), 0.01f) << "the column does not hold at its end";
    const engine::UiElement* close = Tile("CloseButton");
    ASSERT_NE(close, nullptr) << "the last button is not in view at the column's end";
    const glm::vec2 at = close->rect.center();
    Push(Pointer::Finger, SDL_FINGERDOWN, at);
    Frame();
    Push(Pointer::Finger, SDL_FINGERUP, at);
    Frame();
    auto* menu = dynamic_cast<game::MenuMngr*>(e.FindComponentByType("MenuMngr"));
    ASSERT_NE(menu, nullptr);
    EXPECT_FALSE(menu->settingsPanel->activeInHierarchy()) << "the tap on Close did not close the settings";
}

TEST_F(ScrollViewTouchTest, APartOfATileOutsideTheViewportTakesNoTap) {
    Open({1280, 720});
    // Scroll until the first tile straddles the viewport's left edge.
    const engine::UiElement* first = Tile("Level0");
    ASSERT_NE(first, nullptr);
    const float shift = first->rect.x + first->rect.w * 0.5f - Viewport().x;
    const int steps = static_cast<int>(std::round(shift / 10.0f));
    Drag(Pointer::Finger, Viewport().center(), {-10, 0}, steps);
    first = Tile("Level0");
    ASSERT_NE(first, nullptr) << "the first tile should still show in part";
    const engine::UiRect view = Viewport();
    ASSERT_LT(first->rect.x, view.x - 8.0f);
    ASSERT_GT(first->rect.x + first->rect.w, view.x + 8.0f);
    const glm::vec2 hidden{(first->rect.x + view.x) * 0.5f, first->rect.center().y};
    EXPECT_EQ(layout.ButtonAt(hidden), nullptr) << "the hidden part of a tile answers a tap";
    Push(Pointer::Finger, SDL_FINGERDOWN, hidden);
    Frame();
    Push(Pointer::Finger, SDL_FINGERUP, hidden);
    Frame();
    EXPECT_FALSE(LevelOpened()) << "a tap beside the viewport opened the level scrolled out there";
    // The visible part still opens it.
    const glm::vec2 shown{view.x + 4.0f, first->rect.center().y};
    Push(Pointer::Finger, SDL_FINGERDOWN, shown);
    Frame();
    Push(Pointer::Finger, SDL_FINGERUP, shown);
    Frame();
    EXPECT_EQ(e.store().GetInt("SelectedLevel"), 0);
    EXPECT_TRUE(LevelOpened());
}

TEST_F(ScrollViewTouchTest, ASecondFingerOnTheStripDoesNotTakeItFromTheFirst) {
    Open({1280, 720});
    const glm::vec2 a = Viewport().center();
    const glm::vec2 b = a + glm::vec2(200, 0);
    constexpr SDL_FingerID kSecond = 8;
    Push(Pointer::Finger, SDL_FINGERDOWN, a);
    Frame();
    Push(Pointer::Finger, SDL_FINGERDOWN, b, {0, 0}, kSecond);
    Frame();
    for (int i = 1; i <= 6; ++i) {
        Push(Pointer::Finger, SDL_FINGERMOTION, a - glm::vec2(20.0f * i, 0), {-20, 0});
        Push(Pointer::Finger, SDL_FINGERMOTION, b + glm::vec2(10.0f * i, 0), {10, 0}, kSecond);
        Frame();
    }
    EXPECT_NEAR(OffsetPixels(), 120.0f, 1.5f) << "the second finger moved the strip";
    Push(Pointer::Finger, SDL_FINGERUP, b + glm::vec2(60, 0), {0, 0}, kSecond);
    Frames(12);
    Push(Pointer::Finger, SDL_FINGERUP, a - glm::vec2(120, 0));
    Frame();
    EXPECT_NEAR(OffsetPixels(), 120.0f, 1.5f);
}

TEST_F(ScrollViewTouchTest, TheMouseWheelScrollsTheStripUnderIt) {
    Open({1280, 720});
    const float perNotch = 80.0f;  // canvas units
    Wheel(Viewport().center(), -2);  // towards the player: on along the strip
    Frame();
    EXPECT_NEAR(List()->offset(), 2 * perNotch, 0.01f);
    Wheel(Viewport().center(), 1);
    Frame();
    EXPECT_NEAR(List()->offset(), perNotch, 0.01f);
    Wheel({10, 10}, -3);  // not over the list
    Frame();
    EXPECT_NEAR(List()->offset(), perNotch, 0.01f);
    Wheel(Viewport().center(), 50);
    Frame();
    EXPECT_EQ(List()->offset(), 0.0f);
}

}  // namespace
