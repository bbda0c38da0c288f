#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace engine {

/// The Material Design icons the interface uses, by the icon font's own names; 0 for a name it does
/// not use. Pictures named "icon:NAME" are drawn from this set.
uint32_t IconCodepoint(std::string_view name);
/// Every codepoint IconCodepoint knows, to bake into the icon atlas.
std::vector<uint32_t> IconCodepoints();

}  // namespace engine
