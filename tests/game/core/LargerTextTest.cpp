#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasLayout.h"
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
