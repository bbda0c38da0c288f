/*
 * Lays children over one another in a single rect. Measuring takes the largest size on each axis,
 * so width and height may come from different children, and arranging gives each child its
 * anchored rect or the whole one. Both passes skip dead and inactive children and treat a disabled
 * RectLayout as none.
 */
#include "engine/ui/StackContainer.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/TreeLayout.h"

namespace engine {

glm::vec2 StackContainer::Measure(TreeLayout& tree, glm::vec2 room) const {
    glm::vec2 size{0.0f};
    const GameObject& g = gameObject();
    for (size_t i = 0; i < g.childCount(); ++i) {
        GameObject* c = g.GetChild(i);
        if (c == nullptr || !c->IsAlive() || !c->activeInHierarchy()) continue;
        const RectLayout* l = c->GetComponent<RectLayout>();
        if (l == nullptr || !l->enabled()) {
            size = glm::max(size, tree.Measure(*c, room));
        } else {
            // A child pinned to one point has its own size; one stretched with the stack asks nothing.
            const UiRect r = l->Resolve({0, 0, 0, 0}, tree.portrait());
            // Against an empty parent the anchors span nothing, so the resolved size is just
            // sizeDelta. A stretched child with a sizeDelta of -32 counts as 0.
            size = glm::max(size, glm::vec2(std::max(0.0f, r.w), std::max(0.0f, r.h)));
        }
    }
    return size;
}

void StackContainer::Arrange(TreeLayout& tree, const UiRect& rect) const {
    const GameObject& g = gameObject();
    for (size_t i = 0; i < g.childCount(); ++i) {
        GameObject* c = g.GetChild(i);
        if (c == nullptr || !c->IsAlive() || !c->activeInHierarchy()) continue;
        const RectLayout* l = c->GetComponent<RectLayout>();
        UiRect at = l != nullptr && l->enabled() ? tree.Resolve(*c, *l, rect) : rect;
        // The size is cut before the position because std::clamp needs its upper bound to be no
        // lower than its lower one. In a stack 360 wide at x 0, a child 400 wide becomes 360 and
        // its x can only be 0.
        if (keepInside) {
            at.w = std::min(at.w, rect.w);
            at.h = std::min(at.h, rect.h);
            at.x = std::clamp(at.x, rect.x, rect.x + rect.w - at.w);
            at.y = std::clamp(at.y, rect.y, rect.y + rect.h - at.h);
        }
        tree.Place(*c, at);
    }
}

}  // namespace engine
