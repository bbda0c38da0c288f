#pragma once

#include "engine/core/Component.h"

namespace engine {

/// Marks a UI object that lies over the game's own interface, as an ad network's views do: it and
/// everything under it are placed on the whole canvas and drawn over everything else, modal panels
/// included, so a full-screen ad covers the result panel it follows, and a tap on one of its pictures
/// goes to it. While `reservesEdge` is on and the object is active (a banner), the strip it covers
/// along its edge of the screen, the whole length of that edge, is taken from the canvas the rest of
/// the UI is laid out on: bars, panels and placed rects move clear of it, so no button ever sits under
/// the banner. A view in a corner (a medium rectangle) takes the strip along the edge it costs the
/// game less of. Layout only; main thread.
class ScreenOverlay : public Component {
public:
    static constexpr std::string_view kTypeName = "ScreenOverlay";
    std::string_view TypeName() const override { return kTypeName; }
    bool reservesEdge = false;
};

}  // namespace engine
