#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/bindings/Value.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/Text.h"

namespace game::scenes {

/// Small builders the scene data is written with.

/// A child object, optionally hidden.
engine::GameObject& Child(engine::GameObject& parent, std::string name, bool active = true);
/// A child object that is a panel to the layout (UiRole Panel): a dialog whose widgets stand in a
/// centred column on a card, or a card of its own rect. Its ScrollRect scrolls the column when it is
/// taller than the room the panel has.
engine::GameObject& Panel(engine::GameObject& parent, std::string name, bool active = true);
/// A child object that is a card laid out by its own rules: its children in a column on a card (the
/// theme's padding and gaps), the card as big as they ask and centred in the room it is given (under
/// the top bar). Buttons in it share the column's width; a column taller than the room scrolls.
engine::GameObject& Card(engine::GameObject& parent, std::string name, bool active = true);
/// A Card that is a modal dialog: over everything, on a veil that takes every tap outside it.
engine::GameObject& Dialog(engine::GameObject& parent, std::string name, bool active = true);
/// A text label under `parent`.
engine::Text& Label(engine::GameObject& parent, std::string name, std::string text = {});
/// A button named `name` under `parent`, showing the words `caption` (on its child "Label"), whose
/// click calls `op` on `target` with `args`.
engine::Button& ButtonTo(engine::GameObject& parent, std::string name, std::string caption,
                         engine::Component& target, std::string op, std::vector<engine::Value> args = {});
/// A button showing the Material icon `icon` instead of words (its label stays, empty, for code
/// that names it).
engine::Button& IconButtonTo(engine::GameObject& parent, std::string name, std::string icon,
                             engine::Component& target, std::string op, std::vector<engine::Value> args = {});
/// Lays a worded button out with an icon leading its words (a tick, a speaker): the words keep to
/// the room right of the icon, whether the icon shows or not.
void LeadWithIcon(engine::GameObject& button);
/// A placement point under `parent` at `position`, turned `yawDegrees` about the vertical.
engine::GameObject& Point(engine::GameObject& parent, std::string name, float x, float y, float z,
                          float yawDegrees = 0);

/// Pins a UI object to `anchor` of its parent's rect (fractions, y up) at `size` reference-canvas units,
/// the matching corner or edge of the object `offset` away from that point.
engine::RectLayout& Place(engine::GameObject& object, glm::vec2 anchor, glm::vec2 size,
                          glm::vec2 offset = {0, 0});

/// Stretches a UI object between `anchorMin` and `anchorMax` of its parent's rect (fractions, y up),
/// less the given margins (units) on its left, bottom, right and top.
engine::RectLayout& Stretch(engine::GameObject& object, glm::vec2 anchorMin, glm::vec2 anchorMax, float left = 0,
                            float bottom = 0, float right = 0, float top = 0);

/// On a portrait canvas, places the object by its `pivot` at `offset` from `anchor` of its parent,
/// `size` units; the landscape placement stays as it was.
void PlacePortrait(engine::RectLayout& layout, glm::vec2 anchor, glm::vec2 size, glm::vec2 offset = {0, 0});
/// On a portrait canvas, stretches the object over its parent less the given margins (units).
void StretchPortrait(engine::RectLayout& layout, float left, float bottom, float right, float top);

}  // namespace game::scenes
