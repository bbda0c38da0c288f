/*
 * Checks how an object's name becomes a button caption, comparing exact text and printing the name
 * when a row fails.
 */
#include <gtest/gtest.h>

#include "game/scenes/SceneKit.h"

namespace {

TEST(SceneKitTest, ButtonCaptionsReadAsWords) {
    // A trailing "Button" goes unless it is the whole name, and capitals in a row stay together:
    // ShowHUDPanelButton gives "Show HUD Panel".
    const std::pair<const char*, const char*> cases[] = {{"MoreGamesButton", "More Games"},
                                                         {"PauseButton", "Pause"},
                                                         {"Button", "Button"},
                                                         {"OKButton", "OK"},
                                                         {"Level2", "Level2"},
                                                         {"DoubleRewardButton", "Double Reward"},
                                                         {"ShowHUDPanelButton", "Show HUD Panel"}};
    for (const auto& [name, caption] : cases) EXPECT_EQ(game::scenes::ButtonCaption(name), caption) << name;
}

}  // namespace
