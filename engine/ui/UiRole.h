#pragma once

#include "engine/core/Component.h"

namespace engine {

/// What the widgets under a plain UI object are to the canvas layout, said by the scene data that
/// builds it. An object without one (or with a RectLayout of its own and no role) holds a small group
/// of the top bar, or is a plain frame. Layout only; main thread.
class UiRole : public Component {
public:
    static constexpr std::string_view kTypeName = "UiRole";
    std::string_view TypeName() const override { return kTypeName; }

    enum class Role {
        /// A dialog: its widgets stacked in a centred column on a card; placed by a RectLayout, a
        /// card of that rect with its words kept off the edges. With a ModalPanel, over a veil.
        Panel,
        /// The driving controls: a row along the top edge, beside the top bar where it fits; on an
        /// upright screen the icon buttons run down the side edges instead.
        HudControl,
    };
    Role role = Role::Panel;
};

}  // namespace engine
