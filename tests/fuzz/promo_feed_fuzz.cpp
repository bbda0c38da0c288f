// The cross-promotion feed parser on arbitrary bytes. Invariant: every line it keeps is one address
// segment of letters, digits, '.', '-' and '_' without "..", starting with a store identifier that is
// none of the game's saved keys; no game is kept twice; what it skips is logged in printable lines;
// the counts stay within the parser's limits.
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>

#include "game/promo/PromoFeed.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const game::ParsedFeed feed = game::PromoFeed::Parse(text);
    if (feed.lines.size() > game::PromoFeed::kMaxGames) std::abort();
    if (feed.skipped.size() > game::PromoFeed::kMaxLines + 1) std::abort();
    std::set<std::string> ids;
    for (const game::FeedLine& l : feed.lines) {
        if (l.line.find("..") != std::string::npos) std::abort();
        for (char c : l.line) {
            const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                            c == '.' || c == '-' || c == '_';
            if (!ok) std::abort();
        }
        if (l.line.compare(0, l.identifier.size() + 1, l.identifier + "_") != 0) std::abort();
        if (!game::PromoFeed::IsStoreIdentifier(l.identifier) || game::PromoFeed::IsGameKey(l.identifier))
            std::abort();
        if (!ids.insert(l.identifier).second) std::abort();
        if (text.find(l.line) == std::string_view::npos) std::abort();
    }
    for (const std::string& line : feed.skipped)
        for (char c : line)
            if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7f) std::abort();
    return 0;
}
