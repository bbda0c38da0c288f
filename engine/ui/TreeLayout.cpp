/*
 * Turns a tree of objects into a flat list of placed rects by walking down from LayOut. Place
 * takes the margins off a slot, appends entries for the object, then passes the rect on to a
 * scroll view, a container or the plain children, which come back to Place. Measure and Minimum
 * answer how much room an object wants or needs on the way. The modal, overlay and clip members
 * describe the branch being walked: Make copies them into each entry, and whoever changes them for
 * a subtree restores them afterwards. With y up, a rect's top is y + h, so content that grows
 * downwards has its y lowered.
 */
#include "engine/ui/TreeLayout.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Container.h"
#include "engine/ui/Image.h"
#include "engine/ui/ModalPanel.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/ScreenOverlay.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {

constexpr float kLineHeight = 1.25f;  // line height in font sizes, as the painter sets text
constexpr float kButtonHeight = 64.0f;
constexpr float kButtonPadding = 48.0f;  // a worded button's room round its words, across
constexpr float kIconButton = 76.0f;
constexpr float kPicture = 72.0f;
constexpr glm::vec2 kGauge{280.0f, 28.0f};

// Null for a disabled component as well as a missing one. Button, Text and Image are looked up
// with plain GetComponent instead, so they count even when disabled.
template <typename T>
T* Enabled(const GameObject& g) {
    T* c = g.GetComponent<T>();
    return c != nullptr && c->enabled() ? c : nullptr;
}

bool IsWidget(const GameObject& g) {
    return g.GetComponent<Button>() != nullptr || g.GetComponent<Image>() != nullptr ||
           g.GetComponent<Text>() != nullptr;
}

}  // namespace

// Without a text floor, or for an empty rect, the RectLayout's own answer stands. Otherwise the
// rect may grow, never shrink, until the words fit at the larger of the readable minimum and the
// floor.
UiRect TreeLayout::Resolve(const GameObject& child, const RectLayout& layout, const UiRect& parent) const {
    UiRect r = layout.Resolve(parent, m_portrait);
    if (m_textFloor <= 0 || r.w <= 0 || r.h <= 0) return r;
    const bool portraitPlaced = m_portrait && layout.portraitSet;
    const glm::vec2 pivot = portraitPlaced ? layout.portrait.pivot : layout.pivot;
    const glm::vec2 lo = portraitPlaced ? layout.portrait.anchorMin : layout.anchorMin;
    const glm::vec2 hi = portraitPlaced ? layout.portrait.anchorMax : layout.anchorMax;
    // Grows to at most the parent's width, shared out by the pivot: from 100 to 160 wide, pivot
    // 0.5 moves x left by 30 and pivot 0 keeps the left edge. The inner max keeps the clamp's
    // bounds in order, as std::clamp requires.
    auto widen = [&](float w) {
        w = std::min(w, std::max(r.w, parent.w));
        if (w <= r.w) return;
        r.x -= (w - r.w) * pivot.x;
        r.w = w;
        r.x = std::clamp(r.x, parent.x, std::max(parent.x, parent.x + parent.w - r.w));
    };
    // Height is not capped by the parent. A rect taller than its parent swaps the two bounds,
    // hence the min and max: 140 high in a parent from 0 to 100, y may lie from -40 to 0, so the
    // parent stays covered.
    auto heighten = [&](float h) {
        if (h <= r.h) return;
        r.y -= (h - r.h) * pivot.y;
        r.h = h;
        r.y = std::clamp(r.y, std::min(parent.y, parent.y + parent.h - r.h), std::max(parent.y, parent.y + parent.h - r.h));
    };
    const float size = std::max(m_minFont, m_textFloor);
    auto lines = [&](const Text& t, float width) {
        return static_cast<float>(WrapRuns(SplitColorRuns(t.text, glm::vec4(1)), size, width, m_measure).size()) * size *
               kLineHeight;
    };
    if (child.GetComponent<Button>() != nullptr) {
        const Text* caption = nullptr;
        // The caption is the first active direct child with words and no RectLayout; a child with
        // a RectLayout is placed on its own and does not size the button.
        for (size_t k = 0; k < child.childCount() && caption == nullptr; ++k)
            if (const GameObject* c = child.GetChild(k); c != nullptr && c->activeInHierarchy() && c->GetComponent<RectLayout>() == nullptr)
                if (const Text* t = c->GetComponent<Text>(); t != nullptr && !t->text.empty()) caption = t;
        if (caption == nullptr) return r;
        // Taken from the height before it grows, and used for both the width and the wrapping
        // below.
        const float icon = RuleOf(child).icon == SizeRule::IconPlacement::Leading ? r.h * 1.1f : 0.0f;
        // The huge wrap width asks for the caption unwrapped. If the parent caps the widening, the
        // next line wraps the words in the width really obtained and adds height instead.
        widen(TextWidth(*caption, 100000.0f, size) + 24.0f + icon);
        heighten(lines(*caption, r.w - icon - 16.0f) + 12.0f);
    } else if (const Text* t = child.GetComponent<Text>(); t != nullptr && !t->text.empty()) {
        // The longest word is the widest line when the words wrap at every blank.
        widen(TextWidth(*t, 1.0f, size) + 2.0f);
        if (hi.y - lo.y <= 0.01f) heighten(lines(*t, r.w));  // stretched: the rect it lies in grows instead
    }
    return r;
}

SizeRule TreeLayout::RuleOf(const GameObject& g) {
    const LayoutItem* item = Enabled<LayoutItem>(g);
    return item != nullptr ? item->rule() : SizeRule{};
}

// Resets the branch state but not the lists, so a second call on the same object adds its entries
// after the first's.
void TreeLayout::LayOut(GameObject& root, const UiRect& area, bool modal, bool overlay) {
    m_modal = modal;
    m_overlay = overlay;
    m_clipped = false;
    Place(root, area);
}

float TreeLayout::SizeOf(const Text& t) const {
    return std::max(static_cast<float>(t.fontSize), m_textFloor);
}

// `wrap` decides what is measured: a huge value gives the unwrapped width, 1 gives the longest
// word, and the room's width gives the widest wrapped line.
float TreeLayout::TextWidth(const Text& t, float wrap, float size) const {
    return WidestLine(t.text, size, wrap, m_measure);
}

// The order of the tests matters: an enabled container speaks for the whole object, and a button
// is sized by its words even if it also carries an Image. `room` already has the margins off.
glm::vec2 TreeLayout::ContentSize(GameObject& g, glm::vec2 room) {
    if (const Container* c = Enabled<Container>(g)) return c->Measure(*this, room);
    const SizeRule rule = RuleOf(g);
    if (g.GetComponent<Button>() != nullptr) {
        if (rule.icon == SizeRule::IconPlacement::Only) return {kIconButton, kIconButton};
        const Text* label = g.GetComponentInChildren<Text>();
        const float words = label != nullptr ? TextWidth(*label, room.x, SizeOf(*label)) : 0.0f;
        const float icon = rule.icon == SizeRule::IconPlacement::Leading ? kButtonHeight * 1.1f : 0.0f;
        // Words 120 wide with a leading icon ask for 120 + 48 + 70.4 = 238.4, or the room's width
        // if that is less.
        return {std::min(words + kButtonPadding + icon, room.x), kButtonHeight};
    }
    if (const Text* t = g.GetComponent<Text>()) {
        const float size = SizeOf(*t);
        const auto lines = WrapRuns(SplitColorRuns(t->text, glm::vec4(1)), size, room.x, m_measure);
        // A text without any runs would otherwise claim the height of one line.
        if (lines.size() == 1 && lines[0].empty()) return {0, 0};
        // The cap is needed because a word longer than the line stays whole and can measure wider
        // than the room.
        return {std::min(TextWidth(*t, room.x, size), room.x),
                static_cast<float>(lines.size()) * size * kLineHeight};
    }
    if (const Image* image = g.GetComponent<Image>())
        return image->sprite.empty() ? kGauge : glm::vec2(kPicture);
    // A plain holder asks for what its biggest child asks for.
    glm::vec2 size{0.0f};
    // Children share the holder's rect, so each axis takes the maximum, not the sum: 100 x 40 and
    // 60 x 80 give 100 x 80.
    for (size_t i = 0; i < g.childCount(); ++i)
        if (GameObject* child = g.GetChild(i)) size = glm::max(size, Measure(*child, room));
    return size;
}

// Each axis is settled separately, and a preferred size of 0 or less means unset: preferred 200 x
// 0 with content 150 x 60 gives 200 x 60. Margins are added last, so the minimums apply to the
// object itself.
glm::vec2 TreeLayout::Measure(GameObject& g, glm::vec2 room) {
    if (!g.IsAlive() || !g.activeInHierarchy()) return {0, 0};
    const SizeRule rule = RuleOf(g);
    const glm::vec2 margins{rule.margin.left + rule.margin.right, rule.margin.top + rule.margin.bottom};
    const glm::vec2 inner = glm::max(room - margins, glm::vec2(0.0f));
    glm::vec2 size = rule.preferredSize;
    if (size.x <= 0 || size.y <= 0) {
        const glm::vec2 content = ContentSize(g, inner);
        if (size.x <= 0) size.x = content.x;
        if (size.y <= 0) size.y = content.y;
    }
    size = glm::max(size, rule.minSize);
    if (g.GetComponent<Button>() != nullptr) size = glm::max(size, glm::vec2(m_minTarget));
    return size + margins;
}

// Preferred sizes are ignored here, so an Image or a plain holder without a container comes down
// to its rule's minimum plus margins.
glm::vec2 TreeLayout::Minimum(GameObject& g, glm::vec2 room) {
    if (!g.IsAlive() || !g.activeInHierarchy()) return {0, 0};
    const SizeRule rule = RuleOf(g);
    const glm::vec2 margins{rule.margin.left + rule.margin.right, rule.margin.top + rule.margin.bottom};
    const glm::vec2 inner = glm::max(room - margins, glm::vec2(0.0f));
    glm::vec2 least{0.0f};
    if (const Container* c = Enabled<Container>(g))
        least = c->Minimum(*this, inner);
    else if (g.GetComponent<Button>() != nullptr)
        least = glm::vec2(m_minTarget);
    else if (const Text* t = g.GetComponent<Text>(); t != nullptr && !t->text.empty()) {
        // Text may shrink to the readable minimum but is not enlarged to it; the floor wins over
        // both. With a minimum of 16, size 30 counts as 16 and size 12 as 12, while a floor of 20
        // makes both 20.
        const float size = std::max(std::min(SizeOf(*t), m_minFont), m_textFloor);
        const auto lines = WrapRuns(SplitColorRuns(t->text, glm::vec4(1)), size, inner.x, m_measure);
        least = {std::min(TextWidth(*t, inner.x, size), inner.x), static_cast<float>(lines.size()) * size * kLineHeight};
    }
    return glm::max(least, rule.minSize) + margins;
}

void TreeLayout::Place(GameObject& g, const UiRect& slot) {
    if (!g.IsAlive() || !g.activeInHierarchy()) return;
    m_visited.push_back(&g);
    const SizeRule rule = RuleOf(g);
    // y is the lower edge, so it moves up by the bottom margin.
    UiRect rect{slot.x + rule.margin.left, slot.y + rule.margin.bottom,
                std::max(0.0f, slot.w - rule.margin.left - rule.margin.right),
                std::max(0.0f, slot.h - rule.margin.top - rule.margin.bottom)};
    if (!rule.fill.x || !rule.fill.y) {
        const glm::vec2 margins{rule.margin.left + rule.margin.right, rule.margin.top + rule.margin.bottom};
        // Measure takes the margins off the room itself and adds them to its answer, so it gets
        // the whole slot and they are subtracted again here.
        const glm::vec2 want = Measure(g, {slot.w, slot.h}) - margins;
        const glm::vec2 c = rect.center();
        // An axis that does not fill shrinks to the wanted size about the centre; it never grows
        // past the slot.
        if (!rule.fill.x) rect.w = std::min(rect.w, want.x);
        if (!rule.fill.y) rect.h = std::min(rect.h, want.y);
        rect.x = c.x - rect.w * 0.5f;
        rect.y = c.y - rect.h * 0.5f;
    }
    // The touch minimum holds wherever a button is put: it grows about its centre.
    if (g.GetComponent<Button>() != nullptr) {
        // Runs after the shrinking above, and may reach past the slot: 30 wide with a minimum of
        // 48 sticks out 9 on either side.
        const glm::vec2 c = rect.center();
        rect.w = std::max(rect.w, m_minTarget);
        rect.h = std::max(rect.h, m_minTarget);
        rect.x = c.x - rect.w * 0.5f;
        rect.y = c.y - rect.h * 0.5f;
    }
    // Saved so that the flags reach this object's descendants but not its later siblings.
    const bool wasModal = m_modal, wasOverlay = m_overlay;
    m_overlay = m_overlay || Enabled<ScreenOverlay>(g) != nullptr;
    if (Enabled<ModalPanel>(g) != nullptr) {
        // Set before Make, so the veil itself is marked modal; pushed before the card, so it comes
        // first in the list.
        m_modal = true;
        Placed veil = Make(g, rect);
        veil.scrim = veil.backdrop = true;
        m_placed.push_back(veil);
    }
    if (rule.role == SizeRule::Role::Panel) {
        // A panel's own picture, if it has one, is its card.
        Placed card = Make(g, rect);
        // The panel role wins over the widget test, so a panel with an Image gets one entry, as a
        // backdrop.
        card.backdrop = true;
        m_placed.push_back(card);
    } else if (IsWidget(g)) {
        Placed self = Make(g, rect);
        self.widget = true;
        m_placed.push_back(self);
    }
    const Container* container = Enabled<Container>(g);
    // A scroll view takes precedence and receives the container, if any, to arrange its content.
    if (ScrollRect* scroll = Enabled<ScrollRect>(g))
        PlaceScrolled(g, *scroll, rect, container);
    else if (container != nullptr)
        container->Arrange(*this, rect);
    else
        PlaceChildren(g, rule, rect);
    m_modal = wasModal;
    m_overlay = wasOverlay;
}

// The clip is copied even outside a scroll view; it counts only where `clipped` is set.
TreeLayout::Placed TreeLayout::Make(GameObject& g, const UiRect& rect) const {
    Placed p;
    p.object = &g;
    p.rect = rect;
    p.modal = m_modal;
    p.overlay = m_overlay;
    p.wrap = rect.w;
    p.clipped = m_clipped;
    p.clip = m_clip;
    return p;
}

void TreeLayout::PlaceChildren(GameObject& g, const SizeRule& rule, const UiRect& rect) {
    for (size_t i = 0; i < g.childCount(); ++i) {
        GameObject* child = g.GetChild(i);
        if (child == nullptr || !child->IsAlive() || !child->activeInHierarchy()) continue;
        UiRect at = rect;
        if (const RectLayout* l = Enabled<RectLayout>(*child)) {
            at = Resolve(*child, *l, rect);
        } else if (rule.icon == SizeRule::IconPlacement::Leading && child->GetComponent<Text>() != nullptr) {
            // The words keep to the room right of the leading icon.
            at.x += rect.h * 0.85f;
            // A 240 x 64 button starts its words 54.4 in and leaves them 169.6, which keeps 16
            // free on the right. A child's own RectLayout overrides this.
            at.w = std::max(0.0f, rect.w - rect.h * 1.1f);
        }
        Place(*child, at);
    }
}

void TreeLayout::PlaceScrolled(GameObject& g, ScrollRect& scroll, const UiRect& viewport, const Container* container) {
    constexpr float kUnbounded = 100000.0f;  // room along the axis for the content
    // Made before the clip changes, so the view's own entry carries the enclosing view's clip, not
    // its own.
    Placed view = Make(g, viewport);
    view.scroll = &scroll;
    m_placed.push_back(view);
    const bool wasClipped = m_clipped;
    const UiRect wasClip = m_clip;
    // A nested view shows only where both views overlap: 0 to 100 and 60 to 180 leave 60 to 100.
    // Views that do not meet leave a zero size.
    if (m_clipped) {
        const float x0 = std::max(m_clip.x, viewport.x), y0 = std::max(m_clip.y, viewport.y);
        const float x1 = std::min(m_clip.x + m_clip.w, viewport.x + viewport.w);
        const float y1 = std::min(m_clip.y + m_clip.h, viewport.y + viewport.h);
        m_clip = {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
    } else {
        m_clip = viewport;
    }
    m_clipped = true;
    const bool vertical = scroll.vertical();
    // Entries from this index on are the content, which is moved as a block at the end.
    const size_t first = m_placed.size();
    // What scrolls: a container's whole rect (its padding included), else what its children cover.
    UiRect content;
    bool hasContent = false;
    if (container != nullptr) {
        // The container's content at the least length it can do with, when that is longer than
        // the view; the view scrolls it.
        UiRect at = viewport;
        const glm::vec2 least = container->Minimum(*this, vertical ? glm::vec2(at.w, kUnbounded) : glm::vec2(kUnbounded, at.h));
        // Growth goes downwards with the top fixed: a view from 0 to 400 with content needing 1000
        // gives y = -600 and height 1000.
        if (vertical && least.y > at.h) {
            at.y = at.y + at.h - least.y;
            at.h = least.y;
        } else if (!vertical && least.x > at.w) {
            at.w = least.x;
        }
        container->Arrange(*this, at);
        content = at;
        hasContent = true;
    }
    for (size_t i = 0; container == nullptr && i < g.childCount(); ++i) {
        GameObject* child = g.GetChild(i);
        if (child == nullptr || !child->IsAlive() || !child->activeInHierarchy()) continue;
        const RectLayout* l = Enabled<RectLayout>(*child);
        UiRect at = l != nullptr ? Resolve(*child, *l, viewport) : viewport;
        // The content's whole length along the axis, from the view's start (its top, or its left).
        if (vertical) {
            // At least as long as its rect, longer if its content asks for more; lowering y keeps
            // the top in place.
            const float h = std::max(at.h, Measure(*child, {at.w, kUnbounded}).y);
            at.y = at.y + at.h - h;
            at.h = h;
        } else {
            at.w = std::max(at.w, Measure(*child, {kUnbounded, at.h}).x);
        }
        Place(*child, at);
    }
    bool any = hasContent;
    glm::vec2 lo{content.x, content.y}, hi{content.x + content.w, content.y + content.h};
    // Without a container the extent is the union of the placed rects. Veils and entries with no
    // size are left out, and the first one counted seeds the bounds.
    for (size_t j = first; !hasContent && j < m_placed.size(); ++j) {
        const Placed& p = m_placed[j];
        if (p.scrim || (p.rect.w <= 0 && p.rect.h <= 0)) continue;
        const glm::vec2 a{p.rect.x, p.rect.y}, b{p.rect.x + p.rect.w, p.rect.y + p.rect.h};
        lo = any ? glm::min(lo, a) : a;
        hi = any ? glm::max(hi, b) : b;
        any = true;
    }
    const float length = any ? (vertical ? hi.y - lo.y : hi.x - lo.x) : 0.0f;
    // Content 1000 long in a view of 400 can scroll by 600. The range is set before the offset is
    // read below, and set to 0 when there is no content.
    const float range = std::max(0.0f, length - (vertical ? viewport.h : viewport.w));
    scroll.SetRange(range);
    if (any) {
        // Longer than the view: its start at the view's start, scrolled by the offset; else centred.
        glm::vec2 shift{0.0f};
        // y is up, so a vertical offset is added and moves content up, while a horizontal one is
        // subtracted and moves it left. Content that fits, from 300 to 400 in a view from 0 to
        // 400, shifts by -150 to 150..250.
        if (vertical)
            shift.y = range > 0 ? viewport.y + viewport.h - hi.y + scroll.offset() : viewport.center().y - (lo.y + hi.y) * 0.5f;
        else
            shift.x = range > 0 ? viewport.x - lo.x - scroll.offset() : viewport.center().x - (lo.x + hi.x) * 0.5f;
        for (size_t j = first; j < m_placed.size(); ++j) {
            m_placed[j].rect.x += shift.x;
            m_placed[j].rect.y += shift.y;
            // Inner views' clips move with their content, and stay inside this view.
            UiRect& c = m_placed[j].clip;
            // Entries holding this view's own clip keep it, because the viewport stays still while
            // its content moves.
            if (c != m_clip) {
                const float x0 = std::max(m_clip.x, c.x + shift.x), y0 = std::max(m_clip.y, c.y + shift.y);
                const float x1 = std::min(m_clip.x + m_clip.w, c.x + shift.x + c.w);
                const float y1 = std::min(m_clip.y + m_clip.h, c.y + shift.y + c.h);
                c = {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
            }
        }
    }
    // Later siblings of the view must be placed under the enclosing clip again.
    m_clipped = wasClipped;
    m_clip = wasClip;
}

}  // namespace engine
