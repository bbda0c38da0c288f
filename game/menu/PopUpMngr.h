#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/Text.h"

namespace game {

/// A generic popup: ShowPopup clicks and shows `container`. Its text is scene data, and closing it is
/// left to the popup's own buttons.
class PopUpMngr : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "PopUpMngr";
    std::string_view TypeName() const override { return kTypeName; }
    /// Registers the fields and operations that scene data and scenarios reach by name.
    static void Bind(engine::BindingRegistry& registry);

    engine::Handle<engine::GameObject> container;
    engine::Handle<engine::Text> message;
    engine::Handle<engine::Text> heading;

    void ShowPopup();
};

}  // namespace game
