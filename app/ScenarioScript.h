#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace app {

/// The text side of a scenario script: splitting it into lines and words, and reading the numbers
/// of a line. Pure functions, no game state; safe from any thread. The runner gives meaning to the
/// words; this part only decides what the words are, so it can be tested and fuzzed on its own.
namespace scenario_script {

/// One line that holds a command: comments and surrounding blanks removed.
struct ScriptLine {
    /// 1-based line number in the script.
    int number = 0;
    /// The line without its comment and surrounding blanks.
    std::string text;
    /// The words: runs of non-blanks, or "quoted text" kept with its quotes ("" is the empty text).
    std::vector<std::string> words;
    /// The rest of the line after the first `n` words and one space, exactly as written.
    std::string RestAfter(size_t n) const;
};

/// The result of splitting a script: every command line up to the first bad one. A bad line
/// (an unclosed quote, or a line longer than kMaxLineLength) stops the split; `error` says why and
/// `errorLine` is its number.
struct SplitResult {
    std::vector<ScriptLine> lines;
    int errorLine = 0;
    std::string error;
};

/// Longest run one `wait` or `drive` may ask for: an hour of game time.
inline constexpr int64_t kMaxRunSeconds = 3600;
/// Most frames one `frames` may ask for: the same hour at 60 frames a second.
inline constexpr int64_t kMaxFrames = kMaxRunSeconds * 60;

/// Longest line a script may hold; longer ones are refused rather than echoed back.
inline constexpr size_t kMaxLineLength = 4096;

SplitResult Split(std::string_view text);

/// Splits one line into words; false on an unclosed quote.
bool Tokenize(std::string_view text, std::vector<std::string>& words);

bool IsQuoted(std::string_view s);
std::string Unquote(std::string_view s);

/// A whole decimal integer with an optional leading '-' (no '+', no blanks, no trailing text) that
/// fits int64.
bool ParseInt(std::string_view s, int64_t& out);
/// A whole integer within [min, max].
bool ParseIntIn(std::string_view s, int64_t min, int64_t max, int64_t& out);
/// A whole finite decimal number (strtod's forms, no trailing text).
bool ParseDouble(std::string_view s, double& out);

/// A line shortened for a message: at most `max` bytes, with "..." when cut.
std::string Shorten(std::string_view text, size_t max = 200);

}  // namespace scenario_script
}  // namespace app
