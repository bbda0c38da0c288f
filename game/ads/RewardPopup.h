#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/Text.h"

namespace engine {
class BindingRegistry;
}

namespace game {

/// The popup that confirms a paid reward. It lives beside the advertising controller and survives
/// scene loads with it; the controller finds it by its type when it pays. Main thread only.
class RewardPopup : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "RewardPopup";
    std::string_view TypeName() const override { return kTypeName; }
    /// Registers the fields and operations that scene data and scenarios reach by name.
    static void Bind(engine::BindingRegistry& registry);

    engine::Handle<engine::GameObject> PopupPanel;
    engine::Handle<engine::Text> Popuptext;

    /// Each shows PopupPanel with its fixed message.
    void doubleGetRewardme();
    void GetRewardme();
    void fuelfillme();
    /// The close button: the click sound when there is a sound manager, then hides the popup.
    void popupclose();

private:
    void ShowMessage(const char* message);
};

}  // namespace game
