#pragma once

#include "engine/ui/Container.h"

namespace engine {

/// Keeps `padding` (canvas units) clear inside its rect and stacks its children in the rest, as a
/// StackContainer does; `portraitPadding` instead on a portrait canvas while `portraitSet` is on.
/// The canvas itself already lies inside the screen's safe area: a margin is the screen's own room.
class MarginContainer : public Container {
public:
    static constexpr std::string_view kTypeName = "MarginContainer";
    std::string_view TypeName() const override { return kTypeName; }
    UiInsets padding{16, 16, 16, 16};
    bool portraitSet = false;
    UiInsets portraitPadding;

    const UiInsets& PaddingFor(bool portrait) const {
        return portrait && portraitSet ? portraitPadding : padding;
    }

    glm::vec2 Measure(TreeLayout& tree, glm::vec2 room) const override;
    void Arrange(TreeLayout& tree, const UiRect& rect) const override;
    void Describe(std::vector<float>& out) const override;
};

}  // namespace engine
