/*
 * Turns the text of a promotion feed into a list of usable lines and a list of messages about
 * refused ones. Parse cuts the text at line feeds and puts a line through checks that run from its
 * characters to its category number, using the identifier tests and number readers above it. No
 * state outlives a call, so the result depends on the two texts passed in and the saved-key
 * constants.
 */
#include "game/promo/PromoFeed.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <limits>
#include <set>

#include "game/core/SaveKeys.h"

namespace game {

namespace {

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
// What a feed line may hold: it becomes one segment of a picture address and a store address.
bool IsLineCharacter(char c) { return IsLetter(c) || IsDigit(c) || c == '.' || c == '-' || c == '_'; }
bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

/// The line for a log message: non-printable bytes as \xNN, long lines cut.
std::string Printable(std::string_view line) {
    constexpr size_t kShown = 80;
    std::string out;
    for (size_t i = 0; i < line.size() && i < kShown; ++i) {
        // The cast matters where char is signed: a byte such as 0xc3 would otherwise be negative
        // and would not format as two hex digits.
        const auto c = static_cast<unsigned char>(line[i]);
        if (c < 0x20 || c >= 0x7f || c == '"' || c == '\\')
            out += fmt::format("\\x{:02x}", c);
        else
            out += static_cast<char>(c);
    }
    if (line.size() > kShown) out += "...";
    return out;
}

}  // namespace

std::optional<int32_t> PromoFeed::ParseInteger(std::string_view text) {
    size_t b = 0, e = text.size();
    while (b < e && IsSpace(text[b])) ++b;
    while (e > b && IsSpace(text[e - 1])) --e;
    text = text.substr(b, e - b);
    bool negative = false;
    if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    if (text.empty()) return std::nullopt;
    int64_t value = 0;
    for (char c : text) {
        if (!IsDigit(c)) return std::nullopt;
        value = value * 10 + (c - '0');
        // The bound lets 2147483648 through, one above the largest int32_t, because with a minus
        // sign it is the smallest valid value; the test after the loop refuses it without the
        // sign. Stopping here also keeps a long run of digits from overflowing value.
        if (value > int64_t{std::numeric_limits<int32_t>::max()} + 1) return std::nullopt;
    }
    if (negative) value = -value;
    if (value > std::numeric_limits<int32_t>::max() || value < std::numeric_limits<int32_t>::min())
        return std::nullopt;
    return static_cast<int32_t>(value);
}

std::optional<int32_t> PromoFeed::OwnCategory(std::string_view line) {
    const size_t last = line.rfind('_');
    // An underscore at the end of the line has nothing after it, so the length is tested before
    // the character is read.
    if (last == std::string_view::npos || last + 1 >= line.size() || !IsDigit(line[last + 1]))
        return std::nullopt;
    return line[last + 1] - '0';
}

bool PromoFeed::IsAndroidIdentifier(std::string_view id) {
    if (id.empty() || id.size() > 255) return false;
    int segments = 0;
    size_t start = 0;
    for (;;) {
        const size_t dot = id.find('.', start);
        // Without a further dot the segment runs to the end of the text. The empty test before
        // seg[0] refuses ids such as "a..b" or "a.b." and keeps the index valid.
        const std::string_view seg = id.substr(start, dot == std::string_view::npos ? dot : dot - start);
        if (seg.empty() || !IsLetter(seg[0])) return false;
        for (char c : seg)
            if (!IsLetter(c) && !IsDigit(c) && c != '_') return false;
        ++segments;
        if (dot == std::string_view::npos) break;
        start = dot + 1;
    }
    return segments >= 2;
}

bool PromoFeed::IsIPhoneIdentifier(std::string_view id) {
    // all_of is true for an empty range, so the separate empty test is what refuses an empty id.
    return !id.empty() && id.size() <= 18 && std::all_of(id.begin(), id.end(), IsDigit);
}

bool PromoFeed::IsStoreIdentifier(std::string_view id) {
    return IsAndroidIdentifier(id) || IsIPhoneIdentifier(id);
}

bool PromoFeed::IsGameKey(std::string_view key) {
    if (std::find(keys::kPlain.begin(), keys::kPlain.end(), key) != keys::kPlain.end()) return true;
    // Families with a suffix: truck locks, the levels' best stars, the calendar's keys of other instances.
    for (std::string_view prefix : {keys::kVehicleLockPrefix, keys::kLevelStarsPrefix, keys::kLastReward,
                                    keys::kLastRewardTime, keys::kDebugTime})
        if (key.substr(0, prefix.size()) == prefix) return true;
    return false;
}

ParsedFeed PromoFeed::Parse(std::string_view text, std::string_view ownIdentifier) {
    ParsedFeed out;
    std::set<std::string, std::less<>> seen;
    size_t start = 0;
    int number = 0;
    for (;;) {
        const size_t end = text.find('\n', start);
        std::string_view line = text.substr(start, end == std::string_view::npos ? end : end - start);
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
            line.remove_suffix(1);
        ++number;
        auto skip = [&](std::string_view why) {
            out.skipped.push_back(
                fmt::format("cross-promotion: feed line {} skipped: \"{}\" {}", number, Printable(line), why));
        };
        // Tested before the line is examined: once the game limit is reached, the next line ends
        // the loop whatever it holds, and one message stands for the rest of the feed.
        if (out.lines.size() >= kMaxGames || static_cast<size_t>(number) > kMaxLines) {
            out.skipped.push_back(fmt::format(
                "cross-promotion: feed lines from {} on skipped: only {} lines and {} games are used", number,
                kMaxLines, kMaxGames));
            break;
        }
        const size_t underscore = line.find('_');
        if (line.empty()) {
            skip("is empty");
        } else if (!std::all_of(line.begin(), line.end(), IsLineCharacter) ||
                   line.find("..") != std::string_view::npos) {
            skip("holds characters an address must not carry");
        } else if (underscore == std::string_view::npos) {
            skip("has no category");
        } else {
            const std::string_view id = line.substr(0, underscore);
            const size_t second = line.find('_', underscore + 1);
            // The stored category is the field between the first and second '_', while OwnCategory
            // looks after the last one: "com.a.b_3_7" is stored with category 3, and as the game's
            // own line it sets ownCategory to 7.
            const auto category = ParseInteger(line.substr(
                underscore + 1, second == std::string_view::npos ? second : second - underscore - 1));
            if (!IsStoreIdentifier(id))
                skip("is not a store identifier");
            else if (IsGameKey(id))
                skip("names one of the game's own saved keys");
            else if (!category)
                skip("has a category that is not a number");
            else if (!ownIdentifier.empty() && id == ownIdentifier) {
                // Set before the duplicate test so that a repeated own line still counts; a line
                // without a digit there leaves the earlier value. The repeat itself is neither
                // stored nor logged.
                if (auto own = OwnCategory(line)) out.ownCategory = own;
                if (seen.emplace(id).second)
                    out.lines.push_back(FeedLine{std::string(line), std::string(id), *category});
            } else if (seen.count(id) != 0)
                skip("lists its game a second time");
            else {
                seen.emplace(id);
                out.lines.push_back(FeedLine{std::string(line), std::string(id), *category});
            }
        }
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return out;
}

}  // namespace game
