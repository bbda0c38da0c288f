#pragma once

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/ui/UiRect.h"

namespace engine {

/// Where a UI object sits on the screen, in the units of the 1280×720 reference canvas (y up, origin at
/// the bottom left), relative to the rect of its nearest ancestor that has one (or the whole canvas).
/// The anchors are fractions of that parent rect; with both anchors equal the object has `sizeDelta`
/// as its size, otherwise it stretches between the anchors and `sizeDelta` is added to that span.
/// `pivot` is the point of the object (fractions of its own size) that `anchoredPosition` places,
/// measured from the anchor point. UI objects without one are laid out automatically (CanvasLayout).
class RectLayout : public Component {
public:
    static constexpr std::string_view kTypeName = "RectLayout";
    std::string_view TypeName() const override { return kTypeName; }
    glm::vec2 anchorMin{0.5f, 0.5f};
    glm::vec2 anchorMax{0.5f, 0.5f};
    glm::vec2 pivot{0.5f, 0.5f};
    glm::vec2 sizeDelta{300.0f, 64.0f};
    glm::vec2 anchoredPosition{0.0f, 0.0f};

    /// Where the object sits on a portrait canvas (taller than wide), when that differs: the same
    /// five values, used instead of the ones above while `portraitSet` is on.
    struct Placement {
        glm::vec2 anchorMin{0.5f, 0.5f};
        glm::vec2 anchorMax{0.5f, 0.5f};
        glm::vec2 pivot{0.5f, 0.5f};
        glm::vec2 sizeDelta{300.0f, 64.0f};
        glm::vec2 anchoredPosition{0.0f, 0.0f};
    };
    bool portraitSet = false;
    Placement portrait;

    /// The object's rect inside `parent` (both y up), on a portrait canvas when `onPortrait`.
    UiRect Resolve(const UiRect& parent, bool onPortrait) const {
        if (!onPortrait || !portraitSet) return Resolve(parent);
        RectLayout p;
        p.anchorMin = portrait.anchorMin;
        p.anchorMax = portrait.anchorMax;
        p.pivot = portrait.pivot;
        p.sizeDelta = portrait.sizeDelta;
        p.anchoredPosition = portrait.anchoredPosition;
        return p.Resolve(parent);
    }

    /// The object's rect inside `parent` (both y up).
    UiRect Resolve(const UiRect& parent) const {
        const glm::vec2 lo{parent.x + parent.w * anchorMin.x, parent.y + parent.h * anchorMin.y};
        const glm::vec2 hi{parent.x + parent.w * anchorMax.x, parent.y + parent.h * anchorMax.y};
        const glm::vec2 size = hi - lo + sizeDelta;
        // The anchor reference point is where the pivot would fall within the anchor span.
        const glm::vec2 ref = lo + (hi - lo) * pivot;
        const glm::vec2 origin = ref + anchoredPosition - size * pivot;
        return {origin.x, origin.y, size.x, size.y};
    }

    /// Pins the object to one anchor point of its parent (0..1 on each axis) with a fixed size, placed
    /// by its pivot at `offset` from that point; the common case of scene data.
    void Pin(glm::vec2 anchor, glm::vec2 size, glm::vec2 offset = {0, 0}, glm::vec2 pivotPoint = {-1, -1}) {
        anchorMin = anchorMax = anchor;
        pivot = pivotPoint.x < 0 ? anchor : pivotPoint;
        sizeDelta = size;
        anchoredPosition = offset;
    }
};

}  // namespace engine
