/*
 * Looks up icon codepoints in one constant table that both functions walk, so a name IconCodepoint
 * can resolve is also in the list handed out for baking. A new icon needs one new row and nothing
 * else.
 */
#include "engine/render/gl/IconNames.h"

#include <utility>

namespace engine {

namespace {

// From the icon font's name-to-codepoint table (fonts-material-design-icons-iconfont).
constexpr std::pair<std::string_view, uint32_t> kIcons[] = {
    {"pause", 0xe034},          {"play_arrow", 0xe037},      {"local_gas_station", 0xe546},
    {"monetization_on", 0xe263}, {"lock", 0xe897},            {"lock_open", 0xe898},
    {"star", 0xe838},           {"star_border", 0xe83a},     {"settings", 0xe8b8},        {"music_note", 0xe405},
    {"music_off", 0xe440},      {"radio", 0xe03e},           {"volume_up", 0xe050},
    {"volume_off", 0xe04f},     {"campaign", 0xef49},        {"arrow_back", 0xe5c4},
    {"chevron_left", 0xe5cb},   {"chevron_right", 0xe5cc},   {"close", 0xe5cd},
    {"refresh", 0xe5d5},        {"replay", 0xe042},          {"home", 0xe88a},
    {"navigation", 0xe55d},     {"speed", 0xe9e4},           {"skip_next", 0xe044},
    {"skip_previous", 0xe045},  {"check", 0xe5ca},           {"shopping_cart", 0xe8cc},
    {"ondemand_video", 0xe63a}, {"local_shipping", 0xe558},  {"screen_rotation", 0xe1c1},
    {"touch_app", 0xe913},      {"menu", 0xe5d2},            {"help_outline", 0xe8fd},
    {"more_horiz", 0xe5d3},     {"gps_fixed", 0xe1b3},       {"my_location", 0xe55c},
};

}  // namespace

uint32_t IconCodepoint(std::string_view name) {
    // A linear scan with an exact, case-sensitive match: "lock" gives 0xe897, while "Lock" falls
    // through to 0.
    for (const auto& [n, cp] : kIcons)
        if (n == name) return cp;
    return 0;
}

std::vector<uint32_t> IconCodepoints() {
    std::vector<uint32_t> out;
    // The list keeps the table's order, which is not ascending (0xe546 is followed by 0xe263), so
    // code that needs it sorted has to sort it.
    for (const auto& [n, cp] : kIcons) out.push_back(cp);
    return out;
}

}  // namespace engine
