#include "game/scenes/SceneKit.h"

namespace game::scenes {

engine::GameObject& Child(engine::GameObject& parent, std::string name, bool active) {
    engine::GameObject& g = parent.CreateChild(std::move(name));
    g.SetActive(active);
    return g;
}

engine::Text& Label(engine::GameObject& parent, std::string name, std::string text) {
    engine::Text& t = parent.CreateChild(std::move(name)).AddComponent<engine::Text>();
    t.text = std::move(text);
    return t;
}

engine::Button& ButtonTo(engine::GameObject& parent, std::string name, engine::Component& target, std::string op,
                         std::vector<engine::Value> args) {
    engine::GameObject& g = parent.CreateChild(name);
    engine::Button& b = g.AddComponent<engine::Button>();
    b.AddListener(engine::Handle<engine::Component>(target), std::move(op), std::move(args));
    Label(g, "Label", std::move(name));
    return b;
}

engine::GameObject& Point(engine::GameObject& parent, std::string name, float x, float y, float z, float yawDegrees) {
    engine::GameObject& g = parent.CreateChild(std::move(name));
    g.transform().localPosition = {x, y, z};
    g.transform().localRotation = engine::EulerDegrees(0, yawDegrees, 0);
    return g;
}

engine::RectLayout& Place(engine::GameObject& object, glm::vec2 anchor, glm::vec2 size, glm::vec2 offset) {
    engine::RectLayout& layout = object.AddComponent<engine::RectLayout>();
    layout.Pin(anchor, size, offset);
    return layout;
}

}  // namespace game::scenes
