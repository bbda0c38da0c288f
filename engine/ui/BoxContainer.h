#pragma once

#include "engine/ui/Container.h"

namespace engine {

/// Children one after another along an axis (RowContainer: left to right; ColumnContainer: top to
/// bottom), `spacing` apart. Spare room along the axis goes in equal shares to the children whose
/// SizeRule expands on it; with none, the run sits at `align`. A run longer than the room takes the
/// excess out of its children in proportion to what each has above its least (TreeLayout::Minimum),
/// then out of its gaps (down to kLeastSpacing). Across the axis a
/// child is as big as it asks (or fills the rect with `crossAlign` Fill or an expanding rule).
/// Text in the run wraps at the room the container has across.
class BoxContainer : public Container {
public:
    enum class Align { Start, Center, End, Fill };
    /// For `spacing` or `padding`: the theme's (its gap between items, its card padding).
    static constexpr float kThemeSpacing = -1.0f;
    float spacing = kThemeSpacing;
    /// Room kept clear inside the container's rect on every side (a card's edge).
    float padding = 0.0f;
    /// The closest a crowded run packs its children.
    static constexpr float kLeastSpacing = 6.0f;
    Align align = Align::Center;
    Align crossAlign = Align::Center;

    glm::vec2 Measure(TreeLayout& tree, glm::vec2 room) const override;
    glm::vec2 Minimum(TreeLayout& tree, glm::vec2 room) const override;
    void Arrange(TreeLayout& tree, const UiRect& rect) const override;
    void Describe(std::vector<float>& out) const override;

protected:
    /// `axis` 0 runs along x, 1 along y (downwards).
    explicit BoxContainer(int axis) : m_axis(axis) {}

private:
    float Spacing(const TreeLayout& tree) const;
    float Padding(const TreeLayout& tree) const;

    int m_axis;
};

}  // namespace engine
