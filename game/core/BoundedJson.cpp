/*
 * Parses JSON through a callback that watches the nesting depth and gives up the whole document
 * once one container lies too deep.
 */
#include "game/core/BoundedJson.h"

namespace game {

nlohmann::json ParseBoundedJson(std::string_view text, std::string& error,
                                const nlohmann::json::parser_callback_t& also) {
    using json = nlohmann::json;
    bool tooDeep = false;
    const json::parser_callback_t bounded = [&](int depth, json::parse_event_t event, json& parsed) {
        const bool opens =
            event == json::parse_event_t::object_start || event == json::parse_event_t::array_start;
        // `depth` counts the containers around this one; refusing it keeps none of what lies inside.
        if (opens && depth >= kMaxJsonDepth) tooDeep = true;
        // The outermost list arrives with depth 0, so 64 nested lists pass and the 65th, at depth
        // 64, sets the flag for good.
        if (tooDeep) return false;
        return also ? also(depth, event, parsed) : true;
    };
    json doc = json::parse(text.begin(), text.end(), bounded, /*allow_exceptions=*/false);
    // Tested before is_discarded(), because the parser returns null, not a discarded value, for a
    // root the callback dropped.
    if (tooDeep) {
        error = "nested deeper than " + std::to_string(kMaxJsonDepth) + " levels";
        return json(json::value_t::discarded);
    }
    if (doc.is_discarded()) error = "not valid JSON";
    return doc;
}

}  // namespace game
