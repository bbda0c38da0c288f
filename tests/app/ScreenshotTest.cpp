#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <glm/vec3.hpp>
#include <memory>
#include <sstream>

#include "app/LocalHttpServer.h"
#include "app/Screenshot.h"
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "game/ads/AdsManager.h"
#include "game/ads/RewardPopup.h"
#include "engine/store/PersistentStore.h"
#include "engine/time/DateTime.h"
#include "game/core/PlayerMngr.h"
#include "game/gameplay/GameMngr.h"
#include "kits/ads/AdNetwork.h"
#include "tests/support/PngPicture.h"
#include "tests/support/TempFolder.h"

namespace {

using testing_support::PngPicture;

/// Where a test writes its picture: HAULROAD_SHOT_DIR when set (to look at them), else `folder`.
std::filesystem::path ShotPath(const testing_support::TempFolder& folder, const std::string& name) {
    const char* keep = std::getenv("HAULROAD_SHOT_DIR");
    return (keep != nullptr && *keep != '\0' ? std::filesystem::path(keep) : folder.path()) / (name + ".png");
}

int Distance(glm::ivec3 a, glm::ivec3 b) {
    return std::abs(a.x - b.x) + std::abs(a.y - b.y) + std::abs(a.z - b.z);
}

/// A screen a player reaches: a scene, and optionally a bound operation that opens a panel on it.
struct Screen {
    const char* name;
    const char* scene;
    const char* type = nullptr;
    const char* op = nullptr;
    /// A modal panel veils the whole screen: no sky or ground to see.
    bool veiled = false;
};

void PrintTo(const Screen& s, std::ostream* os) {
    *os << s.name;
}

class ScreenshotTest : public ::testing::TestWithParam<Screen> {};

TEST_P(ScreenshotTest, RendersTheScreenWithSkyGroundAndSomethingInTheMiddle) {
    const Screen& screen = GetParam();
    testing_support::TempFolder folder;
    app::ScreenshotOptions options;
    options.scene = screen.scene;
    options.after = 1.0;
    options.out = ShotPath(folder, screen.name);
    options.prepare = [&screen](engine::Engine& e) {
        // Dry weather, whatever the level rolled: a rainy sky is grey, and the checks want blue.
        e.renderSettings().rain = 0.0f;
        if (screen.op == nullptr) return;
        engine::Component* c = e.FindComponentByType(screen.type);
        ASSERT_NE(c, nullptr) << screen.type;
        EXPECT_TRUE(e.CallOperation(*c, screen.op));
    };
    const app::ScreenshotResult result = app::TakeScreenshot(options);
    if (result.status == app::ScreenshotResult::Status::NoGraphics)
        GTEST_SKIP() << "no GL ES 3.0 context can be made here: " << result.message;
    ASSERT_EQ(result.status, app::ScreenshotResult::Status::Written) << result.message;

    const PngPicture pic = PngPicture::Read(options.out, 4);
    ASSERT_NE(pic.pixels, nullptr) << "not a readable PNG";
    EXPECT_EQ(pic.width, 1280);
    EXPECT_EQ(pic.height, 720);

    // The sky: bluish at the top (blue clearly above red), in the middle of the top row away from
    // the corner widgets.
    const glm::ivec3 sky = pic.At(pic.width / 2, 2);
    if (screen.veiled) {
        // Dimmed, but the world still shows through the veil.
        EXPECT_LT(sky.x + sky.y + sky.z, 3 * 150) << "the veil does not dim the world";
        return;
    }
    EXPECT_GT(sky.z, sky.x + 40) << "top centre is not sky: " << sky.x << "," << sky.y << "," << sky.z;

    // The ground differs from the sky: the bottom row is not sky-coloured.
    const glm::ivec3 ground = pic.At(pic.width / 2, pic.height - 3);
    EXPECT_GT(Distance(ground, sky), 60) << "the bottom looks like the sky";

    // Something stands in the middle of the screen (a truck, a panel): the middle band has colours
    // that are neither the sky's nor the ground's, and is not all one colour.
    int other = 0, samples = 0;
    const glm::ivec3 first = pic.At(pic.width / 4, pic.height / 2);
    bool uniform = true;
    for (int y = pic.height / 3; y < pic.height * 2 / 3; y += 6)
        for (int x = pic.width / 4; x < pic.width * 3 / 4; x += 6) {
            const glm::ivec3 c = pic.At(x, y);
            ++samples;
            if (Distance(c, sky) > 60 && Distance(c, ground) > 60) ++other;
            if (Distance(c, first) > 30) uniform = false;
        }
    EXPECT_FALSE(uniform);
    EXPECT_GT(other, samples / 50) << other << " of " << samples << " middle samples stand out";
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreenshotTest,
                         ::testing::Values(Screen{"GameMenu", "GameMenu"}, Screen{"Menu", "Menu"},
                                           Screen{"PausePanel", "GameMenu", "GameMngr", "LevelPause", true},
                                           Screen{"CompletePanel", "GameMenu", "GameMngr", "LevelComplete", true},
                                           Screen{"FailPanel", "GameMenu", "GameMngr", "LevelFail", true},
                                           Screen{"Settings", "Menu", "MenuMngr", "GotoSettings", true},
                                           Screen{"HowToPlay", "Menu", "PopUpMngr", "ShowPopup", true},
                                           Screen{"LevelSelection", "Menu", "MenuMngr", "GotoLevelSelection",
                                                  true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(GarageScreenshot, TheSelectedTruckStandsInTheMiddleBetweenTheControls) {
    testing_support::TempFolder folder;
    app::ScreenshotOptions options;
    options.scene = "Menu";
    options.out = ShotPath(folder, "Garage");
    // Today's daily reward is claimed already, so its window stays shut and the garage shows.
    options.storeFolder = folder.path() / "store";
    engine::PersistentStore(options.storeFolder)
        .SetString("LastRewardTime", engine::DateTime::SystemNow().ToRoundTrip());
    options.after = 3.0;  // the garage opens after two seconds of loading
    options.prepare = [](engine::Engine& e) {
        engine::Component* menu = e.FindComponentByType("MenuMngr");
        ASSERT_NE(menu, nullptr);
        e.CallOperation(*menu, "GotoVehicleSelection");
    };
    const app::ScreenshotResult result = app::TakeScreenshot(options);
    if (result.status == app::ScreenshotResult::Status::NoGraphics) GTEST_SKIP() << result.message;
    ASSERT_EQ(result.status, app::ScreenshotResult::Status::Written) << result.message;
    const PngPicture pic = PngPicture::Read(options.out, 4);
    ASSERT_NE(pic.pixels, nullptr);
    // The first truck's orange paint (red high, blue low) fills a good part of the middle of the
    // screen, where the controls leave room for it.
    int paint = 0, samples = 0;
    for (int y = pic.height / 3; y < pic.height * 2 / 3; y += 4)
        for (int x = pic.width * 3 / 8; x < pic.width * 5 / 8; x += 4) {
            const glm::ivec3 c = pic.At(x, y);
            ++samples;
            if (c.x > 120 && c.x > c.z + 80 && c.y < c.x - 30) ++paint;
        }
    EXPECT_GT(paint, samples / 10) << paint << " of " << samples << " middle samples are truck paint";
}

TEST(LoadedTruckScreenshot, TheLoadOnTheBedShowsBehindTheCab) {
    testing_support::TempFolder folder;
    app::ScreenshotOptions options;
    options.scene = "GameMenu";
    options.out = ShotPath(folder, "LoadedTruck");
    options.prepare = [](engine::Engine&) {
        game::GameMngr* gm = game::GameMngr::instance.Get();
        ASSERT_NE(gm, nullptr);
        ASSERT_TRUE(gm->playerClone);
        auto* record = gm->playerClone->GetComponent<game::PlayerMngr>();
        ASSERT_NE(record, nullptr);
        record->haystacks->SetActive(true);
    };
    const app::ScreenshotResult result = app::TakeScreenshot(options);
    if (result.status == app::ScreenshotResult::Status::NoGraphics) GTEST_SKIP() << result.message;
    ASSERT_EQ(result.status, app::ScreenshotResult::Status::Written) << result.message;
    const PngPicture pic = PngPicture::Read(options.out, 4);
    ASSERT_NE(pic.pixels, nullptr);
    // Hay yellow (red and green high, blue low) where the bed is, in the middle of the screen.
    int hay = 0;
    for (int y = pic.height / 3; y < pic.height * 3 / 4; y += 3)
        for (int x = pic.width * 2 / 5; x < pic.width * 3 / 5; x += 3) {
            const glm::ivec3 c = pic.At(x, y);
            if (c.x > 150 && c.y > 120 && c.z < 110 && c.x - c.z > 80) ++hay;
        }
    EXPECT_GT(hay, 100) << "no haystack load to be seen";
}

// The truck on the edge of the town's north road heading east, a house behind it where the camera
// would stand: the camera comes in front of the house and the truck's paint fills the middle of the
// picture, on a phone held either way.
TEST(CameraScreenshot, PullsInBesideAHouseAndTheTruckShows) {
    struct Phone {
        const char* name;
        int width, height;
    };
    for (const Phone phone : {Phone{"CameraBesideHouse_2400x1080", 2400, 1080}, Phone{"CameraBesideHouse_720x1280", 720, 1280}}) {
        SCOPED_TRACE(phone.name);
        testing_support::TempFolder folder;
        app::ScreenshotOptions options;
        options.scene = "GameMenu";
        options.out = ShotPath(folder, phone.name);
        options.width = phone.width;
        options.height = phone.height;
        options.dpi = 400;
        options.safeInset = 24;
        options.after = 2.0;
        options.prepare = [](engine::Engine&) {
            game::GameMngr* gm = game::GameMngr::instance.Get();
            ASSERT_NE(gm, nullptr);
            ASSERT_TRUE(gm->playerClone);
            // House 0 stands west of the road at z = 30; its middle is 19 m off the road.
            gm->playerClone->SetPosition({-3, 0, 30});
            gm->playerClone->SetRotation(engine::EulerDegrees(0, 90, 0));
        };
        options.calls = {"CheckpointMngr.HideCheckpointMessage"};
        const app::ScreenshotResult result = app::TakeScreenshot(options);
        if (result.status == app::ScreenshotResult::Status::NoGraphics) GTEST_SKIP() << result.message;
        ASSERT_EQ(result.status, app::ScreenshotResult::Status::Written) << result.message;
        const PngPicture pic = PngPicture::Read(options.out, 4);
        ASSERT_NE(pic.pixels, nullptr);
        int paint = 0, samples = 0;
        for (int y = pic.height / 3; y < pic.height * 3 / 4; y += 4)
            for (int x = pic.width * 3 / 8; x < pic.width * 5 / 8; x += 4) {
                const glm::ivec3 c = pic.At(x, y);
                ++samples;
                // The truck's paint: its orange cab and its brown load bed, warm and well lit.
                if (c.x > 70 && c.x > c.z + 40 && c.y < c.x - 15) ++paint;
            }
        EXPECT_GT(paint, samples / 20) << paint << " of " << samples << " middle samples are truck paint";
    }
}

TEST(PromoScreenshot, DownloadedPicturesAreDrawnInTheirWidgets) {
    // A pure green picture as every promotion picture: the menu's icon and the main menu's picture.
    std::ifstream in(HAULROAD_SOURCE_DIR "/tests/scenarios/promo/green.png", std::ios::binary);
    std::stringstream green;
    green << in.rdbuf();
    ASSERT_FALSE(green.str().empty());
    app::LocalHttpServer server;
    server.Serve("/settings.txt", "5");
    server.Serve("/feed.txt", "com.example.one_4\ncom.example.two_4");
    server.Serve("/games/com.example.one_4", green.str());
    server.Serve("/games/com.example.two_4", green.str());
    server.Serve("/img_cp/256-android2.png", green.str());
    testing_support::TempFolder folder;
    app::ScreenshotOptions options;
    options.scene = "Menu";
    options.out = ShotPath(folder, "PromoPictures");
    options.device.promoServer = server.baseUrl();
    const app::ScreenshotResult result = app::TakeScreenshot(options);
    if (result.status == app::ScreenshotResult::Status::NoGraphics) GTEST_SKIP() << result.message;
    ASSERT_EQ(result.status, app::ScreenshotResult::Status::Written) << result.message;
    const PngPicture pic = PngPicture::Read(options.out, 4);
    ASSERT_NE(pic.pixels, nullptr);
    // Nothing else on the menu is pure green: the two pictures (about 96 pixels square, and the icon
    // in the top bar's row about 64, at 1280 x 720) are all of it.
    int greenPixels = 0;
    for (int y = 0; y < pic.height; ++y)
        for (int x = 0; x < pic.width; ++x)
            if (Distance(pic.At(x, y), {0, 255, 0}) < 40) ++greenPixels;
    EXPECT_GT(greenPixels, 90 * 90 + 58 * 58);
    EXPECT_LT(greenPixels, 2 * (100 * 100 + 70 * 70));
}

TEST(ScreenshotErrors, AnUnknownSceneIsReportedByName) {
    testing_support::TempFolder folder;
    app::ScreenshotOptions options;
    options.scene = "Nowhere";
    options.out = folder.path() / "x.png";
    const app::ScreenshotResult result = app::TakeScreenshot(options);
    if (result.status == app::ScreenshotResult::Status::NoGraphics) GTEST_SKIP() << result.message;
    EXPECT_EQ(result.status, app::ScreenshotResult::Status::Failed);
    EXPECT_NE(result.message.find("Nowhere"), std::string::npos) << result.message;
    EXPECT_FALSE(std::filesystem::exists(options.out));
}

}  // namespace

// A person at a break sees the test creative over the whole game, and after a watched rewarded ad the
// reward popup.
TEST(AdScreenshot, TheTestCreativeCoversThePauseAndTheRewardPopupFollowsARewardedAd) {
    testing_support::TempFolder folder;
    app::ScreenshotOptions pause;
    pause.scene = "GameMenu";
    pause.out = ShotPath(folder, "InterstitialAtPause");
    pause.after = 0.1;
    pause.prepare = [](engine::Engine& e) {
        e.RunFor(3);
        e.CallOperation(*e.FindComponentByType("GameMngr"), "LevelPause");
        e.RunFor(1.2);
        EXPECT_TRUE(e.FindSystem<kits::AdNetwork>()->IsOnScreen(kits::AdFormat::Interstitial));
    };
    const app::ScreenshotResult shot = app::TakeScreenshot(pause);
    if (shot.status == app::ScreenshotResult::Status::NoGraphics) GTEST_SKIP() << shot.message;
    ASSERT_EQ(shot.status, app::ScreenshotResult::Status::Written) << shot.message;
    const PngPicture pic = PngPicture::Read(pause.out, 4);
    ASSERT_NE(pic.pixels, nullptr);
    // The creative's one fill at the top, the side and the bottom: neither sky nor ground shows.
    const glm::ivec3 top = pic.At(pic.width / 2, 4);
    EXPECT_LT(Distance(top, pic.At(20, pic.height / 2)), 12);
    EXPECT_LT(Distance(top, pic.At(pic.width / 2, pic.height - 4)), 12);

    app::ScreenshotOptions reward;
    reward.scene = "Menu";
    reward.out = ShotPath(folder, "RewardPopup");
    reward.after = 0.1;
    reward.prepare = [](engine::Engine& e) {
        e.RunFor(1);
        auto* ads = dynamic_cast<game::AdsManager*>(e.FindComponentByType("AdsManager"));
        ASSERT_NE(ads, nullptr);
        ads->RequestAdmobRewardedAd();
        e.RunFor(1);
        ads->FetchAndCheckRewardedAd("Coins200");
        e.FindSystem<kits::AdNetwork>()->WatchOnScreen();
        e.RunFor(0.1);
        auto* popup = dynamic_cast<game::RewardPopup*>(e.FindComponentByType("RewardPopup"));
        ASSERT_NE(popup, nullptr);
        EXPECT_TRUE(popup->PopupPanel->activeInHierarchy());
    };
    const app::ScreenshotResult second = app::TakeScreenshot(reward);
    ASSERT_EQ(second.status, app::ScreenshotResult::Status::Written) << second.message;
}
