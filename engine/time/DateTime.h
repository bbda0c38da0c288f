#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

/// A length of time in ticks of 100 ns (the resolution of the round-trip format), negative allowed.
struct TimeSpan {
    static constexpr int64_t kTicksPerSecond = 10'000'000;
    static constexpr int64_t kTicksPerHour = 3600 * kTicksPerSecond;
    static constexpr int64_t kTicksPerDay = 24 * kTicksPerHour;

    int64_t ticks = 0;

    static TimeSpan FromSeconds(double seconds);
    static TimeSpan FromHours(double hours) { return FromSeconds(hours * 3600.0); }
    double TotalSeconds() const { return static_cast<double>(ticks) / kTicksPerSecond; }
    double TotalHours() const { return static_cast<double>(ticks) / kTicksPerHour; }
    /// Whole hours, truncated towards zero.
    int64_t WholeHours() const { return ticks / kTicksPerHour; }
    /// The hours, minutes and seconds components (each truncated towards zero, so all share the sign;
    /// hours include whole days).
    int64_t HoursPart() const { return ticks / kTicksPerHour; }
    int64_t MinutesPart() const { return (ticks / (60 * kTicksPerSecond)) % 60; }
    int64_t SecondsPart() const { return (ticks / kTicksPerSecond) % 60; }

    friend TimeSpan operator+(TimeSpan a, TimeSpan b) { return {a.ticks + b.ticks}; }
    friend TimeSpan operator-(TimeSpan a, TimeSpan b) { return {a.ticks - b.ticks}; }
    friend auto operator<=>(TimeSpan a, TimeSpan b) = default;
};

/// A calendar date and time of day with the offset from UTC it was taken at, as a device clock or a
/// time service reports it: `local` ticks of 100 ns since 0001-01-01T00:00:00 in that offset, and the
/// offset in minutes. Two values name the same instant when their UTC ticks agree; comparisons and
/// differences go by the instant. Plain value, any thread.
struct DateTime {
    /// Ticks of 0001-01-01 and of 9999-12-31T23:59:59.9999999: the range the formats hold.
    static constexpr int64_t kMinTicks = 0;
    static constexpr int64_t kMaxTicks = 3'155'378'975'999'999'999;
    /// The largest offset a time zone has (±14:00).
    static constexpr int kMaxOffsetMinutes = 14 * 60;

    int64_t local = 0;
    int offsetMinutes = 0;

    /// The earliest date (0001-01-01T00:00:00, offset 0).
    static DateTime MinValue() { return {}; }
    /// From calendar fields; nullopt when a field is out of range (month 13, 31 April, 24:00, ...).
    static std::optional<DateTime> FromFields(int year, int month, int day, int hour, int minute, int second,
                                              int64_t fractionTicks, int offsetMinutes);
    /// The instant `unixSeconds` after 1970-01-01T00:00Z, shown in `offsetMinutes`.
    static DateTime FromUnixSeconds(double unixSeconds, int offsetMinutes);
    /// The machine's clock now, in the machine's time zone. Only the device clock reads this.
    static DateTime SystemNow();

    int64_t UtcTicks() const { return local - int64_t{offsetMinutes} * 60 * TimeSpan::kTicksPerSecond; }
    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const { return static_cast<int>((local / TimeSpan::kTicksPerHour) % 24); }
    int Minute() const { return static_cast<int>((local / (60 * TimeSpan::kTicksPerSecond)) % 60); }
    int Second() const { return static_cast<int>((local / TimeSpan::kTicksPerSecond) % 60); }
    int64_t FractionTicks() const { return local % TimeSpan::kTicksPerSecond; }

    /// Moved by `span`, kept within the representable range, in the same offset.
    DateTime operator+(TimeSpan span) const;
    DateTime operator-(TimeSpan span) const { return *this + TimeSpan{-span.ticks}; }
    /// The time from `other` to this instant.
    TimeSpan operator-(const DateTime& other) const { return {UtcTicks() - other.UtcTicks()}; }
    bool operator==(const DateTime& other) const { return UtcTicks() == other.UtcTicks(); }
    auto operator<=>(const DateTime& other) const { return UtcTicks() <=> other.UtcTicks(); }
    /// Same instant, same offset: what a round trip through text must give back.
    bool SameAs(const DateTime& other) const {
        return local == other.local && offsetMinutes == other.offsetMinutes;
    }

    /// The round-trip form "O": "2026-12-23T14:05:09.1234567+01:00" (seven fraction digits and the
    /// offset; "+00:00" for UTC).
    std::string ToRoundTrip() const;
    /// Reads the round-trip form back: exactly "yyyy-MM-ddTHH:mm:ss.fffffff" followed by "+hh:mm",
    /// "-hh:mm" or "Z" (UTC). Anything else, or a field out of range, is nullopt.
    static std::optional<DateTime> ParseRoundTrip(std::string_view text);

    /// Writes with a custom pattern of the usual date-format letters: yyyy, MM, dd, HH, mm, ss, f to
    /// fffffff, zzz (offset "+01:00"; read also as "Z" for UTC), 'quoted literals'; any other character
    /// stands for itself.
    std::string Format(std::string_view pattern) const;
    /// Reads text written with such a pattern; the whole text must match. Fields the pattern lacks read
    /// 0 (midnight, offset 0). nullopt when the text does not match or a field is out of range;
    /// `error` (when given) then says where.
    static std::optional<DateTime> ParseExact(std::string_view text, std::string_view pattern,
                                              std::string* error = nullptr);
};

}  // namespace engine
