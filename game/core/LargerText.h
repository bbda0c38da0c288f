#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace game {

/// The larger-text switch of the settings: while on, every label of the interface is drawn at least
/// kMillimetres tall (its font size, on the screen at the screen's density), and the layout widens
/// buttons and wraps words to hold it. Off by default; saved under "LargerText" (1 = on; any other
/// value reads as off) and shown by the tick on its button. The window's view reads the saved value
/// each frame (see LargerText::On), so the change shows at once on every screen. Main thread.
class LargerText : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "LargerText";
    std::string_view TypeName() const override { return kTypeName; }
    /// Registers the fields and operations that scene data and scenarios reach by name.
    static void Bind(engine::BindingRegistry& registry);

    /// The smallest font size of a label while the setting is on, millimetres on the screen.
    static constexpr float kMillimetres = 3.5f;
    /// Whether the setting saved in `engine`'s store is on.
    static bool On(engine::Engine& engine);
    /// The text floor the layout takes for the saved setting: kMillimetres when on, else 0.
    static float FloorMillimetres(engine::Engine& engine) { return On(engine) ? kMillimetres : 0.0f; }

    engine::Handle<engine::GameObject> largerTextSelection;

    void ToggleLargerText();
    bool largerTextOn();

    void OnEnable() override;
    void Update() override;
};

}  // namespace game
