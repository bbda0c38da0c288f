/*
 * Cuts a scenario script into numbered command lines and their words, and turns single words into
 * range-checked numbers. Split walks the text once, trims each line and passes what is left to
 * Tokenize; the first bad line ends the walk, and the good lines before it stay in the result.
 * Quotes stay on the words, so a caller can tell quoted text from a bare word before it unquotes
 * it. The number readers write their output only on success.
 */
#include "app/ScenarioScript.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace app::scenario_script {

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

}  // namespace

std::string ScriptLine::RestAfter(size_t n) const {
    size_t pos = 0;
    for (size_t w = 0; w < n; ++w) {
        while (pos < text.size() && IsBlank(text[pos])) ++pos;
        while (pos < text.size() && !IsBlank(text[pos])) ++pos;
    }
    // Drops just one blank, so extra ones survive: with two blanks between "say" and "hi", the
    // rest after one word is " hi".
    if (pos < text.size()) ++pos;
    return pos <= text.size() ? text.substr(pos) : std::string();
}

// A quote counts only at the start of a word: a"b c" gives the two words a"b and c". On false,
// `words` still holds those read before the open quote.
bool Tokenize(std::string_view text, std::vector<std::string>& words) {
    words.clear();
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && IsBlank(text[i])) ++i;
        if (i >= text.size()) break;
        if (text[i] == '"') {
            const size_t close = text.find('"', i + 1);
            if (close == std::string_view::npos) return false;
            words.emplace_back(text.substr(i, close - i + 1));  // keeps the quotes: "" is the empty text
            i = close + 1;
        } else {
            size_t j = i;
            while (j < text.size() && !IsBlank(text[j])) ++j;
            words.emplace_back(text.substr(i, j - i));
            i = j;
        }
    }
    return true;
}

SplitResult Split(std::string_view text) {
    SplitResult out;
    int number = 0;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view raw = text.substr(start, end - start);
        start = end + 1;
        // Counted before blank and comment lines are skipped, so messages match the script as an
        // editor shows it.
        ++number;
        if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
        // Measured after a trailing '\r' is dropped but before the comment is cut, so a long
        // comment counts too.
        if (raw.size() > kMaxLineLength) {
            out.errorLine = number;
            out.error = "line is " + std::to_string(raw.size()) + " bytes long; at most " +
                        std::to_string(kMaxLineLength) + " are read";
            return out;
        }
        // A '#' outside quotes starts a comment.
        std::string_view body = raw;
        bool quoted = false;
        for (size_t i = 0; i < body.size(); ++i) {
            if (body[i] == '"') quoted = !quoted;
            if (body[i] == '#' && !quoted) {
                body = body.substr(0, i);
                break;
            }
        }
        while (!body.empty() && IsBlank(body.back())) body.remove_suffix(1);
        while (!body.empty() && IsBlank(body.front())) body.remove_prefix(1);
        if (body.empty()) continue;
        ScriptLine line;
        line.number = number;
        line.text = std::string(body);
        if (!Tokenize(body, line.words)) {
            out.errorLine = number;
            out.error = "unclosed quote";
            return out;
        }
        out.lines.push_back(std::move(line));
    }
    return out;
}

bool IsQuoted(std::string_view s) {
    // The size test keeps a lone quote, which is both front and back, from passing as a quoted
    // text.
    return s.size() >= 2 && s.front() == '"' && s.back() == '"';
}

std::string Unquote(std::string_view s) {
    return std::string(IsQuoted(s) ? s.substr(1, s.size() - 2) : s);
}

bool ParseInt(std::string_view s, int64_t& out) {
    if (s.empty()) return false;
    int64_t value = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    // `ec` catches values beyond int64; the pointer test refuses "12x", where reading stops at the
    // x.
    if (ec != std::errc() || p != s.data() + s.size()) return false;
    out = value;
    return true;
}

bool ParseIntIn(std::string_view s, int64_t min, int64_t max, int64_t& out) {
    int64_t value = 0;
    if (!ParseInt(s, value) || value < min || value > max) return false;
    out = value;
    return true;
}

bool ParseDouble(std::string_view s, double& out) {
    if (s.empty() || IsBlank(s.front()) || s.front() == '\n') return false;
    const std::string copy(s);  // strtod needs a terminated string
    char* end = nullptr;
    const double value = std::strtod(copy.c_str(), &end);
    // Refuses trailing text, and also "nan", "inf" and overflow such as 1e999, which strtod
    // returns as infinity.
    if (end != copy.c_str() + copy.size() || !std::isfinite(value)) return false;
    out = value;
    return true;
}

std::string Shorten(std::string_view text, size_t max) {
    if (text.size() <= max) return std::string(text);
    // The dots come on top of `max`: at 200, a 201-byte line becomes 203 bytes.
    return std::string(text.substr(0, max)) + "...";
}

}  // namespace app::scenario_script
