/*
 * Fills a Theme from JSON text, starting from the struct's defaults and overwriting the fields the
 * text names. Load checks the file's kind and size, reads it whole and hands it to Parse, which
 * matches names against tables of pointers into a local Theme. The first bad section, name or
 * value ends the parse with a message, so a caller gets a complete theme or none.
 */
#include "engine/ui/Theme.h"

#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <utility>

namespace engine {

namespace {

// 1,048,576 bytes; a file of just that size still passes, as Load refuses larger ones.
constexpr std::uintmax_t kMaxFileBytes = 1 << 20;

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The length test comes first, so text[0] exists and the digits after the '#' come in whole pairs.
// `out` is written after every pair has parsed, so a refused text leaves it as it was. "#FF8000"
// gives 1, 128/255 (about 0.5), 0 and alpha 1.
bool ParseColour(const std::string& text, glm::vec4& out) {
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return false;
    float channels[4] = {0, 0, 0, 1};
    for (size_t i = 1, c = 0; i < text.size(); i += 2, ++c) {
        const int hi = HexDigit(text[i]), lo = HexDigit(text[i + 1]);
        if (hi < 0 || lo < 0) return false;
        channels[c] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    out = {channels[0], channels[1], channels[2], channels[3]};
    return true;
}

}  // namespace

std::optional<Theme> Theme::Parse(std::string_view json, std::string& error) {
    // The false turns exceptions off: malformed text comes back as a discarded value, tested
    // below.
    const nlohmann::json doc = nlohmann::json::parse(json, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        error = "not a JSON object";
        return std::nullopt;
    }
    Theme theme;
    const std::pair<const char*, glm::vec4*> colours[] = {
        {"card", &theme.card},           {"cardEdge", &theme.cardEdge},   {"scrim", &theme.scrim},
        {"button", &theme.button},       {"buttonEdge", &theme.buttonEdge}, {"buttonChosen", &theme.buttonChosen},
        {"buttonOff", &theme.buttonOff}, {"gaugeTrack", &theme.gaugeTrack}, {"text", &theme.text},
        {"unlabelled", &theme.unlabelled}};
    const std::pair<const char*, float*> radii[] = {{"card", &theme.cardRadius}, {"button", &theme.buttonRadius}};
    const std::pair<const char*, float*> spacing[] = {
        {"margin", &theme.margin}, {"gap", &theme.gap}, {"cardPadding", &theme.cardPadding}};
    for (const auto& [section, value] : doc.items()) {
        if (section != "colors" && section != "radii" && section != "spacing") {
            error = "unknown section \"" + section + "\"";
            return std::nullopt;
        }
        if (!value.is_object()) {
            error = "\"" + section + "\" is not an object";
            return std::nullopt;
        }
        for (const auto& [name, v] : value.items()) {
            const std::string where = section + "." + name;
            bool known = false;
            if (section == "colors") {
                for (const auto& [key, target] : colours) {
                    if (name != key) continue;
                    known = true;
                    // The type test must come first, since get<std::string>() throws on a value
                    // that is not a string.
                    if (!v.is_string() || !ParseColour(v.get<std::string>(), *target)) {
                        error = where + " is not a colour (#RRGGBB or #RRGGBBAA)";
                        return std::nullopt;
                    }
                }
            } else if (section == "radii") {
                for (const auto& [key, target] : radii) {
                    if (name != key) continue;
                    known = true;
                    // 0 and 200 are both accepted. is_number() guards get<double>(), which throws
                    // on a string or an object.
                    if (!v.is_number() || v.get<double>() < 0 || v.get<double>() > 200) {
                        error = where + " is not a radius from 0 to 200";
                        return std::nullopt;
                    }
                    *target = v.get<float>();
                }
            } else {
                for (const auto& [key, target] : spacing) {
                    if (name != key) continue;
                    known = true;
                    if (!v.is_number() || v.get<double>() < 0 || v.get<double>() > 100) {
                        error = where + " is not a length from 0 to 100";
                        return std::nullopt;
                    }
                    *target = v.get<float>();
                }
            }
            if (!known) {
                error = "unknown " + where;
                return std::nullopt;
            }
        }
    }
    return theme;
}

std::optional<Theme> Theme::Load(const std::filesystem::path& file, std::string& error) {
    std::error_code ec;
    // With an error code neither call throws: a failed lookup gives false, and a failed file_size
    // gives the largest uintmax_t, which is over the limit and so refused too.
    if (!std::filesystem::is_regular_file(file, ec) || std::filesystem::file_size(file, ec) > kMaxFileBytes) {
        error = file.string() + ": not a readable theme file of at most 1 MB";
        return std::nullopt;
    }
    // A file that cannot be opened reads as empty text, which Parse refuses.
    std::ifstream in(file, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::optional<Theme> theme = Parse(text, error);
    if (!theme) error = file.string() + ": " + error;
    return theme;
}

}  // namespace engine
