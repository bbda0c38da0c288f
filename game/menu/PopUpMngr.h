#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/Text.h"

namespace game {

/// A generic popup: ShowPopup clicks and shows `container`. Its text is scene data, and closing it is
/// left to the popup's own buttons.
class PopUpMngr : public engine::Component {
public:
    std::string_view TypeName() const override { return "PopUpMngr"; }

    engine::Handle<engine::GameObject> container;
    engine::Handle<engine::Text> message;
    engine::Handle<engine::Text> heading;

    void ShowPopup();
};

}  // namespace game
