#pragma once

#include <glm/vec2.hpp>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/UiRect.h"

namespace engine {

/// Marks a UI object whose parts are drawn over the canvas by someone else (a driving HUD's pedals,
/// wheel, map and dial): while the object is active, CanvasLayout keeps what it lays out on the
/// screen by itself (placed cards, control rows) clear of the areas it reports, as it keeps a
/// banner's strip clear, and tells them with CanvasLayout::reserved(). Layout only; main thread.
class ReservedArea : public Component {
public:
    /// Appends the areas kept clear on a canvas of `canvas` units: rects in canvas units, origin at
    /// the bottom left, y up. `out` are kept clear always; `yielding` (read-outs) only while the
    /// control rows find room clear of them, else they give way for the frame (CanvasLayout::yielded).
    virtual void Reserve(glm::vec2 canvas, std::vector<UiRect>& out, std::vector<UiRect>& yielding) const = 0;
};

}  // namespace engine
