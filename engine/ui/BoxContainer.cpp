/*
 * Lays out the active children of a game object in a row or a column, inside a padding and with
 * gaps between them. Measure and Minimum report the wanted and the smallest size of the whole box
 * by combining the children's sizes, which they get through the tree. Arrange takes the rectangle
 * finally granted, measures the children again, spreads spare room or shrinks them to fit, and
 * places each through the tree. Axis 0 is x and 1 is y, so the same code serves both directions.
 */
#include "engine/ui/BoxContainer.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/TreeLayout.h"

namespace engine {

// A negative value means the tree's default is used; zero is a real setting and gives no gap.
float BoxContainer::Spacing(const TreeLayout& tree) const {
    return spacing < 0 ? tree.gap() : spacing;
}

float BoxContainer::Padding(const TreeLayout& tree) const {
    return padding < 0 ? tree.padding() : padding;
}

glm::vec2 BoxContainer::Measure(TreeLayout& tree, glm::vec2 room) const {
    const int along = m_axis, across = 1 - m_axis;
    const float pad = Padding(tree), gap = Spacing(tree);
    // Each child is measured against the whole inner room, not what its siblings leave over. The
    // clamp keeps padding from making the room negative.
    room = glm::max(room - 2 * pad, glm::vec2(0.0f));
    glm::vec2 size{0.0f};
    int count = 0;
    for (GameObject* c : ActiveChildren(gameObject())) {
        const glm::vec2 s = tree.Measure(*c, room);
        size[along] += s[along];
        size[across] = std::max(size[across], s[across]);
        ++count;
    }
    // Lengths add up along the axis and the largest counts across it. In a row, children of 30x10
    // and 50x20 with gap 5 and padding 4 give 93x28.
    if (count > 1) size[along] += gap * static_cast<float>(count - 1);
    return size + 2 * pad;
}

glm::vec2 BoxContainer::Minimum(TreeLayout& tree, glm::vec2 room) const {
    const int along = m_axis, across = 1 - m_axis;
    const float pad = Padding(tree), gap = std::min(Spacing(tree), kLeastSpacing);
    room = glm::max(room - 2 * pad, glm::vec2(0.0f));
    glm::vec2 size{0.0f};
    int count = 0;
    for (GameObject* c : ActiveChildren(gameObject())) {
        // A child's minimum is capped at its wanted size, so the box never asks for more here than
        // its children want.
        const glm::vec2 s = glm::min(tree.Minimum(*c, room), tree.Measure(*c, room));
        size[along] += s[along];
        size[across] = std::max(size[across], s[across]);
        ++count;
    }
    if (count > 1) size[along] += gap * static_cast<float>(count - 1);
    return size + 2 * pad;
}

void BoxContainer::Arrange(TreeLayout& tree, const UiRect& outer) const {
    const int along = m_axis, across = 1 - m_axis;
    const float pad = Padding(tree);
    float gap = Spacing(tree);
    const UiRect rect{outer.x + pad, outer.y + pad, std::max(0.0f, outer.w - 2 * pad), std::max(0.0f, outer.h - 2 * pad)};
    const glm::vec2 room{rect.w, rect.h};
    const std::vector<GameObject*> children = ActiveChildren(gameObject());
    if (children.empty()) return;
    std::vector<glm::vec2> sizes;
    std::vector<float> least;
    float total = gap * static_cast<float>(children.size() - 1);
    int expanders = 0;
    for (GameObject* c : children) {
        const glm::vec2 s = tree.Measure(*c, room);
        sizes.push_back(s);
        // Capped at the wanted size, so the amount a child can give up is never negative.
        least.push_back(std::min(s[along], tree.Minimum(*c, room)[along]));
        total += s[along];
        if (TreeLayout::RuleOf(*c).expand[along] || align == Align::Fill) ++expanders;
    }
    float spare = room[along] - total;
    // Expanding children share the spare room equally: 40 spare between two adds 20 to each. The
    // test must match the one that counted the expanders, or the shares would not add up to the
    // spare room.
    if (spare > 0 && expanders > 0) {
        for (size_t i = 0; i < children.size(); ++i)
            if (TreeLayout::RuleOf(*children[i]).expand[along] || align == Align::Fill)
                sizes[i][along] += spare / static_cast<float>(expanders);
        spare = 0;
    } else if (spare < 0) {
        float give = 0;
        for (size_t i = 0; i < sizes.size(); ++i) give += sizes[i][along] - least[i];
        // Each child gives up the same fraction of what it has above its minimum. Sizes 80 and 60
        // with minimums 40 and 50 can give 50, so a shortage of 25 takes half: 60 and 55.
        const float share = give > 0 ? std::min(1.0f, -spare / give) : 0.0f;
        for (size_t i = 0; i < sizes.size(); ++i) sizes[i][along] -= (sizes[i][along] - least[i]) * share;
        // Still too long: the gaps close up.
        const float left = -spare - give * share;
        if (left > 0 && children.size() > 1)
            gap = std::max(std::min(gap, kLeastSpacing), gap - left / static_cast<float>(children.size() - 1));
        spare = 0;
    }
    // Only room that no child took is left to shift the group; after expanding or shrinking it is
    // zero.
    float at = align == Align::Center ? spare * 0.5f : align == Align::End ? spare : 0.0f;
    for (size_t i = 0; i < children.size(); ++i) {
        const SizeRule rule = TreeLayout::RuleOf(*children[i]);
        glm::vec2 s = sizes[i];
        const bool fill = crossAlign == Align::Fill || rule.expand[across];
        s[across] = fill ? room[across] : std::min(s[across], room[across]);
        const float free = room[across] - s[across];
        // Centre and Fill share the last case; a filled child leaves nothing free, so its offset
        // is zero.
        const float offAcross = crossAlign == Align::Start ? 0.0f
                                : crossAlign == Align::End ? free
                                                           : free * 0.5f;
        UiRect slot{0, 0, s.x, s.y};
        if (along == 0) {
            slot.x = rect.x + at;
            // Across a row, Start is the top.
            slot.y = rect.y + rect.h - offAcross - s.y;
        } else {
            // y grows upwards, so a column starts at the top edge and works down.
            slot.y = rect.y + rect.h - at - s.y;
            slot.x = rect.x + offAcross;
        }
        tree.Place(*children[i], slot);
        at += s[along] + gap;
    }
}

// Spacing and padding are appended as set, so a negative stays negative instead of becoming the
// tree's default.
void BoxContainer::Describe(std::vector<float>& out) const {
    out.insert(out.end(),
               {static_cast<float>(m_axis), spacing, padding, static_cast<float>(align), static_cast<float>(crossAlign)});
}

}  // namespace engine
