/*
 * Runs the opening scenes and checks what they do to the platform, the ads, the loading label and
 * the active scene. The resolution test boots an engine of its own for each memory size, while the
 * other tests share a fixture and load "Splash" themselves. There a click on the continue button
 * sets off both the second ad request and the timed fill that ends in the menu.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/GameBindings.h"
#include "game/ads/AdsService.h"
#include "game/core/LoadingPercentage.h"
#include "game/core/MngrSplash.h"
#include "tests/support/GameFixture.h"
#include "tests/support/RecordingAds.h"
#include "tests/support/TempFolder.h"

namespace {

TEST(GraphicsManagerTest, ResolutionByMemorySizeWithItsLogLine) {
    struct Case {
        int memory;
        int width, height;
        const char* line;
    };
    // Both limits are inclusive: 3500 still gets 800 x 480 and 3501 the next size up, and likewise
    // 5000 and 5001.
    const Case cases[] = {
        {1024, 800, 480, "Current Resolution: 800 x 480 @ 60Hz"},
        {3500, 800, 480, "Current Resolution: 800 x 480 @ 60Hz"},
        {3501, 1280, 720, "Current Resolution: 1280 x 720 @ 60Hz"},
        {5000, 1280, 720, "Current Resolution: 1280 x 720 @ 60Hz"},
        {5001, 1920, 1080, "Default Resolution : 1920 x 1080 @ 60Hz"},
    };
    for (const Case& c : cases) {
        // A new folder and engine for each case keep earlier log lines out of the count below.
        testing_support::TempFolder folder;
        engine::Engine e{engine::EngineConfig{folder.path(), true}};
        game::Boot(e);
        // Set before "Logo" loads, so that the scene finds this size when it picks the resolution.
        e.platform().systemMemorySize = c.memory;
        e.LoadSceneNow("Logo");
        e.RunFor(1.0);
        EXPECT_EQ(e.platform().currentResolution().width, c.width) << c.memory;
        EXPECT_EQ(e.platform().currentResolution().height, c.height) << c.memory;
        EXPECT_TRUE(e.platform().fullScreen()) << c.memory;
        size_t lines = 0;
        for (const auto& line : e.log().Lines()) {
            if (line.text.find("Resolution") == std::string::npos) continue;
            ++lines;
            EXPECT_EQ(line.text, c.line) << c.memory;
            EXPECT_EQ(line.level, engine::LogLevel::Error) << c.memory;
        }
        EXPECT_EQ(lines, 1u) << c.memory;  // once, not every frame
    }
}

class StartupTest : public testing_support::GameFixture {};

TEST_F(StartupTest, TheSplashAsksTheLiveAdControllerForTheBannerThenTheMediumRectangle) {
    // A stand-in registered first is the live controller; the splash's own controller stays idle.
    engine::GameObject& controller = e.survivors().CreateObject("Ads");
    auto& ads = controller.AddComponent<testing_support::RecordingAds>();
    // Must come before the scene loads, or the splash's own controller would be there first.
    game::AdsService::Register(ads);
    Load("Splash");
    e.RunFrame();
    EXPECT_EQ(ads.Count("ShowBanner"), 1);
    EXPECT_EQ(ads.Count("ShowMREC"), 0);
    // The count is read with no frame in between, so the request has to be made within the click
    // itself.
    e.Find("ContinueButton")->GetComponent<engine::Button>()->Click();
    EXPECT_EQ(ads.Count("ShowMREC"), 1);
}

TEST_F(StartupTest, TheLoadingLabelTruncatesTheFill) {
    Load("Splash");
    engine::GameObject& bar = e.CreateObject("Bar");
    auto& image = bar.AddComponent<engine::Image>();
    auto& label = bar.AddComponent<engine::Text>();
    auto& percentage = bar.AddComponent<game::LoadingPercentage>();
    percentage.fill = image;
    percentage.counter = label;
    // Truncation shows at 0.456, which is 45.6 percent and reads 45%, and at 0.999, which rounding
    // would turn into 100%.
    const std::pair<float, const char*> cases[] = {
        {0.0f, "0%"}, {0.456f, "45%"}, {0.999f, "99%"}, {1.0f, "100%"}};
    for (const auto& [fill, text] : cases) {
        image.SetFillAmount(fill);
        // The label follows the fill only when a frame runs.
        e.RunFrame();
        EXPECT_EQ(label.text, text) << fill;
    }
}

TEST_F(StartupTest, TheContinueButtonShowsTheFillingBarAndLoadsTheMenuTenSecondsLater) {
    Load("Splash");
    e.RunFrame();
    auto* splash = static_cast<game::MngrSplash*>(e.FindComponentByType("MngrSplash"));
    ASSERT_NE(splash, nullptr);
    EXPECT_FALSE(splash->loading->activeSelf());
    engine::GameObject* button = e.Find("ContinueButton");
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->GetComponent<engine::Button>()->Click());
    EXPECT_TRUE(splash->loading->activeInHierarchy());
    // The loading screen takes the button's place.
    EXPECT_FALSE(button->activeInHierarchy());

    auto* percentage = splash->loading->GetComponent<game::LoadingPercentage>();
    // A quarter of the ten seconds, hence a fill near 0.25.
    Run(2.5);
    EXPECT_NEAR(percentage->fill->fillAmount(), 0.25f, 0.01f);
    EXPECT_EQ(percentage->counter->text.back(), '%');
    // 2.5 + 7.4 = 9.9 s after the click, just short of the change; the next 0.2 s carries it to
    // 10.1 s.
    Run(7.4);
    EXPECT_EQ(e.activeScene()->name(), "Splash");
    Run(0.2);
    EXPECT_EQ(e.activeScene()->name(), "Menu");
}

}  // namespace
