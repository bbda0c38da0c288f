/*
 * Sizes and places children in a grid of equal cells. Measure, Minimum and Arrange all take the
 * column count from ColumnsFor and the wished cell from Cell, so the size asked for and the final
 * placement follow the same grid. Only Arrange shrinks cells to the rect it is given.
 */
#include "engine/ui/GridContainer.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/TreeLayout.h"

namespace engine {

int GridContainer::ColumnsFor(bool portrait, int count) const {
    const int wanted = portrait && portraitColumns > 0 ? portraitColumns : columns;
    // Never more columns than children, and at least 1, so the divisions by it are safe from zero:
    // 3 children with 4 columns wanted give 3.
    return std::max(1, std::min(std::max(1, count), wanted));
}

// Each axis is settled separately: a positive cellSize value is kept, and an axis at zero or below
// takes the largest child's measure. Children are not measured when both are set.
glm::vec2 GridContainer::Cell(TreeLayout& tree, glm::vec2 room) const {
    glm::vec2 cell = cellSize;
    if (cell.x > 0 && cell.y > 0) return cell;
    glm::vec2 biggest{0.0f};
    for (GameObject* c : ActiveChildren(gameObject())) biggest = glm::max(biggest, tree.Measure(*c, room));
    if (cell.x <= 0) cell.x = biggest.x;
    if (cell.y <= 0) cell.y = biggest.y;
    return cell;
}

glm::vec2 GridContainer::Measure(TreeLayout& tree, glm::vec2 room) const {
    const int count = static_cast<int>(ActiveChildren(gameObject()).size());
    if (count == 0) return {0, 0};
    const int cols = ColumnsFor(tree.portrait(), count);
    // Rounds up so a part-filled last row counts: 7 children in 3 columns give (7 + 2) / 3 = 3
    // rows.
    const int rows = (count + cols - 1) / cols;
    const glm::vec2 cell = Cell(tree, room);
    return {static_cast<float>(cols) * cell.x + static_cast<float>(cols - 1) * spacing,
            static_cast<float>(rows) * cell.y + static_cast<float>(rows - 1) * spacing};
}

glm::vec2 GridContainer::Minimum(TreeLayout& tree, glm::vec2 room) const {
    const int count = static_cast<int>(ActiveChildren(gameObject()).size());
    if (count == 0) return {0, 0};
    const int cols = ColumnsFor(tree.portrait(), count);
    const glm::vec2 across{static_cast<float>(cols), static_cast<float>((count + cols - 1) / cols)};
    const glm::vec2 cell = glm::min(Cell(tree, room), glm::vec2(tree.minTarget()));
    return across * cell + (across - 1.0f) * spacing;
}

void GridContainer::Arrange(TreeLayout& tree, const UiRect& rect) const {
    const std::vector<GameObject*> children = ActiveChildren(gameObject());
    if (children.empty()) return;
    const int count = static_cast<int>(children.size());
    const int cols = ColumnsFor(tree.portrait(), count);
    const int rows = (count + cols - 1) / cols;
    glm::vec2 cell = Cell(tree, {rect.w, rect.h});
    const glm::vec2 across{static_cast<float>(cols), static_cast<float>(rows)};
    // The cell size that exactly fills the rect after the gaps: 4 columns in a width of 300 with
    // spacing 12 leave (300 - 36) / 4 = 66.
    const glm::vec2 fit = (glm::vec2(rect.w, rect.h) - (across - 1.0f) * spacing) / across;
    // Shrinks to fit but stops at the touch minimum, or at the cell's own size if smaller. With a
    // minimum of 56 and a fit of 40, a cell of 100 becomes 56 and one of 30 stays 30, so the block
    // can overflow the rect.
    cell = glm::max(glm::min(cell, fit),
                    glm::vec2(std::min(tree.minTarget(), cell.x), std::min(tree.minTarget(), cell.y)));
    const glm::vec2 block = across * cell + (across - 1.0f) * spacing;
    const float left = rect.x + (rect.w - block.x) * 0.5f;
    // With y up this is the block's upper edge; each row's y below is its lower edge, so row 0
    // starts one cell height beneath it.
    const float top = rect.y + (rect.h + block.y) * 0.5f;
    for (int k = 0; k < count; ++k) {
        const int row = k / cols, col = k % cols;
        tree.Place(
            *children[static_cast<size_t>(k)],
            {left + static_cast<float>(col) * (cell.x + spacing),
             top - static_cast<float>(row + 1) * cell.y - static_cast<float>(row) * spacing, cell.x, cell.y});
    }
}

// A new field that affects placement must be appended here too, or changing it would not trigger a
// fresh layout.
void GridContainer::Describe(std::vector<float>& out) const {
    out.insert(out.end(), {static_cast<float>(columns), static_cast<float>(portraitColumns), cellSize.x,
                           cellSize.y, spacing});
}

}  // namespace engine
