/*
 * Insets a container's rect by a padding and lays its children one over another in what remains.
 * Measuring takes the padding off the offered room, keeps the largest child size on each axis and
 * adds the padding back. Arranging cuts the same padding from the final rect, so both passes must
 * choose it by the same orientation.
 */
#include "engine/ui/MarginContainer.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/TreeLayout.h"

namespace engine {

glm::vec2 MarginContainer::Measure(TreeLayout& tree, glm::vec2 room) const {
    const UiInsets& p = PaddingFor(tree.portrait());
    const glm::vec2 pad{p.left + p.right, p.top + p.bottom};
    glm::vec2 size{0.0f};
    const GameObject& g = gameObject();
    for (size_t i = 0; i < g.childCount(); ++i)
        if (GameObject* c = g.GetChild(i))
            size = glm::max(size, tree.Measure(*c, glm::max(room - pad, glm::vec2(0.0f))));
    return size + pad;
}

void MarginContainer::Arrange(TreeLayout& tree, const UiRect& rect) const {
    const UiInsets& p = PaddingFor(tree.portrait());
    // With y up, the bottom inset moves the origin and the top one only costs height. Padding 16
    // all round turns a 100 by 50 rect into 68 by 18; padding larger than the rect gives size 0,
    // not a negative one.
    const UiRect inner{rect.x + p.left, rect.y + p.bottom, std::max(0.0f, rect.w - p.left - p.right),
                       std::max(0.0f, rect.h - p.top - p.bottom)};
    const GameObject& g = gameObject();
    for (size_t i = 0; i < g.childCount(); ++i) {
        GameObject* c = g.GetChild(i);
        if (c == nullptr || !c->IsAlive() || !c->activeInHierarchy()) continue;
        const RectLayout* l = c->GetComponent<RectLayout>();
        tree.Place(*c, l != nullptr && l->enabled() ? tree.Resolve(*c, *l, inner) : inner);
    }
}

// Appends nine floats in a fixed order, both paddings included whichever of them is in use.
void MarginContainer::Describe(std::vector<float>& out) const {
    const UiInsets& q = portraitPadding;
    out.insert(out.end(), {padding.left, padding.top, padding.right, padding.bottom,
                           portraitSet ? 1.0f : 0.0f, q.left, q.top, q.right, q.bottom});
}

}  // namespace engine
