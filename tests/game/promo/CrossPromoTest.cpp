#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/LocalHttpServer.h"
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/store/PersistentStore.h"
#include "engine/store/StoreFormat.h"
#include "engine/ui/Button.h"
#include "game/GameBindings.h"
#include "game/promo/CrossPromoService.h"
#include "game/promo/CrossPromo.h"
#include "game/promo/PromoAddresses.h"
#include "tests/support/TempFolder.h"

namespace {

using game::CrossPromo;

/// An 8 x 8 red PNG.
const unsigned char kRedPng[] = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52,
    0x00, 0x00, 0x00, 0x08, 0x00, 0x00, 0x00, 0x08, 0x08, 0x02, 0x00, 0x00, 0x00, 0x4b, 0x6d, 0x29,
    0xdc, 0x00, 0x00, 0x00, 0x12, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0xf8, 0xcf, 0xc0, 0x80,
    0x15, 0x61, 0x17, 0x1d, 0xb4, 0x12, 0x00, 0x28, 0xff, 0x3f, 0xc1, 0x6e, 0xec, 0xdf, 0x61, 0x00,
    0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};
const std::string kPng(reinterpret_cast<const char*>(kRedPng), sizeof kRedPng);

/// The game booted against a local promotion server, with a store that outlives one engine so a
/// second run can be started on the same saved state.
class CrossPromoTest : public ::testing::Test {
protected:
    CrossPromoTest() { Boot(); }

    void Boot() {
        e.reset();
        e = std::make_unique<engine::Engine>(engine::EngineConfig{folder.path(), true});
        game::Boot(*e);
        game::PromoAddresses::Of(*e).UseServer(server.baseUrl());
        e->platform().platform = engine::RuntimePlatform::Android;
    }
    /// Serves the settings text, the feed and a picture for every feed line.
    void ServeFeed(const std::string& settings, const std::string& feed) {
        server.Serve("/settings.txt", settings);
        server.Serve("/feed.txt", feed);
        std::istringstream lines(feed);
        for (std::string line; std::getline(lines, line);) {
            while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
            server.Serve("/games/" + line, kPng);
        }
    }
    void StartMenu(int frames = 6) {
        e->LoadSceneNow("Menu");
        for (int i = 0; i < frames; ++i) e->RunFrame();
    }
    CrossPromo& promo() { return *CrossPromo::i.Get(); }
    bool IconShown() {
        auto* go = promo().CrossPromoGO.Get();
        return go != nullptr && go->activeInHierarchy();
    }
    engine::PersistentStore& store() { return e->store(); }
    /// Every saved key and its value, as the store file holds them.
    engine::store_format::Entries SavedKeys() {
        store().Flush();
        std::ifstream in(folder.path() / "store.dat", std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        auto decoded = engine::store_format::Decode(bytes.str());
        return decoded.entries.value_or(engine::store_format::Entries{});
    }
    int CountLogged(const std::string& prefix) {
        int n = 0;
        for (const auto& l : e->log().Lines())
            if (l.text.rfind(prefix, 0) == 0) ++n;
        return n;
    }

    testing_support::TempFolder folder;
    app::LocalHttpServer server;
    std::unique_ptr<engine::Engine> e;
};

TEST_F(CrossPromoTest, WithoutItsOwnLineEveryGameIsPromotedInFeedOrder) {
    ServeFeed("2", "com.a.one_1\ncom.b.two_4\n123456789_7");
    StartMenu();
    EXPECT_EQ(promo().selectCategory, game::Category::Uncategorized);
    std::vector<std::string> promoted;
    for (int step = 0; step < 4; ++step) {
        promoted.push_back(promo().appPackage);
        e->RunFor(2);
    }
    EXPECT_EQ(promoted, (std::vector<std::string>{"com.a.one", "com.b.two", "123456789", "com.a.one"}));
    EXPECT_TRUE(IconShown());
    EXPECT_TRUE(promo().CrossPromoGO->GetComponent<engine::Animator>()->GetBool("Animate"));
}

// The category comes from the game's own line, the last one when it is listed twice, and line ends
// of another system change nothing.
TEST_F(CrossPromoTest, TheOwnLineGivesTheCategoryWhateverTheLineEndsAndTheLastOneWins) {
    const struct {
        const char* name;
        const char* feed;
    } cases[] = {
        {"line feeds", "com.me.game_4\ncom.a.one_4\ncom.b.two_1\ncom.c.three_4"},
        {"carriage returns and line feeds", "com.me.game_4\r\ncom.a.one_4\r\ncom.b.two_1\r\ncom.c.three_4\r\n"},
        {"own line twice", "com.me.game_1\ncom.a.one_4\ncom.b.two_1\ncom.me.game_4\ncom.c.three_4"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Boot();
        e->platform().applicationIdentifier = "com.me.game";
        store().DeleteAll();
        ServeFeed("2", c.feed);
        StartMenu();
        EXPECT_EQ(promo().selectCategory, game::Category::Simulation);
        std::vector<std::string> promoted;
        for (int step = 0; step < 3; ++step) {
            promoted.push_back(promo().appPackage);
            e->RunFor(2);
        }
        EXPECT_EQ(promoted, (std::vector<std::string>{"com.a.one", "com.c.three", "com.a.one"}));
        EXPECT_EQ(promo().allAppPackages, (std::vector<std::string>{"com.a.one_4", "com.c.three_4"}));
        for (const std::string& path : server.requests()) {
            if (path.rfind("/games/", 0) != 0) continue;
            EXPECT_TRUE(path == "/games/com.a.one_4" || path == "/games/com.c.three_4") << path;
        }
    }
}

TEST_F(CrossPromoTest, AGameTappedInThisRotationIsSkippedUntilItWraps) {
    const std::string feed = "com.a.one_4\ncom.b.two_4\ncom.c.three_4";
    ServeFeed("5", feed);
    StartMenu();
    ASSERT_EQ(promo().appPackage, "com.a.one");
    promo().OnClickListener();  // opens com.a.one's page and moves on
    EXPECT_EQ(e->platform().urls().opened(),
              std::vector<std::string>{"https://play.google.com/store/apps/details?id=com.a.one"});
    EXPECT_EQ(promo().appPackage, "com.b.two");

    // The next run starts at position 0 again, but the rotation is unfinished: a and b are skipped.
    Boot();
    ServeFeed("5", feed);
    StartMenu();
    EXPECT_EQ(promo().appPackage, "com.c.three");
    e->RunFor(5);  // every game promoted: the counters are cleared and a comes first again
    EXPECT_EQ(promo().appPackage, "com.a.one");
    EXPECT_EQ(store().GetInt("com.a.one"), 1);
    EXPECT_EQ(store().GetInt("com.b.two"), 0);
    EXPECT_EQ(store().GetInt("com.c.three"), 0);
    EXPECT_EQ(store().GetInt("GameToShow"), 1);
}

TEST_F(CrossPromoTest, HidingPausesTheRotationAndShowingResumesIt) {
    ServeFeed("2", "com.a.one_4\ncom.b.two_4\ncom.c.three_4");
    StartMenu();
    ASSERT_TRUE(IconShown());
    game::CrossPromoService::Live()->HideCrossPromotionIcon();
    EXPECT_FALSE(IconShown());
    const auto before = SavedKeys();
    e->RunFor(7);
    EXPECT_EQ(promo().appPackage, "com.a.one");
    EXPECT_EQ(SavedKeys(), before);
    game::CrossPromoService::Live()->ShowCrossPromotionIcon();
    EXPECT_TRUE(IconShown());
    e->RunFor(2);
    EXPECT_EQ(promo().appPackage, "com.b.two");
}

TEST_F(CrossPromoTest, AShowBeforeAnyPictureWaitsForTheFirstArrivalAndShowsTheFirstLinesPicture) {
    ServeFeed("30", "com.a.one_4\ncom.b.two_4");
    server.Serve("/games/com.a.one_4", "broken");  // the first line's picture never decodes
    server.Slow("/games/com.b.two_4", 0.3);
    e->LoadSceneNow("Menu");  // the menu asks to show the icon at its start
    for (int i = 0; i < 3; ++i) e->RunFrame();  // settings, feed, first rotation step
    EXPECT_TRUE(promo().showOnDownload);
    EXPECT_FALSE(IconShown());
    EXPECT_EQ(promo().downloadedSprites.size(), 2u);
    e->RunFrame();  // both pictures answered: the second arrived and showed the icon
    EXPECT_TRUE(IconShown());
    EXPECT_EQ(promo().cpIcon->picture, nullptr);  // the first line's picture, which is missing
    EXPECT_EQ(CountLogged("image download failed: " + server.baseUrl() + "games/com.a.one_4"), 1);
    EXPECT_TRUE(promo().showOnDownload);  // only a hide clears it
    promo().OnClickListener();  // a game without a picture still opens its page
    EXPECT_EQ(e->platform().urls().opened().back(),
              "https://play.google.com/store/apps/details?id=com.a.one");
}

TEST_F(CrossPromoTest, EveryControllerWritesGameToShowAndADuplicateGoesAtTheEndOfTheFrame) {
    ServeFeed("5", "com.a.one_4\ncom.b.two_4");
    StartMenu();
    engine::Handle<CrossPromo> first = CrossPromo::i;
    ASSERT_EQ(store().GetInt("GameToShow"), 1);
    e->LoadScene("Splash");
    e->RunFrame();
    e->LoadScene("Menu");
    e->RunFrame();  // the menu's own controller is created here, writes 0 and is destroyed
    EXPECT_EQ(store().GetInt("GameToShow"), 0);
    e->RunFrame();
    int controllers = 0;
    for (auto* c : e->AllComponents()) controllers += dynamic_cast<CrossPromo*>(c) != nullptr ? 1 : 0;
    EXPECT_EQ(controllers, 1);
    EXPECT_EQ(CrossPromo::i, first);
    EXPECT_EQ(server.RequestCount("/feed.txt"), 1);  // the feed is read once per run
}

TEST_F(CrossPromoTest, DeactivatingAPanelThatCarriesTheIconHidesIt) {
    ServeFeed("5", "com.a.one_4\ncom.b.two_4");
    StartMenu();
    ASSERT_TRUE(IconShown());
    e->Find("MainMenuPanel")->SetActive(false);
    EXPECT_FALSE(IconShown());
    EXPECT_TRUE(promo().stopShowing);
}


TEST_F(CrossPromoTest, AnIntervalThatIsNotAPositiveNumberShowsTheFirstGameWithoutRotating) {
    for (const std::string settings : {"0", "-5", "soon", "3.5", "", "12 apples", "99999999999"}) {
        SCOPED_TRACE("settings \"" + settings + "\"");
        Boot();
        store().DeleteAll();
        ServeFeed(settings, "com.a.one_4\ncom.b.two_4");
        StartMenu();
        EXPECT_EQ(CountLogged("cross-promotion: the rotation interval is not a positive number"), 1);
        EXPECT_EQ(promo().appPackage, "com.a.one");
        EXPECT_TRUE(IconShown());
        e->RunFor(30);
        EXPECT_EQ(promo().appPackage, "com.a.one");
        promo().OnClickListener();  // a tap still moves on
        EXPECT_EQ(promo().appPackage, "com.b.two");
    }
    // White space around the number is fine, as the original platform reads integers.
    Boot();
    ServeFeed(" \t4\r\n", "com.a.one_4\ncom.b.two_4");
    StartMenu();
    EXPECT_EQ(promo().repeatRate, 4);
    EXPECT_EQ(CountLogged("cross-promotion: the rotation interval"), 0);
}

struct HostileFeed {
    const char* name;
    std::string feed;
    std::vector<std::string> usable;  // the identifiers that may become keys and store pages
};

void PrintTo(const HostileFeed& h, std::ostream* os) {
    *os << h.name;
}

/// 10,000 lines within the feed's size cap: 300 games with numeric (iPhone) identifiers, then one of
/// them again and again, then an Android one.
std::string ManyLines() {
    std::string feed;
    for (int k = 1; k < 10000; ++k) feed += std::to_string(k <= 300 ? k : 1) + "_4\n";
    return feed + "com.late.one_4";
}

std::vector<std::string> FirstGames(size_t n) {
    std::vector<std::string> ids;
    for (size_t k = 1; k <= n; ++k) ids.push_back(std::to_string(k));
    return ids;
}

class HostileFeedTest : public CrossPromoTest, public ::testing::WithParamInterface<HostileFeed> {};

// Feed lines become saved keys and addresses: whatever the server sends, the game's own keys keep
// their values, only https store pages of well-formed identifiers are opened, and only pictures of
// well-formed lines are asked for.
TEST_P(HostileFeedTest, TouchesNoGameKeyAndOpensOnlyHttpsStorePages) {
    const HostileFeed& h = GetParam();
    store().SetInt("TotalCash", 777);
    store().SetInt("SelectedLevel", 3);
    store().SetInt("VehicleLock0", 1);
    store().SetInt("UnlockedLevelsGame", 2);
    ServeFeed("1", h.feed);
    StartMenu();
    for (int tap = 0; tap < 12; ++tap) {
        promo().OnClickListener();
        e->RunFor(1.5);
    }
    const auto usable = [&](const std::string& id) {
        return std::find(h.usable.begin(), h.usable.end(), id) != h.usable.end();
    };
    for (const auto& [key, value] : SavedKeys()) {
        if (key == "GameToShow" || usable(key)) continue;
        // The menu's own keys, with the values it gives them (TotalCash exists, so it is kept).
        static const std::map<std::string, int32_t> kGame = {
            {"TotalCash", 777}, {"SelectedLevel", 3}, {"VehicleLock0", 1}, {"UnlockedLevelsGame", 2}};
        auto it = kGame.find(key);
        ASSERT_NE(it, kGame.end()) << "unexpected saved key \"" << key << "\"";
        EXPECT_EQ(std::get<int32_t>(value), it->second) << key;
    }
    for (const std::string& url : e->platform().urls().opened()) {
        const std::string prefix = "https://play.google.com/store/apps/details?id=";
        ASSERT_EQ(url.rfind(prefix, 0), 0u) << url;
        EXPECT_TRUE(usable(url.substr(prefix.size()))) << url;
    }
    for (const std::string& path : server.requests()) {
        if (path == "/settings.txt" || path == "/feed.txt" || path == "/img_cp/256-android2.png") continue;
        ASSERT_EQ(path.rfind("/games/", 0), 0u) << path;
        const std::string line = path.substr(7);
        EXPECT_TRUE(usable(line.substr(0, line.find('_')))) << path;
    }
    EXPECT_EQ(promo().allAppPackages.size(), h.usable.size());
    EXPECT_LE(e->log().Lines().size(), game::PromoFeed::kMaxLines + 100);
    // Android store pages for Android identifiers only (the iPhone ids of the long feed open nothing).
    if (h.usable.size() < game::PromoFeed::kMaxGames) {
        EXPECT_FALSE(e->platform().urls().opened().empty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Feeds, HostileFeedTest,
    ::testing::Values(
        HostileFeed{"GameKeysAsIdentifiers",
                    "TotalCash_4\nSelectedLevel_4\nGameToShow_4\nVehicleLock0_4\ncom.good.one_4",
                    {"com.good.one"}},
        HostileFeed{"ShellCharacters",
                    "com.a.b;rm -rf ~_4\n$(reboot)_4\n`id`_4\ncom.x.y|sh_4\ncom.good.one_4&&x\ncom.good.two_4",
                    {"com.good.two"}},
        HostileFeed{"PathsOutOfTheFolder",
                    "../../etc/passwd_4\ncom.good.one_4_../../secret\n.._4\ncom.good.two_4/x\ncom.good.three_4",
                    {"com.good.three"}},
        HostileFeed{"CarriageReturnsInsideLines", "com.good\r.one_4\r\ncom.good.two\r_4\ncom.good.three_4\r",
                    {"com.good.three"}},
        HostileFeed{"EmptyLines", "\n\ncom.good.one_4\n\n123456789_4\n", {"com.good.one", "123456789"}},
        HostileFeed{"AddressesAndEscapes",
                    "https://evil.example/x_4\njavascript:alert(1)_4\ncom.a.b%0d%0a_4\ncom.a.b _4\n com.a.c_4\n"
                    "com.a.b\tc_4\ncom.ok.one_4",
                    {"com.ok.one"}},
        HostileFeed{"OwnLineWithAHostileCategory", "com.haulroad.cargotruck_4;x\ncom.ok.one_1\ncom.ok.two_4",
                    {"com.ok.one", "com.ok.two"}},
        HostileFeed{"TenThousandLines", ManyLines(), FirstGames(game::PromoFeed::kMaxGames)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CrossPromoTest, EachSkippedLineIsOneLogLine) {
    ServeFeed("5", "TotalCash_4\ncom.a\r.b_4\n\ncom.ok.one_4");
    StartMenu();
    e->RunFor(12);
    EXPECT_EQ(CountLogged("cross-promotion: feed line 1 skipped: \"TotalCash_4\" is not a store identifier"), 1);
    EXPECT_EQ(CountLogged("cross-promotion: feed line 2 skipped: \"com.a\\x0d.b_4\" holds characters"), 1);
    EXPECT_EQ(CountLogged("cross-promotion: feed line 3 skipped: \"\" is empty"), 1);
    EXPECT_EQ(CountLogged("cross-promotion: feed line"), 3);
    EXPECT_EQ(promo().appPackage, "com.ok.one");
}

TEST_F(CrossPromoTest, ThePromotionPictureArrivesCentredOrLeavesOneErrorLine) {
    const std::string url = server.baseUrl() + "img_cp/256-android2.png";
    auto picture = [&]() -> engine::Image& {
        return *e->Find("PromoPicture")->GetComponent<engine::Image>();
    };
    // Not on the server: one line with the error, the scene's own picture stays.
    StartMenu();
    EXPECT_EQ(CountLogged("promotion picture " + url + ": HTTP status 404"), 1);
    EXPECT_EQ(picture().sprite, "more_games");
    EXPECT_EQ(picture().picture, nullptr);
    // Loading the menu again asks again; now the server has it.
    server.Serve("/img_cp/256-android2.png", kPng);
    e->LoadScene("Menu");
    for (int i = 0; i < 4; ++i) e->RunFrame();
    ASSERT_NE(picture().picture, nullptr);
    EXPECT_EQ(picture().picture->width, 8);
    EXPECT_FLOAT_EQ(picture().picture->pivotX, 0.5f);
    EXPECT_FLOAT_EQ(picture().picture->pivotY, 0.5f);
    EXPECT_EQ(picture().sprite, url);
    EXPECT_EQ(server.RequestCount("/img_cp/256-android2.png"), 2);
    // A picture that does not decode is an error line too.
    server.Serve("/img_cp/256-android2.png", "<html>");
    e->LoadScene("Menu");
    for (int i = 0; i < 4; ++i) e->RunFrame();
    EXPECT_EQ(CountLogged("promotion picture " + url + ": not a PNG picture"), 1);
}

struct BadServer {
    const char* name;
    std::function<void(app::LocalHttpServer&, engine::Engine&)> setUp;
    const char* errorPrefix;
    double requestTimeout = 0;  // real seconds; 0 keeps the controller's own
};

void PrintTo(const BadServer& b, std::ostream* os) {
    *os << b.name;
}

class CrossPromoFailureTest : public CrossPromoTest, public ::testing::WithParamInterface<BadServer> {};

// With no usable settings or feed the icon never shows and the only saved value written is
// "GameToShow" = 0; nothing retries.
TEST_P(CrossPromoFailureTest, TheChainStopsQuietlyWithOneErrorLine) {
    const BadServer& bad = GetParam();
    ServeFeed("2", "com.a.one_4\ncom.b.two_4");
    bad.setUp(server, *e);
    e->LoadSceneNow("Menu");
    if (bad.requestTimeout > 0) promo().requestTimeout = bad.requestTimeout;
    for (int i = 0; i < 6; ++i) e->RunFrame();
    e->RunFor(5);
    EXPECT_FALSE(IconShown());
    EXPECT_TRUE(promo().showOnDownload);
    EXPECT_EQ(CountLogged(bad.errorPrefix), 1);
    const auto keys = SavedKeys();
    EXPECT_EQ(keys.count("GameToShow"), 1u);
    EXPECT_EQ(store().GetInt("GameToShow"), 0);
    EXPECT_EQ(keys.count("com.a.one"), 0u);
    EXPECT_EQ(keys.count("com.b.two"), 0u);
    EXPECT_EQ(server.RequestCount("/games/com.a.one_4"), 0);
    EXPECT_LE(server.RequestCount("/settings.txt"), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Servers, CrossPromoFailureTest,
    ::testing::Values(
        BadServer{"Unreachable",
                  [](app::LocalHttpServer&, engine::Engine& e) {
                      game::PromoAddresses::Of(e).UseServer(
                          "http://127.0.0.1:" + std::to_string(app::LocalHttpServer::UnusedPort()) + "/");
                  },
                  "cross-promotion: settings download failed: "},
        BadServer{"SettingsClosedUnanswered", [](app::LocalHttpServer& s, engine::Engine&) { s.Down("/settings.txt"); },
                  "cross-promotion: settings download failed: "},
        BadServer{"SettingsNotFound",
                  [](app::LocalHttpServer& s, engine::Engine& e) {
                      game::PromoAddresses::Of(e).UseServer(s.baseUrl() + "nowhere/");
                  },
                  "cross-promotion: settings download failed: "},
        BadServer{"FeedSlowerThanItsTimeOut",
                  [](app::LocalHttpServer& s, engine::Engine&) { s.Hold("/feed.txt"); },
                  "cross-promotion: feed download failed: ", 0.5},
        BadServer{"FeedPastItsCap",
                  [](app::LocalHttpServer& s, engine::Engine&) {
                      s.Serve("/feed.txt", std::string(64 * 1024 + 1, 'a'));
                  },
                  "cross-promotion: feed download failed: "}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
