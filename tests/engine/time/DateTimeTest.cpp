/*
 * Checks the date and time value through its text forms, its comparisons and its arithmetic. A
 * table of cases is built from fields, written, parsed and compared again, so writer and reader
 * are tested against fixed text as well as against each other. Malformed text must yield an empty
 * result. The remaining tests cover instants at different offsets, saturation at the start of the
 * range, truncation of time spans and custom patterns.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/time/DateTime.h"

namespace engine {
namespace {

// One moment given both as text and as fields. The text must be exactly what the writer produces,
// because it is compared with the output; a case ending in Z would fail.
struct RoundTripCase {
    const char* text;
    int year, month, day, hour, minute, second;
    // Counts units of the seventh decimal place, 100 ns each: .5000000 is 5000000 and .0000001 is
    // 1.
    int64_t fraction;
    // Signed minutes from UTC: +05:45 is 5 * 60 + 45 = 345, and -05:30 is -330.
    int offset;
};

// Written by the calendar and read back: every field, leap days, the ends of the range, both signs.
const RoundTripCase kRoundTrips[] = {
    {"2026-12-23T14:05:09.1234567+01:00", 2026, 12, 23, 14, 5, 9, 1234567, 60},
    {"2026-12-23T00:00:00.0000000+00:00", 2026, 12, 23, 0, 0, 0, 0, 0},
    {"2024-02-29T23:59:59.9999999-05:30", 2024, 2, 29, 23, 59, 59, 9999999, -330},
    {"2000-02-29T12:00:00.0000001+14:00", 2000, 2, 29, 12, 0, 0, 1, 840},
    {"0001-01-01T00:00:00.0000000+00:00", 1, 1, 1, 0, 0, 0, 0, 0},
    {"9999-12-31T23:59:59.9999999-14:00", 9999, 12, 31, 23, 59, 59, 9999999, -840},
    {"1970-01-01T00:00:00.5000000+05:45", 1970, 1, 1, 0, 0, 0, 5000000, 345},
};

TEST(DateTimeTest, RoundTripFormIsWrittenAndReadBackExactly) {
    for (const auto& c : kRoundTrips) {
        SCOPED_TRACE(c.text);
        auto built =
            DateTime::FromFields(c.year, c.month, c.day, c.hour, c.minute, c.second, c.fraction, c.offset);
        // The lines below dereference the result, so a failure here ends the whole test and later
        // cases do not run.
        ASSERT_TRUE(built);
        EXPECT_EQ(built->ToRoundTrip(), c.text);
        auto read = DateTime::ParseRoundTrip(c.text);
        ASSERT_TRUE(read);
        // SameAs also tells offsets apart, which == does not, so an offset lost in reading would
        // show here.
        EXPECT_TRUE(read->SameAs(*built));
        EXPECT_EQ(read->ToRoundTrip(), c.text);
        EXPECT_EQ(read->Year(), c.year);
        EXPECT_EQ(read->Month(), c.month);
        EXPECT_EQ(read->Day(), c.day);
        EXPECT_EQ(read->Hour(), c.hour);
        EXPECT_EQ(read->Minute(), c.minute);
        EXPECT_EQ(read->Second(), c.second);
        EXPECT_EQ(read->FractionTicks(), c.fraction);
    }
}

TEST(DateTimeTest, RoundTripFormRejectsAnythingElse) {
    const char* bad[] = {
        "",
        "garbage",
        "2026-12-23T14:05:09.123456+01:00",    // six fraction digits
        "2026-12-23T14:05:09.12345678+01:00",  // eight
        "2026-12-23T14:05:09+01:00",           // no fraction
        "2026-12-23 14:05:09.1234567+01:00",   // a blank for the T
        "2026-13-01T00:00:00.0000000+00:00",   // month 13
        "2026-02-29T00:00:00.0000000+00:00",   // not a leap year
        "2026-04-31T00:00:00.0000000+00:00",
        "2026-12-23T24:00:00.0000000+00:00",
        "2026-12-23T23:60:00.0000000+00:00",
        "2026-12-23T23:59:60.0000000+00:00",
        "2026-12-23T14:05:09.1234567+15:00",  // no such offset
        "2026-12-23T14:05:09.1234567+01:60",
        "2026-12-23T14:05:09.1234567+0100",
        "2026-12-23T14:05:09.1234567+01:00 ",
        "0000-12-23T14:05:09.1234567+01:00",
        "+2026-12-23T14:05:09.1234567+01:00",
        "2026-12-23T14:05:09.1234567",  // no offset
    };
    for (const char* text : bad) EXPECT_FALSE(DateTime::ParseRoundTrip(text)) << text;
    // Z is accepted as a zero offset but written back as +00:00, so this text does not survive a
    // round trip.
    auto utc = DateTime::ParseRoundTrip("2026-12-23T14:05:09.1234567Z");
    ASSERT_TRUE(utc);
    EXPECT_EQ(utc->ToRoundTrip(), "2026-12-23T14:05:09.1234567+00:00");
}

TEST(DateTimeTest, InstantsCompareAcrossOffsetsAndDifferencesAreExact) {
    auto a = DateTime::ParseRoundTrip("2026-12-23T14:00:00.0000000+01:00");
    auto b = DateTime::ParseRoundTrip("2026-12-23T13:00:00.0000000+00:00");
    ASSERT_TRUE(a && b);
    // 14:00 at +01:00 and 13:00 at +00:00 are the same instant.
    EXPECT_EQ(*a, *b);
    EXPECT_FALSE(a->SameAs(*b));
    // The sum keeps the left operand's offset: 14:00 plus 30 hours is 20:00 the next day, still at
    // +01:00.
    const DateTime later = *a + TimeSpan::FromHours(30);
    EXPECT_EQ(later.ToRoundTrip(), "2026-12-24T20:00:00.0000000+01:00");
    EXPECT_DOUBLE_EQ((later - *b).TotalHours(), 30.0);
    // Compared in whole ticks, since 23.9 has no exact binary form and a comparison in hours could
    // hide a small drift.
    EXPECT_EQ((*a - TimeSpan::FromHours(23.9) - *a).ticks, -TimeSpan::FromHours(23.9).ticks);
    // Past the year 1 or 9999 the value stays at the end instead of wrapping.
    EXPECT_EQ((DateTime::MinValue() - TimeSpan::FromHours(1)).ToRoundTrip(),
              "0001-01-01T00:00:00.0000000+00:00");
    EXPECT_EQ(DateTime::FromUnixSeconds(0, 0).ToRoundTrip(), "1970-01-01T00:00:00.0000000+00:00");
}

TEST(DateTimeTest, TimeSpanComponentsTruncateTowardsZero) {
    // The .9 shows truncation: rounding would give 10 seconds.
    const TimeSpan t = TimeSpan::FromSeconds(14 * 3600 + 5 * 60 + 9.9);
    EXPECT_EQ(t.HoursPart(), 14);
    EXPECT_EQ(t.MinutesPart(), 5);
    EXPECT_EQ(t.SecondsPart(), 9);
    // Rounding down would give -31.
    EXPECT_EQ(TimeSpan::FromHours(-30.5).WholeHours(), -30);
    EXPECT_EQ(TimeSpan::FromHours(30).HoursPart(), 30);  // whole days count in the hours
}

TEST(DateTimeTest, CustomPatternsWriteAndReadTheWorldClockForm) {
    auto t = DateTime::FromFields(2026, 12, 23, 14, 5, 9, 1234567, 60);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->Format("yyyy-MM-dd'T'HH:mmzzz"), "2026-12-23T14:05+01:00");
    EXPECT_EQ(t->Format("dd/MM/yyyy HH:mm:ss.fff"), "23/12/2026 14:05:09.123");
    auto read = DateTime::ParseExact("2026-12-23T14:05+01:00", "yyyy-MM-dd'T'HH:mmzzz");
    ASSERT_TRUE(read);
    // Seconds and fraction are not in the pattern, so they come back as zero.
    EXPECT_EQ(read->ToRoundTrip(), "2026-12-23T14:05:00.0000000+01:00");
    std::string error;
    EXPECT_FALSE(DateTime::ParseExact("2026-12-23T14:05", "yyyy-MM-dd'T'HH:mmzzz", &error));
    EXPECT_NE(error.find("offset"), std::string::npos) << error;
    // Here the pattern is refused, not the text: a two-letter year is reported as not supported.
    EXPECT_FALSE(DateTime::ParseExact("2026-12-23", "yy-MM-dd", &error));
    EXPECT_NE(error.find("not supported"), std::string::npos) << error;
}

}  // namespace
}  // namespace engine
