/*
 * Helpers that scene builders call to make child objects already fitted with components, handing
 * back references so the caller can go on setting them up. They build on one another: Dialog
 * extends Card, Card and Panel start from Child, and IconButtonTo extends ButtonTo, which uses
 * Label. Place and Stretch add a RectLayout; PlacePortrait and StretchPortrait fill in the
 * portrait values of an existing one, so they come second.
 */
#include "game/scenes/SceneKit.h"

#include "engine/ui/ColumnContainer.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutItem.h"
#include "engine/ui/ModalPanel.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiRole.h"

namespace game::scenes {

// The active state is set before the reference is returned, so what a caller adds to a hidden
// child is added while it is inactive.
engine::GameObject& Child(engine::GameObject& parent, std::string name, bool active) {
    engine::GameObject& g = parent.CreateChild(std::move(name));
    g.SetActive(active);
    return g;
}

engine::GameObject& Panel(engine::GameObject& parent, std::string name, bool active) {
    engine::GameObject& g = Child(parent, std::move(name), active);
    g.AddComponent<engine::UiRole>();
    // A dialog taller than the screen (large text on a small phone) scrolls its column.
    g.AddComponent<engine::ScrollRect>();
    return g;
}

// ModalPanel is the only difference from Card, so a change to Card's spacing or scrolling shows in
// dialogs too.
engine::GameObject& Dialog(engine::GameObject& parent, std::string name, bool active) {
    engine::GameObject& g = Card(parent, std::move(name), active);
    g.AddComponent<engine::ModalPanel>();
    return g;
}

engine::GameObject& Card(engine::GameObject& parent, std::string name, bool active) {
    engine::GameObject& g = Child(parent, std::move(name), active);
    auto& item = g.AddComponent<engine::LayoutItem>();
    item.role = engine::SizeRule::Role::Panel;
    item.fill = {false, false};
    auto& column = g.AddComponent<engine::ColumnContainer>();
    column.padding = engine::BoxContainer::kThemeSpacing;
    column.crossAlign = engine::BoxContainer::Align::Fill;
    // A card taller than the screen (large text on a small phone) scrolls its column.
    g.AddComponent<engine::ScrollRect>();
    return g;
}

engine::Text& Label(engine::GameObject& parent, std::string name, std::string text) {
    engine::Text& t = parent.CreateChild(std::move(name)).AddComponent<engine::Text>();
    t.text = std::move(text);
    return t;
}

engine::Button& ButtonTo(engine::GameObject& parent, std::string name, std::string caption,
                         engine::Component& target, std::string op, std::vector<engine::Value> args) {
    engine::GameObject& g = parent.CreateChild(std::move(name));
    engine::Button& b = g.AddComponent<engine::Button>();
    // The operation is named by a string, so the compiler won't catch a misspelt one.
    b.AddListener(engine::Handle<engine::Component>(target), std::move(op), std::move(args));
    Label(g, "Label", std::move(caption));
    return b;
}

engine::Button& IconButtonTo(engine::GameObject& parent, std::string name, std::string icon,
                             engine::Component& target, std::string op, std::vector<engine::Value> args) {
    engine::Button& b = ButtonTo(parent, std::move(name), {}, target, std::move(op), std::move(args));
    // Adds a LayoutItem without looking for one first, which works because ButtonTo adds none.
    b.gameObject().AddComponent<engine::LayoutItem>().icon = engine::SizeRule::IconPlacement::Only;
    // Callers pass the bare name: "gear" becomes the sprite "icon:gear".
    b.gameObject().CreateChild("Icon").AddComponent<engine::Image>().sprite = "icon:" + icon;
    return b;
}

void LeadWithIcon(engine::GameObject& button) {
    // A button from IconButtonTo already has a LayoutItem; reusing it avoids a second one with its
    // own icon setting.
    engine::LayoutItem* item = button.GetComponent<engine::LayoutItem>();
    if (item == nullptr) item = &button.AddComponent<engine::LayoutItem>();
    item->icon = engine::SizeRule::IconPlacement::Leading;
}

engine::GameObject& Point(engine::GameObject& parent, std::string name, float x, float y, float z,
                          float yawDegrees) {
    engine::GameObject& g = parent.CreateChild(std::move(name));
    // Position and yaw are local, so the point moves and turns with its parent.
    g.transform().localPosition = {x, y, z};
    g.transform().localRotation = engine::EulerDegrees(0, yawDegrees, 0);
    return g;
}

// Each call adds a RectLayout, as Stretch does, so use one of the two once per object and make
// later changes through the returned reference.
engine::RectLayout& Place(engine::GameObject& object, glm::vec2 anchor, glm::vec2 size, glm::vec2 offset) {
    engine::RectLayout& layout = object.AddComponent<engine::RectLayout>();
    layout.Pin(anchor, size, offset);
    return layout;
}

engine::RectLayout& Stretch(engine::GameObject& object, glm::vec2 anchorMin, glm::vec2 anchorMax, float left,
                            float bottom, float right, float top) {
    engine::RectLayout& layout = object.AddComponent<engine::RectLayout>();
    layout.anchorMin = anchorMin;
    layout.anchorMax = anchorMax;
    layout.pivot = {0.5f, 0.5f};
    // Margins become a size relative to the anchors and a shift of the centre: left 20 and right 4
    // give 24 less than the anchor span, moved 8 to the right. Where both anchors coincide the
    // span is 0, so negative margins give the size: -110 on each side makes 220.
    layout.sizeDelta = {-(left + right), -(bottom + top)};
    layout.anchoredPosition = {(left - right) * 0.5f, (bottom - top) * 0.5f};
    return layout;
}

void PlacePortrait(engine::RectLayout& layout, glm::vec2 anchor, glm::vec2 size, glm::vec2 offset) {
    layout.portraitSet = true;
    // The anchor is the pivot too: with {1, 1} the object's top right corner sits at the parent's,
    // moved by `offset`.
    layout.portrait = {anchor, anchor, anchor, size, offset};
}

void StretchPortrait(engine::RectLayout& layout, float left, float bottom, float right, float top) {
    layout.portraitSet = true;
    // Same sums as Stretch, with the anchors fixed to the whole parent: left 10 and right 30 give
    // -40 and a shift of -10.
    layout.portrait = {{0, 0}, {1, 1}, {0.5f, 0.5f}, {-(left + right), -(bottom + top)},
                       {(left - right) * 0.5f, (bottom - top) * 0.5f}};
}

}  // namespace game::scenes
