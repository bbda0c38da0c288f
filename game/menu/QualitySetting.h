#pragma once

#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class Text;
}

namespace game {

/// The settings' button for the drawing's quality: each tap moves the choice on, Auto (the game
/// picks the tier from how quickly frames come), High, Medium, Low, and round again; the choice is
/// saved under "QualitySetting" (0 Auto, 1 High, 2 Medium, 3 Low; anything else shows as Auto), and
/// the window's drawing follows it from its next frame. `caption` shows "Quality: " and the choice.
/// Main thread.
class QualitySetting : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "QualitySetting";
    std::string_view TypeName() const override { return kTypeName; }
    /// Registers the fields and operations that scene data and scenarios reach by name.
    static void Bind(engine::BindingRegistry& registry);

    engine::Handle<engine::Text> caption;

    /// The saved choice, 0 (Auto) to 3 (Low).
    int choice() const;
    /// The next choice, saved and shown.
    void NextQuality();
    /// "Auto", "High", "Medium" or "Low".
    static std::string_view ChoiceName(int choice);

    void OnEnable() override;
    void Update() override;

private:
    int m_shown = -1;
};

}  // namespace game
