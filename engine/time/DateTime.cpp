/*
 * Converts between calendar dates, text and one count of 100 ns ticks in local time, with the UTC
 * offset carried beside it. Calendar fields are range-checked and turned into a day count, and
 * reading a date splits that day count back into year, month and day. Writing and parsing share
 * one tokenizer and one width rule, so both cut a pattern into the same fields; parsing gathers
 * those fields and leaves the range checks to FromFields. Adding a span saturates at the ends of
 * the range, which keeps the local count from going negative, as the truncating divisions here
 * need.
 */
#include "engine/time/DateTime.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <vector>

namespace engine {

namespace {

constexpr int64_t kTicksPerMinute = 60 * TimeSpan::kTicksPerSecond;
/// Days from 0001-01-01 to 1970-01-01.
constexpr int64_t kUnixEpochDays = 719162;

/// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's days_from_civil).
int64_t DaysFromCivil(int64_t y, int m, int d) {
    // Counts the year from March, so January and February belong to the year before and a leap day
    // falls at the very end, where it shifts no other month.
    y -= m <= 2;
    // Subtracting 399 first makes the truncating division round down for negative years: -1 gives
    // era -1, not 0. That keeps yoe within 0 to 399.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    // March to July last 31, 30, 31, 30 and 31 days, 153 in all, and the pattern repeats, so (153
    // * months + 2) / 5 gives the days before a month. January is month 10 here: 1532 / 5 = 306.
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // For 1970-01-01 the era is 4, yoe 369 and doe 135080, so 584388 + 135080 - 719468 gives day
    // 0.
    return era * 146097 + doe - 719468;
}

// A date split into its parts, with month from 1 to 12 and day from 1 to 31 rather than counted
// from zero.
struct Civil {
    int64_t year;
    int month;
    int day;
};

// The inverse of DaysFromCivil, using the same 400-year eras and March-based years. Day 0 becomes
// 719468, which is era 4 and doe 135080; that yields yoe 369, doy 306 and mp 10, hence 1 January,
// and the year is 369 + 1600 + 1 = 1970.
Civil CivilFromDays(int64_t z) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    // Takes the leap days out of doe before dividing by 365; without the corrections the last days
    // of a year would spill into the next one.
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    // January and February were counted with the previous year, so they get the year back here.
    return {yoe + era * 400 + (m <= 2), m, d};
}

// Century years are leap only when 400 divides them: 2000 is, 1900 is not.
bool IsLeap(int y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

// The month indexes the table, so it must be within 1 to 12; FromFields tests it before calling.
int DaysInMonth(int y, int m) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && IsLeap(y) ? 29 : kDays[m - 1];
}

// The division drops the time of day. It truncates towards zero, so it finds the right day only
// for ticks of zero or more.
Civil CivilOf(int64_t localTicks) {
    return CivilFromDays(localTicks / TimeSpan::kTicksPerDay - kUnixEpochDays);
}

// Pads with zeros up to `width` but never cuts a longer number. The sign goes before the padding
// and is not counted in the width: -5 at width 2 gives "-05".
void AppendNumber(std::string& out, int64_t value, int width) {
    std::string digits = std::to_string(value < 0 ? -value : value);
    if (static_cast<int>(digits.size()) < width) digits.insert(0, width - digits.size(), '0');
    if (value < 0) out += '-';
    out += digits;
}

// The sign is written apart from the hours, because -30 minutes has zero hours and would otherwise
// lose it; -90 gives "-01:30".
void AppendOffset(std::string& out, int offsetMinutes) {
    out += offsetMinutes < 0 ? '-' : '+';
    const int magnitude = offsetMinutes < 0 ? -offsetMinutes : offsetMinutes;
    AppendNumber(out, magnitude / 60, 2);
    out += ':';
    AppendNumber(out, magnitude % 60, 2);
}

/// Reads exactly `width` decimal digits at `pos`.
bool ReadDigits(std::string_view text, size_t& pos, int width, int64_t& value) {
    // `pos` moves only on success, so after a failure it still marks where the number should have
    // started.
    if (pos + width > text.size()) return false;
    value = 0;
    for (int i = 0; i < width; ++i) {
        const char c = text[pos + i];
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    pos += width;
    return true;
}

/// Reads "+hh:mm" or "-hh:mm" at `pos`.
bool ReadOffset(std::string_view text, size_t& pos, int& offsetMinutes) {
    // Takes one character instead of six, so the text may be shorter than the pattern's field
    // width suggests.
    if (pos < text.size() && text[pos] == 'Z') {  // ISO 8601's UTC, as time services write it
        ++pos;
        offsetMinutes = 0;
        return true;
    }
    if (pos >= text.size() || (text[pos] != '+' && text[pos] != '-')) return false;
    const bool negative = text[pos] == '-';
    ++pos;
    int64_t hours = 0;
    int64_t minutes = 0;
    if (!ReadDigits(text, pos, 2, hours)) return false;
    if (pos >= text.size() || text[pos] != ':') return false;
    ++pos;
    if (!ReadDigits(text, pos, 2, minutes) || minutes > 59) return false;
    // The limit applies to the total, not to the hours alone: "+14:00" is 840 and passes, "+14:30"
    // is 870 and fails. The sign is applied last, so "-00:30" gives -30.
    const int64_t total = hours * 60 + minutes;
    if (total > DateTime::kMaxOffsetMinutes) return false;
    offsetMinutes = static_cast<int>(negative ? -total : total);
    return true;
}

/// One element of a custom pattern: a run of one field letter, or literal text.
struct PatternToken {
    char letter = 0;  // 0: literal
    int count = 0;
    std::string literal;
};

// Only these letters start a field; others, such as the T between date and time, are literal text
// even without quotes.
bool IsFieldLetter(char c) {
    return c == 'y' || c == 'M' || c == 'd' || c == 'H' || c == 'm' || c == 's' || c == 'f' || c == 'z';
}

// Cuts a pattern into field runs and literals, merging neighbouring literal characters into one
// token. "dd'T'HH" becomes dd, the literal T and HH. Runs of unsupported length are kept, and the
// callers decide what to do with them.
std::vector<PatternToken> Tokenize(std::string_view pattern) {
    std::vector<PatternToken> tokens;
    auto literal = [&](char c) {
        if (tokens.empty() || tokens.back().letter != 0) tokens.push_back({});
        tokens.back().literal += c;
    };
    for (size_t i = 0; i < pattern.size();) {
        const char c = pattern[i];
        if (c == '\'' || c == '"') {
            const size_t close = pattern.find(c, i + 1);
            // A quote that is never closed takes the rest of the pattern as literal text, and `end
            // + 1` then ends the loop.
            const size_t end = close == std::string_view::npos ? pattern.size() : close;
            for (size_t k = i + 1; k < end; ++k) literal(pattern[k]);
            i = end + 1;
        } else if (c == '\\' && i + 1 < pattern.size()) {
            literal(pattern[i + 1]);
            i += 2;
        } else if (IsFieldLetter(c)) {
            size_t j = i;
            while (j < pattern.size() && pattern[j] == c) ++j;
            tokens.push_back({c, static_cast<int>(j - i), {}});
            i = j;
        } else {
            literal(c);
            ++i;
        }
    }
    return tokens;
}

/// The fixed width of a field run, or 0 when the run is not one the patterns support.
int FieldWidth(const PatternToken& t) {
    // For z the 6 only marks the run as supported, since offsets are read and written by their own
    // functions. A fraction takes one to seven digits because seven digits reach a single tick.
    switch (t.letter) {
        case 'y':
            return t.count == 4 ? 4 : 0;
        case 'M':
        case 'd':
        case 'H':
        case 'm':
        case 's':
            return t.count == 2 ? 2 : 0;
        case 'f':
            return t.count <= 7 ? t.count : 0;
        case 'z':
            return t.count == 3 ? 6 : 0;
        default:
            return 0;
    }
}

}  // namespace

TimeSpan TimeSpan::FromSeconds(double seconds) {
    // NaN and infinities become a zero span, as neither can be converted to an integer.
    if (!std::isfinite(seconds)) return {};
    const double ticks = std::round(seconds * kTicksPerSecond);
    // Just inside the int64 range, whose end is near 9.22e18; casting a double beyond that range
    // is undefined behaviour.
    constexpr double kLimit = 9.2e18;
    return {static_cast<int64_t>(std::clamp(ticks, -kLimit, kLimit))};
}

std::optional<DateTime> DateTime::FromFields(int year, int month, int day, int hour, int minute, int second,
                                             int64_t fractionTicks, int offsetMinutes) {
    // The order matters: month is checked before DaysInMonth uses it as an index. Second 60 is
    // refused, so leap seconds are not representable.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) ||
        hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 ||
        fractionTicks < 0 || fractionTicks >= TimeSpan::kTicksPerSecond ||
        offsetMinutes < -kMaxOffsetMinutes || offsetMinutes > kMaxOffsetMinutes)
        return std::nullopt;
    const int64_t days = DaysFromCivil(year, month, day) + kUnixEpochDays;
    DateTime t;
    t.local = days * TimeSpan::kTicksPerDay + hour * TimeSpan::kTicksPerHour + minute * kTicksPerMinute +
              second * TimeSpan::kTicksPerSecond + fractionTicks;
    t.offsetMinutes = offsetMinutes;
    return t;
}

DateTime DateTime::FromUnixSeconds(double unixSeconds, int offsetMinutes) {
    offsetMinutes = std::clamp(offsetMinutes, -kMaxOffsetMinutes, kMaxOffsetMinutes);
    DateTime t;
    t.offsetMinutes = offsetMinutes;
    // Starts from the epoch as a local clock in that offset shows it, 01:00 for +60, so UtcTicks
    // gives the same instant whatever the offset.
    t.local = kUnixEpochDays * TimeSpan::kTicksPerDay + int64_t{offsetMinutes} * kTicksPerMinute;
    return t + TimeSpan::FromSeconds(unixSeconds);
}

DateTime DateTime::SystemNow() {
    const auto now = std::chrono::system_clock::now();
    const double unixSeconds = std::chrono::duration<double>(now.time_since_epoch()).count();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    int offset = 0;
    // tm_gmtoff is in seconds east of UTC. If the conversion fails the offset stays 0 and the time
    // is given in UTC.
    if (localtime_r(&seconds, &local) != nullptr) offset = static_cast<int>(local.tm_gmtoff / 60);
    return FromUnixSeconds(unixSeconds, offset);
}

// Each of these three getters repeats the whole day conversion; Format does it once for all its
// fields.
int DateTime::Year() const {
    return static_cast<int>(CivilOf(local).year);
}
int DateTime::Month() const {
    return CivilOf(local).month;
}
int DateTime::Day() const {
    return CivilOf(local).day;
}

// Only `local` moves. The limit is shifted by the span before comparing, so the sum is formed only
// once it is known to fit.
DateTime DateTime::operator+(TimeSpan span) const {
    DateTime t = *this;
    // Saturate instead of overflowing: far past either end is the end.
    if (span.ticks > 0 && local > kMaxTicks - span.ticks)
        t.local = kMaxTicks;
    else if (span.ticks < 0 && local < kMinTicks - span.ticks)
        t.local = kMinTicks;
    else
        t.local = local + span.ticks;
    return t;
}

// Seven fraction digits and the offset keep both stored members exactly. The pattern must stay the
// same as the one in ParseRoundTrip.
std::string DateTime::ToRoundTrip() const {
    return Format("yyyy-MM-dd'T'HH:mm:ss.fffffffzzz");
}

std::optional<DateTime> DateTime::ParseRoundTrip(std::string_view text) {
    return ParseExact(text, "yyyy-MM-dd'T'HH:mm:ss.fffffffzzz");  // zzz also takes "Z" for UTC
}

std::string DateTime::Format(std::string_view pattern) const {
    const Civil c = CivilOf(local);
    std::string out;
    for (const PatternToken& t : Tokenize(pattern)) {
        // An unsupported run such as "d" or "HHH" goes to the default case and is written out as
        // its own letters, whereas ParseExact rejects it.
        switch (FieldWidth(t) == 0 && t.letter != 0 ? 0 : t.letter) {
            case 'y':
                AppendNumber(out, c.year, 4);
                break;
            case 'M':
                AppendNumber(out, c.month, 2);
                break;
            case 'd':
                AppendNumber(out, c.day, 2);
                break;
            case 'H':
                AppendNumber(out, Hour(), 2);
                break;
            case 'm':
                AppendNumber(out, Minute(), 2);
                break;
            case 's':
                AppendNumber(out, Second(), 2);
                break;
            case 'f': {
                int64_t fraction = FractionTicks();
                // Drops the digits the pattern has no room for, without rounding: 1234567 ticks
                // under "fff" gives 123.
                for (int k = t.count; k < 7; ++k) fraction /= 10;
                AppendNumber(out, fraction, t.count);
                break;
            }
            case 'z':
                AppendOffset(out, offsetMinutes);
                break;
            default:
                if (t.letter == 0)
                    out += t.literal;
                else
                    out.append(static_cast<size_t>(t.count), t.letter);
        }
    }
    return out;
}

std::optional<DateTime> DateTime::ParseExact(std::string_view text, std::string_view pattern,
                                             std::string* error) {
    auto fail = [&](size_t at, const std::string& why) -> std::optional<DateTime> {
        if (error != nullptr) *error = why + " at character " + std::to_string(at + 1);
        return std::nullopt;
    };
    // Fields missing from the pattern keep these values, so "HH:mm" on "14:05" gives 14:05 on
    // 0001-01-01. A field that appears twice keeps its last value.
    int64_t year = 1, month = 1, day = 1, hour = 0, minute = 0, second = 0, fraction = 0;
    int offset = 0;
    size_t pos = 0;
    for (const PatternToken& t : Tokenize(pattern)) {
        if (t.letter == 0) {
            // `pos` never passes the end of the text, which substr requires. Text that ends early
            // gives a shorter piece and so a mismatch.
            if (text.substr(pos, t.literal.size()) != t.literal)
                return fail(pos, "expected \"" + t.literal + "\"");
            pos += t.literal.size();
            continue;
        }
        const int width = FieldWidth(t);
        if (width == 0)
            return fail(pos, "the pattern's \"" + std::string(t.count, t.letter) + "\" is not supported");
        if (t.letter == 'z') {
            if (!ReadOffset(text, pos, offset)) return fail(pos, "expected an offset like +01:00");
            continue;
        }
        int64_t value = 0;
        if (!ReadDigits(text, pos, width, value))
            return fail(pos, "expected " + std::to_string(width) + " digits");
        switch (t.letter) {
            case 'y':
                year = value;
                break;
            case 'M':
                month = value;
                break;
            case 'd':
                day = value;
                break;
            case 'H':
                hour = value;
                break;
            case 'm':
                minute = value;
                break;
            case 's':
                second = value;
                break;
            case 'f':
                fraction = value;
                // Scales a short fraction up to ticks: "123" under "fff" becomes 1230000.
                for (int k = width; k < 7; ++k) fraction *= 10;
                break;
            default:
                break;
        }
    }
    if (pos != text.size()) return fail(pos, "unexpected text after the date");
    auto t = FromFields(static_cast<int>(year), static_cast<int>(month), static_cast<int>(day),
                        static_cast<int>(hour), static_cast<int>(minute), static_cast<int>(second), fraction,
                        offset);
    // The fields are checked together after the text is consumed, so this error reports character
    // 1 rather than the field at fault.
    if (!t) return fail(0, "a date or time field out of range");
    return t;
}

}  // namespace engine
