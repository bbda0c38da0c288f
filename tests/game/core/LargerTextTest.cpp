#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasLayout.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/core/LargerText.h"
#include "tests/support/GameFixture.h"

namespace {

class LargerTextTest : public testing_support::GameFixture {
protected:
    game::LargerText* Setting() { return dynamic_cast<game::LargerText*>(e.FindComponentByType("LargerText")); }
};

// The switch in the menu's settings: off at first, a tap saves it on and ticks it, a menu started
// afresh shows it on, and a second tap saves it off again.
TEST_F(LargerTextTest, TheSwitchSavesItsChoiceAndTheTickShowsItAfterARestart) {
    Load("Menu");
    Run(0.5);
    game::LargerText* setting = Setting();
    ASSERT_NE(setting, nullptr);
    ASSERT_NE(setting->largerTextSelection.Get(), nullptr);
    EXPECT_FALSE(setting->largerTextOn());
    EXPECT_FALSE(setting->largerTextSelection->activeSelf());
    EXPECT_EQ(game::LargerText::FloorMillimetres(e), 0.0f);

    setting->ToggleLargerText();
    EXPECT_EQ(store().GetInt("LargerText"), 1);
    EXPECT_TRUE(setting->largerTextSelection->activeSelf());
    EXPECT_EQ(game::LargerText::FloorMillimetres(e), game::LargerText::kMillimetres);

    Load("Menu");
    Run(0.5);
    ASSERT_TRUE(e.CallOperation(*e.FindComponentByType("MenuMngr"), "GotoSettings", {}));
    Run(0.5);  // the options show the saved choice when they are shown
    setting = Setting();
    ASSERT_NE(setting, nullptr);
    EXPECT_TRUE(setting->largerTextOn());
    EXPECT_TRUE(setting->largerTextSelection->activeSelf());
    setting->ToggleLargerText();
    EXPECT_EQ(store().GetInt("LargerText"), 0);
    EXPECT_FALSE(setting->largerTextSelection->activeSelf());
}

// What the window does every frame (the floor read from the saved setting, then the layout): a tap
// on the switch, found on the screen like a finger would, shows at once. On an upright phone the
// settings then outgrow the screen and scroll, every label is at least 3.5 mm, and a second tap
// puts the old layout back.
TEST_F(LargerTextTest, ATapOnTheSwitchLaysTheScreenOutAgainAtOnce) {
    Load("Menu");
    Run(3.0);
    ASSERT_TRUE(e.CallOperation(*e.FindComponentByType("RewardCalendarWindow"), "CloseWindow", {}));
    ASSERT_TRUE(e.CallOperation(*e.FindComponentByType("MenuMngr"), "GotoSettings", {}));
    Run(0.5);
    engine::CanvasLayout layout;
    layout.SetScreen(400, {24, 24, 24, 24});
    const glm::vec2 phone(720, 1280);
    auto frame = [&] {
        layout.SetTextFloor(game::LargerText::FloorMillimetres(e));
        layout.Update(e, phone);
    };
    auto smallest = [&] {
        float px = 1e9f;
        for (const engine::UiElement& el : layout.elements())
            if (el.fontSize > 0) px = std::min(px, el.fontSize * layout.scale());
        return px;
    };
    auto scrolls = [&] {
        for (const engine::UiElement& el : layout.elements())
            if (el.scroll && el.scroll->range() > 0) return true;
        return false;
    };
    auto tap = [&](std::string_view name) {
        for (const engine::UiElement& el : layout.elements())
            if (el.object && el.object->name() == name && !el.backdrop && !(el.clipped && !el.clip.Contains(el.rect.center())))
                return layout.Click(el.rect.center());
        return false;
    };
    frame();
    const float before = smallest();
    const uint64_t layouts = layout.layoutCount();
    ASSERT_LT(before, 3.5f / 25.4f * 400.0f) << "the settings have no label under the floor: the case shows nothing";
    EXPECT_FALSE(scrolls());

    ASSERT_TRUE(tap("LargerText"));
    frame();
    EXPECT_EQ(store().GetInt("LargerText"), 1);
    EXPECT_GT(layout.layoutCount(), layouts);
    EXPECT_GE(smallest(), 3.5f / 25.4f * 400.0f - 0.01f);
    EXPECT_TRUE(scrolls()) << "the larger settings fit an upright phone: nothing shows they scroll";

    // The larger words took the switch down out of view: the player scrolls down to it.
    for (const engine::UiElement& el : layout.elements())
        if (el.scroll) el.scroll->SetOffset(el.scroll->range());
    frame();
    ASSERT_TRUE(tap("LargerText"));
    frame();
    EXPECT_EQ(store().GetInt("LargerText"), 0);
    EXPECT_FLOAT_EQ(smallest(), before);
    EXPECT_FALSE(scrolls());
}

// A saved value the game never writes reads as off.
TEST_F(LargerTextTest, AnUnknownSavedValueReadsAsOff) {
    for (const int value : {-1, 2, 1000}) {
        store().SetInt("LargerText", value);
        EXPECT_FALSE(game::LargerText::On(e)) << value;
    }
}

// The layout's floor: with it, a small label is drawn at 3.5 mm on a 400 dpi phone (a font size
// of 3.5 x 400 / 25.4 = 55 px); off, the label keeps its own size.
TEST_F(LargerTextTest, SmallLabelsAreDrawnAtTheFloorOnADensePhone) {
    Load("Menu");
    Run(3.0);
    for (const glm::vec2 pixels : {glm::vec2(720, 1280), glm::vec2(2400, 1080)}) {
        SCOPED_TRACE(::testing::Message() << pixels.x << "x" << pixels.y);
        engine::CanvasLayout off, on;
        for (engine::CanvasLayout* l : {&off, &on}) l->SetScreen(400, {24, 24, 24, 24});
        on.SetTextFloor(game::LargerText::kMillimetres);
        off.Update(e, pixels);
        on.Update(e, pixels);
        float smallestOn = 1e9f, smallestOff = 1e9f;
        for (const auto* l : {&off, &on})
            for (const engine::UiElement& el : l->elements())
                if (el.fontSize > 0) {
                    float& smallest = l == &on ? smallestOn : smallestOff;
                    smallest = std::min(smallest, el.fontSize * l->scale());
                }
        ASSERT_LT(smallestOn, 1e9f) << "no label drawn";
        EXPECT_GE(smallestOn, 3.5f / 25.4f * 400.0f - 0.01f);
        EXPECT_LT(smallestOff, smallestOn) << "the menu has no label under the floor: the case shows nothing";
    }
    // Nonsense read from elsewhere turns the floor off rather than blowing labels up.
    engine::CanvasLayout layout;
    layout.SetTextFloor(-3.0f);
    EXPECT_EQ(layout.textFloor(), 0.0f);
    layout.SetTextFloor(500.0f);
    EXPECT_EQ(layout.textFloor(), 0.0f);
}

}  // namespace
