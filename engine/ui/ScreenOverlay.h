#pragma once

#include "engine/core/Component.h"

namespace engine {

/// Marks a UI object that lies over the game's own interface, as an ad network's views do: it and
/// everything under it are placed on the whole canvas and drawn over everything else, modal panels
/// included, so a full-screen ad covers the result panel it follows. While `reservesEdge` is on and
/// the object is active (a banner), the strip it covers along the top or the bottom edge, across the
/// whole width, is taken from the canvas the rest of the UI is laid out on: bars, panels and placed
/// rects move clear of it, so no button ever sits under the banner. Layout only; main thread.
class ScreenOverlay : public Component {
public:
    static constexpr std::string_view kTypeName = "ScreenOverlay";
    std::string_view TypeName() const override { return kTypeName; }
    bool reservesEdge = false;
};

}  // namespace engine
