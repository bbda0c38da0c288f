#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "game/promo/PromoFeed.h"

namespace {

using game::PromoFeed;

TEST(PromoFeedTest, IntegersReadAsTheOriginalPlatformReadsThem) {
    struct Case {
        std::string text;
        std::optional<int32_t> value;
    };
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
    for (const char* id : {"", "com", ".a.b", "a..b", "a.b.", "1com.x", "com.9x", "com.a-b", "com.a b",
                           "TotalCash", "../x", "com.a/b", "12a", "https://x.y"})
        EXPECT_FALSE(PromoFeed::IsStoreIdentifier(id)) << id;
    for (const char* key : {"TotalCash", "GameToShow", "SelectedLevel", "VehicleLock12", "LastReward2", "Reward",
                            "LevelStars7"})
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

}  // namespace
