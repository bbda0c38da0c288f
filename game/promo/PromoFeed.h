#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

/// One usable line of the cross-promotion feed: the line as the server sent it (it also names the
/// game's picture), the game's store identifier and its category number.
struct FeedLine {
    std::string line;
    std::string identifier;
    int32_t category = 0;
};

/// The usable lines of a feed, in feed order, and one log line for each line that was skipped.
struct ParsedFeed {
    std::vector<FeedLine> lines;
    std::vector<std::string> skipped;
    /// The category the game's own line gives (the digit right after its last '_'); when the game is
    /// listed more than once, its last usable line's. nullopt when the feed does not list it.
    std::optional<int32_t> ownCategory;
};

/// Reading what the publisher's server sends. The feed is outside input: its lines become saved keys,
/// picture addresses and store addresses, so a line is used only when it is `ID_N` (optionally with
/// more `_` fields) made of letters, digits, '.', '-' and '_' alone, with no "..", where ID has the
/// shape of a store identifier and is none of the game's own saved keys. Stateless and thread safe.
class PromoFeed {
public:
    /// At most this many games are used; the rest of a longer feed is skipped with one log line.
    static constexpr size_t kMaxGames = 200;
    /// At most this many lines are read (each skipped one is a log line); the rest with one log line.
    static constexpr size_t kMaxLines = 1000;

    /// Splits `text` at every line feed and keeps the usable lines. Carriage returns and blanks at the
    /// end of a line are no part of it (a server may end its lines with CR LF). A game listed again is
    /// skipped, but the lines of `ownIdentifier` (the game's own) all count for `ownCategory`.
    static ParsedFeed Parse(std::string_view text, std::string_view ownIdentifier = {});
    /// An integer as the original platform reads one: white space around it allowed, a sign, decimal
    /// digits, within 32 bits; nothing else.
    static std::optional<int32_t> ParseInteger(std::string_view text);
    /// The category of the game's own line: the digit right after its last '_' (nullopt if none).
    static std::optional<int32_t> OwnCategory(std::string_view line);

    /// An Android application id (two or more '.'-joined segments of letters, digits and '_', each
    /// starting with a letter) or an iPhone app id (decimal digits).
    static bool IsStoreIdentifier(std::string_view id);
    static bool IsAndroidIdentifier(std::string_view id);
    static bool IsIPhoneIdentifier(std::string_view id);
    /// A key the game keeps its own progress and preferences under.
    static bool IsGameKey(std::string_view key);
};

}  // namespace game
