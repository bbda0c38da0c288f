/*
 * Turns a time service's reply into a DateTime and builds such a reply for a given time. The body
 * is trimmed, its first character decides between JSON and plain text, and the extracted stamp
 * then goes through one exact parse, so both forms share the same format rule. Each failure
 * returns nullopt with its reason in `error`, which is left untouched on success.
 */
#include "game/menu/WorldClockAnswer.h"

#include <nlohmann/json.hpp>

#include "game/core/BoundedJson.h"

namespace game {

namespace {

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r' || s.front() == '\n'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n'))
        s.remove_suffix(1);
    return s;
}

}  // namespace

std::optional<engine::DateTime> ParseWorldClockAnswer(std::string_view body, std::string_view format,
                                                      std::string& error) {
    const std::string_view text = Trim(body);
    if (text.empty()) {
        error = "an empty answer";
        return std::nullopt;
    }
    std::string stamp;
    if (text.front() == '{') {
        std::string parseError;
        const nlohmann::json answer = ParseBoundedJson(text, parseError);
        if (answer.is_discarded() || !answer.is_object()) {
            error = "an answer that is not valid JSON";
            return std::nullopt;
        }
        const auto it = answer.find("currentDateTime");
        // The type is checked first because get<std::string>() throws on a number or null.
        if (it == answer.end() || !it->is_string()) {
            error = "an answer without a \"currentDateTime\" text";
            return std::nullopt;
        }
        stamp = it->get<std::string>();
    } else {
        stamp = std::string(text);
    }
    std::string why;
    auto t = engine::DateTime::ParseExact(stamp, format, &why);
    if (!t) {
        // The server's text goes into the log: shortened, and with control characters shown as '?'.
        constexpr size_t kShown = 40;
        std::string shown = stamp.substr(0, kShown);
        // The cast matters where char is signed: a UTF-8 byte such as 0xC3 would be negative, pass
        // as below 0x20 and become '?'.
        for (char& c : shown)
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
        error = "\"" + shown + (stamp.size() > kShown ? "..." : "") + "\" does not read as " +
                std::string(format) + " (" + why + ")";
        return std::nullopt;
    }
    return t;
}

std::string WorldClockAnswerFor(const engine::DateTime& at, std::string_view format) {
    // The inner pair makes this a JSON object with one key, not an array.
    return nlohmann::json{{"currentDateTime", at.Format(format)}}.dump();
}

}  // namespace game
