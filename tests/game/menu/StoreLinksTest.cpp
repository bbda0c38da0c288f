/*
 * Checks that the store accounts' links can be opened, and that an app's page address carries its
 * identifier.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/net/UrlOpener.h"
#include "game/ads/StoreLinks.h"

namespace game {
namespace {

TEST(StoreLinksTest, EveryAccountHasOpenableDistinctPages) {
    std::set<std::string> moreGames;
    for (int i = 0; i <= 10; ++i) {
        const auto store = static_cast<Stores>(i);
        EXPECT_TRUE(engine::UrlOpener::IsAllowed(StoreLinks::PrivacyPolicyUrl(store))) << i;
        EXPECT_TRUE(engine::UrlOpener::IsAllowed(StoreLinks::MoreGamesUrl(store))) << i;
        moreGames.insert(std::string(StoreLinks::MoreGamesUrl(store)));
    }
    // The set drops duplicates, so 11 entries for the values 0 to 10 mean that no two accounts
    // share a page.
    EXPECT_EQ(moreGames.size(), 11u);
    // Privacy pages may be shared, which is why the loop does not test them for being distinct.
    EXPECT_EQ(StoreLinks::PrivacyPolicyUrl(Stores::Halvette),
              StoreLinks::PrivacyPolicyUrl(Stores::Brindlecove));
    // 42 lies outside the accounts tested above and falls back to the build's own store.
    EXPECT_EQ(StoreLinks::PrivacyPolicyUrl(static_cast<Stores>(42)),
              StoreLinks::PrivacyPolicyUrl(StoreLinks::kBuildStore));
}

TEST(StoreLinksTest, AppDetailsCarryTheIdentifierUnderId) {
    EXPECT_EQ(StoreLinks::AppDetailsUrl("com.haulroad.cargotruck"),
              "https://play.google.com/store/apps/details?id=com.haulroad.cargotruck");
    // An identifier that would smuggle a second argument or a command is refused by the opener.
    EXPECT_FALSE(engine::UrlOpener::IsAllowed(StoreLinks::AppDetailsUrl("x y; rm -rf ~")));
}

}  // namespace
}  // namespace game
