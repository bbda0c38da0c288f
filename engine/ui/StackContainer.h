#pragma once

#include "engine/ui/Container.h"

namespace engine {

/// Its children one over another in its rect, in hierarchy order (the later drawn over the earlier):
/// each where its own RectLayout anchors it (its portrait placement on a portrait canvas), or filling
/// the rect without one. The root of a screen, a HUD or a modal layer over a screen. Asks for as much
/// room as its biggest filling child, or a fixed child's own size. With `keepInside` a child whose
/// anchored rect reaches past the stack's moves in, and one bigger than it shrinks to it (a window
/// on a phone narrower than the window).
class StackContainer : public Container {
public:
    static constexpr std::string_view kTypeName = "StackContainer";
    std::string_view TypeName() const override { return kTypeName; }
    bool keepInside = false;

    glm::vec2 Measure(TreeLayout& tree, glm::vec2 room) const override;
    void Arrange(TreeLayout& tree, const UiRect& rect) const override;
    void Describe(std::vector<float>& out) const override { out.push_back(keepInside ? 1.0f : 0.0f); }
};

}  // namespace engine
