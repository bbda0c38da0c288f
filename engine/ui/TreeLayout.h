#pragma once

#include <glm/vec2.hpp>
#include <vector>

#include "engine/ui/LayoutItem.h"
#include "engine/ui/TextRun.h"
#include "engine/ui/UiRect.h"

namespace engine {

class Container;
class GameObject;
class RectLayout;
class ScrollRect;

/// Lays out a subtree whose root carries a Container, by the explicit rules of its containers and
/// their children's LayoutItems, in one pass down (Measure asks each child its size, the container
/// places it with Place). What it places is listed in hierarchy order for the canvas to draw and tap.
/// A child that is not in a container's flow (a button's label, a picture on a card) fills its
/// parent's rect, or sits where its own RectLayout puts it. Buttons are never smaller than the touch
/// minimum. Text is measured at its own size or the text floor, whichever is larger.
/// An object with a ScrollRect is a scroll view: its children are laid out at their full
/// length along its axis from its start, moved by its offset (or centred when they fit), clipped to
/// it, and the view is told its range. Rects are canvas units, y up. Lives for one layout; main thread.
class TreeLayout {
public:
    /// One object as placed.
    struct Placed {
        GameObject* object = nullptr;
        UiRect rect;
        /// The object is a widget (a Button, Image or Text): drawn and, for a button, tapped.
        bool widget = false;
        /// A panel's card behind its children (SizeRule::Role::Panel).
        bool backdrop = false;
        /// A modal panel's veil over the whole window, before its card (a ModalPanel on the object).
        bool scrim = false;
        /// Inside a modal panel: drawn after the rest of the canvas.
        bool modal = false;
        /// Inside an ad's view (a ScreenOverlay): drawn over everything, modal panels included.
        bool overlay = false;
        /// Width its text wraps at.
        float wrap = 0;
        /// A scroll view's viewport: what a drag there scrolls.
        ScrollRect* scroll = nullptr;
        /// Content of a scroll view: shown and tapped only inside `clip`.
        bool clipped = false;
        UiRect clip;
    };

    /// `minTarget` is the smallest side of a button, canvas units; `portrait` picks the portrait
    /// placement of RectLayouts and containers that have one.
    /// `gap` and `padding` are the theme's room between items and inside a card, for containers
    /// that ask for the theme's (BoxContainer::kThemeSpacing).
    /// `minFont` is the smallest readable text, canvas units: what a crowded text may shrink to;
    /// `textFloor` the size no text is measured under (the player's larger text; 0 for none).
    TreeLayout(const MeasureText& measure, bool portrait, float minTarget, float gap = 12.0f, float padding = 24.0f,
               float minFont = 16.0f, float textFloor = 0.0f)
        : m_measure(measure), m_portrait(portrait), m_minTarget(minTarget), m_gap(gap), m_padding(padding),
          m_minFont(minFont), m_textFloor(textFloor) {}

    /// Lays out `root` (and everything under it that is active) in `area`; `modal` and `overlay`
    /// say whether it lies inside a modal panel or an ad's view already.
    void LayOut(GameObject& root, const UiRect& area, bool modal = false, bool overlay = false);

    /// The size `g` asks for inside `room`, margins included (0 when it is inactive): its
    /// preferred size where it has one, else its content's, never under its minimum (nor, for a
    /// button, under the touch minimum).
    glm::vec2 Measure(GameObject& g, glm::vec2 room);
    /// The least room `g` can do with inside `room`, margins included: a button the touch minimum,
    /// text its words at the smallest readable size (the canvas draws them smaller to fit), a
    /// container its content's least, a picture nothing;
    /// never under its rule's minimum.
    glm::vec2 Minimum(GameObject& g, glm::vec2 room);
    /// Places `g` in `slot` (its margins come off the slot), then what is under it.
    void Place(GameObject& g, const UiRect& slot);

    /// Where `child`'s RectLayout puts it in `parent` on this canvas; with the player's larger text,
    /// a label or a button grows about its pivot (inside `parent`) to hold its words.
    UiRect Resolve(const GameObject& child, const RectLayout& layout, const UiRect& parent) const;
    /// The size rule of `g`: its LayoutItem's, or the default one.
    static SizeRule RuleOf(const GameObject& g);

    bool portrait() const { return m_portrait; }
    float minTarget() const { return m_minTarget; }
    float gap() const { return m_gap; }
    float padding() const { return m_padding; }
    const std::vector<Placed>& placed() const { return m_placed; }
    /// Every object the layout read (placed or not): what a later frame compares to tell whether
    /// the layout still holds.
    const std::vector<GameObject*>& visited() const { return m_visited; }

private:
    glm::vec2 ContentSize(GameObject& g, glm::vec2 room);
    void PlaceChildren(GameObject& g, const SizeRule& rule, const UiRect& rect);
    /// Lays out `g`'s content in `viewport` at its whole length along the view's axis, scrolled by
    /// the view's offset and clipped to it: by its container when it has one (a dialog whose column
    /// outgrows the screen scrolls; one that fits does not), else child by child.
    void PlaceScrolled(GameObject& g, ScrollRect& scroll, const UiRect& viewport, const Container* container);
    float SizeOf(const class Text& t) const;
    Placed Make(GameObject& g, const UiRect& rect) const;
    float TextWidth(const class Text& t, float wrap, float size) const;

    const MeasureText& m_measure;
    bool m_portrait;
    float m_minTarget;
    float m_gap;
    float m_padding;
    float m_minFont;
    float m_textFloor;
    bool m_modal = false;
    bool m_overlay = false;
    bool m_clipped = false;
    UiRect m_clip;
    std::vector<Placed> m_placed;
    std::vector<GameObject*> m_visited;
};

}  // namespace engine
