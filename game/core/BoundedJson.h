#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace game {

/// Deepest nesting of lists and objects accepted in JSON from outside the game (data files, server
/// answers). Our own files nest a handful of levels; a file of a hundred thousand nested lists would
/// otherwise reach code that walks the tree recursively (printing a value, say) and run out of stack.
inline constexpr int kMaxJsonDepth = 64;

/// Parses `text` as JSON without exceptions. A document nested deeper than kMaxJsonDepth is refused while
/// it is parsed, before any of it is built. On failure returns a discarded value and sets `error` to a
/// short phrase ("not valid JSON", "nested deeper than 64 levels") that quotes nothing of the text.
/// `also`, when given, sees every parse event as a parser callback does and may discard values.
/// Thread safe.
nlohmann::json ParseBoundedJson(std::string_view text, std::string& error,
                                const nlohmann::json::parser_callback_t& also = nullptr);

}  // namespace game
