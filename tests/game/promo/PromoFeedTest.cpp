/*
 * Pins how PromoFeed turns the text of a cross-promotion feed into usable entries, from single
 * integers and identifiers up to whole feeds. The first two tests run tables of accepted and
 * refused texts through the small checks. The later ones hand whole feeds to Parse, which gives
 * the usable lines, messages for refused lines and, when told the game's own identifier, that
 * game's category. The tests share no state.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

#include "game/promo/PromoFeed.h"

namespace {

using game::PromoFeed;

TEST(PromoFeedTest, IntegersReadAsTheOriginalPlatformReadsThem) {
    struct Case {
        std::string text;
        // Empty means the text is refused, which keeps it apart from a valid "0".
        std::optional<int32_t> value;
    };
    // White space around the number is dropped, but what remains must be one whole decimal number
    // within int32_t: 2147483647 passes and 2147483648 gives no value. The last row passes its
    // length because a plain literal would end at the NUL and arrive as a valid "4".
    const Case cases[] = {
        {"5", 5},          {" 12 ", 12},      {"\t7\r\n", 7},   {"\n\n30\n", 30},  {"-3", -3},
        {"+4", 4},         {"0", 0},          {"2147483647", 2147483647},        {"-2147483648", INT32_MIN},
        {"2147483648", {}}, {"99999999999999999999", {}},   {"", {}},          {"   ", {}},
        {"3.5", {}},       {"1e3", {}},       {"0x10", {}},     {"12 apples", {}}, {"1 2", {}},
        {"--1", {}},       {"-", {}},         {"٣", {}},        {std::string("4\0", 2), {}},
    };
    for (const Case& c : cases) EXPECT_EQ(PromoFeed::ParseInteger(c.text), c.value) << '"' << c.text << '"';
}

TEST(PromoFeedTest, StoreIdentifiersHaveTheShapeOfOneAndAreNoGameKey) {
    for (const char* id : {"com.example.game", "a.b", "com.Game_2.x9", "1234567890"})
        EXPECT_TRUE(PromoFeed::IsStoreIdentifier(id)) << id;
    // Outside the all-digit form, an identifier needs at least two parts joined by dots, each
    // starting with a letter: "com.9x" fails on its second part and "12a" fits neither form.
    for (const char* id : {"", "com", ".a.b", "a..b", "a.b.", "1com.x", "com.9x", "com.a-b", "com.a b",
                           "TotalCash", "../x", "com.a/b", "12a", "https://x.y"})
        EXPECT_FALSE(PromoFeed::IsStoreIdentifier(id)) << id;
    for (const char* key : {"TotalCash", "GameToShow", "SelectedLevel", "VehicleLock12", "LastReward2", "Reward",
                            "LevelStars7", "LeftHanded", "CruiseControl", "Vibration", "GhostRun", "LargerText"})
        EXPECT_TRUE(PromoFeed::IsGameKey(key)) << key;
    EXPECT_FALSE(PromoFeed::IsGameKey("com.example.game"));
}

TEST(PromoFeedTest, FeedLinesSplitAtLineFeedsIntoIdentifierAndCategory) {
    const auto feed = PromoFeed::Parse("com.a.one_4\ncom.b.two_12_extra\n555_0\ncom.c_x\ncom.a.one_3");
    ASSERT_EQ(feed.lines.size(), 3u);
    EXPECT_EQ(feed.lines[0].line, "com.a.one_4");
    EXPECT_EQ(feed.lines[0].identifier, "com.a.one");
    EXPECT_EQ(feed.lines[0].category, 4);
    EXPECT_EQ(feed.lines[1].identifier, "com.b.two");
    EXPECT_EQ(feed.lines[1].category, 12);
    EXPECT_EQ(feed.lines[2].identifier, "555");
    ASSERT_EQ(feed.skipped.size(), 2u);
    EXPECT_EQ(feed.skipped[0], "cross-promotion: feed line 4 skipped: \"com.c_x\" has a category that is not a number");
    EXPECT_EQ(feed.skipped[1], "cross-promotion: feed line 5 skipped: \"com.a.one_3\" lists its game a second time");
    // This game's own line: the digit right after the last "_".
    EXPECT_EQ(PromoFeed::OwnCategory("com.me.game_1_4"), 4);
    EXPECT_EQ(PromoFeed::OwnCategory("com.me.game_"), std::nullopt);
}

TEST(PromoFeedTest, ATrailingCarriageReturnOrBlankEndsTheLineAndIsNoPartOfIt) {
    // Lines as a server on another system sends them; the line kept also names the picture.
    const auto feed = PromoFeed::Parse("com.a.one_4\r\ncom.b.two_1 \r\n555_4\t\ncom.c\r.three_4\r\n \r\ncom.d.four_4\r");
    ASSERT_EQ(feed.lines.size(), 4u);
    const char* ids[] = {"com.a.one", "com.b.two", "555", "com.d.four"};
    const char* lines[] = {"com.a.one_4", "com.b.two_1", "555_4", "com.d.four_4"};
    const int32_t categories[] = {4, 1, 4, 4};
    for (size_t k = 0; k < 4; ++k) {
        EXPECT_EQ(feed.lines[k].identifier, ids[k]);
        EXPECT_EQ(feed.lines[k].line, lines[k]);
        EXPECT_EQ(feed.lines[k].category, categories[k]);
    }
    // Inside a line a carriage return is still no part of an address.
    ASSERT_EQ(feed.skipped.size(), 2u);
    EXPECT_EQ(feed.skipped[0],
              "cross-promotion: feed line 4 skipped: \"com.c\\x0d.three_4\" holds characters an address must not carry");
    // A line of blanks is trimmed to nothing, yet it is still reported and still counts in the
    // numbering.
    EXPECT_EQ(feed.skipped[1], "cross-promotion: feed line 5 skipped: \"\" is empty");
}

TEST(PromoFeedTest, TheGamesOwnLineListedTwiceGivesTheLastCategory) {
    const struct {
        const char* feed;
        std::optional<int32_t> own;
    } cases[] = {
        {"com.me.game_1\ncom.a.one_4\ncom.me.game_4", 4},
        {"com.me.game_4\r\ncom.a.one_4\r\ncom.me.game_2\r\n", 2},
        {"com.me.game_1_3\ncom.a.one_4", 3},
        {"com.me.game_1\ncom.me.game_x", 1},  // a line that is not usable names no category
        {"com.a.one_4\ncom.b.two_1", std::nullopt},
    };
    for (const auto& c : cases) {
        // For the game's own identifier the last usable line decides, while other games keep their
        // first: 4 followed by 2 gives 2, so it is not the highest that wins.
        const auto feed = PromoFeed::Parse(c.feed, "com.me.game");
        EXPECT_EQ(feed.ownCategory, c.own) << c.feed;
        // The game's own line is one candidate line however often it is listed.
        EXPECT_LE(std::count_if(feed.lines.begin(), feed.lines.end(),
                                [](const auto& l) { return l.identifier == "com.me.game"; }),
                  1)
            << c.feed;
    }
}

}  // namespace
