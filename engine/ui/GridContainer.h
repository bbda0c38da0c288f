#pragma once

#include "engine/ui/Container.h"

namespace engine {

/// Its children in equal cells, `columns` to a row (`portraitColumns` on a portrait canvas when
/// set), row by row from the top left, reading as a page does. A cell is `cellSize`, or as big as
/// the biggest child asks; a block wider or taller than its rect has its cells shrink to fit, never
/// under the touch minimum. The block is centred in the rect.
class GridContainer : public Container {
public:
    static constexpr std::string_view kTypeName = "GridContainer";
    std::string_view TypeName() const override { return kTypeName; }
    int columns = 4;
    int portraitColumns = 0;
    glm::vec2 cellSize{0.0f};
    float spacing = 12.0f;

    /// The columns used on this canvas, for `count` children.
    int ColumnsFor(bool portrait, int count) const;

    glm::vec2 Measure(TreeLayout& tree, glm::vec2 room) const override;
    /// Its rows and columns at cells of the touch minimum (or less, when its cells ask for less).
    glm::vec2 Minimum(TreeLayout& tree, glm::vec2 room) const override;
    void Arrange(TreeLayout& tree, const UiRect& rect) const override;
    void Describe(std::vector<float>& out) const override;

private:
    glm::vec2 Cell(TreeLayout& tree, glm::vec2 room) const;
};

}  // namespace engine
