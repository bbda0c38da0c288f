#include "engine/ui/CanvasLayout.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Container.h"
#include "engine/ui/Drawer.h"
#include "engine/ui/FontMetrics.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/Image.h"
#include "engine/ui/ModalPanel.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/ReservedArea.h"
#include "engine/ui/ScreenOverlay.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/TreeLayout.h"
#include "engine/ui/UiRole.h"

namespace engine {

namespace {

// Automatic layout, in canvas units.
constexpr float kMinGap = 6.0f;  // the closest a crowded column packs its items
constexpr float kKeepOutGap = 3.0f;  // the least room between the driving HUD and a control
constexpr float kBarGroupGap = 32.0f;
constexpr float kButtonWidth = 300.0f;
constexpr float kButtonHeight = 64.0f;
constexpr float kTextWrap = 560.0f;
constexpr float kCompactButtonWidth = 160.0f;
constexpr float kCompactButtonHeight = 56.0f;
constexpr float kLineHeight = 1.25f;  // line height in font sizes
constexpr float kIconButton = 76.0f;
constexpr float kCompactIconButton = 60.0f;
constexpr float kShortCanvas = 560.0f;  // a landscape phone's canvas is shorter than this

/// A button that shows an icon and no words, as its size rule says: laid out as a square.
bool IconOnly(const GameObject& g) {
    return g.GetComponent<Button>() != nullptr && TreeLayout::RuleOf(g).icon == SizeRule::IconPlacement::Only;
}

/// A button whose words its icon leads, as its size rule says (the icon at its left end).
bool LeadingIcon(const GameObject& button) {
    return button.GetComponent<Button>() != nullptr &&
           TreeLayout::RuleOf(button).icon == SizeRule::IconPlacement::Leading;
}

bool IsWidget(const GameObject& g) {
    return g.GetComponent<Button>() != nullptr || g.GetComponent<Image>() != nullptr ||
           g.GetComponent<Text>() != nullptr;
}

const GridLayout* GridOf(const GameObject& g) {
    const GridLayout* grid = g.GetComponent<GridLayout>();
    return grid != nullptr && grid->enabled() ? grid : nullptr;
}

const RectLayout* LayoutOf(const GameObject& g) {
    const RectLayout* l = g.GetComponent<RectLayout>();
    return l != nullptr && l->enabled() ? l : nullptr;
}

/// The overlay marker on `g` or its nearest ancestor that has one, or nullptr.
const ScreenOverlay* OverlayOf(const GameObject& g) {
    for (const GameObject* p = &g; p != nullptr; p = p->parent())
        if (const ScreenOverlay* o = p->GetComponent<ScreenOverlay>(); o != nullptr && o->enabled()) return o;
    return nullptr;
}

bool Overlaps(const UiRect& a, const UiRect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

/// Whether the scene data made `g` a panel: a UiRole of Panel, or a ModalPanel.
bool IsPanel(const GameObject& g) {
    if (const ModalPanel* m = g.GetComponent<ModalPanel>(); m != nullptr && m->enabled()) return true;
    const UiRole* r = g.GetComponent<UiRole>();
    return r != nullptr && r->enabled() && r->role == UiRole::Role::Panel;
}

/// The scroll view on `g`: a panel's own scrolls its column (see Builder::ScrollPanel), which
/// `panel` asks for; any other is a view of its own content.
ScrollRect* ScrollOf(GameObject& g, bool panel = false) {
    ScrollRect* scroll = g.GetComponent<ScrollRect>();
    return scroll != nullptr && scroll->enabled() && IsPanel(g) == panel ? scroll : nullptr;
}

bool IsHudControls(const GameObject& g) {
    const UiRole* r = g.GetComponent<UiRole>();
    return r != nullptr && r->enabled() && r->role == UiRole::Role::HudControl;
}

/// The laid-out tree while Update runs; rects in canvas units, y up.
struct Node {
    GameObject* object = nullptr;
    bool widget = false;
    bool backdrop = false;
    bool scrim = false;
    bool modal = false;  // inside a modal panel: drawn after everything else
    bool overlay = false;  // over the game's interface (an ad): on the whole canvas, drawn last
    const GridLayout* grid = nullptr;  // a grid of tiles: its widget children are its cells
    float cell = 0;                    // a grid's tile size, smaller than its own in a crowded column
    float spacing = 0;                 // and the gap between its tiles
    int frame = -1;  // node whose rect this one is placed in (-1: the canvas)
    const RectLayout* layout = nullptr;
    bool placed = false;  // rect set by the automatic layout
    UiRect rect;
    float wrap = kTextWrap;
    ScrollRect* scroll = nullptr;  // a scroll view: its rect is the viewport, its descendants the content
    int scroller = -1;             // the nearest scroll view this node is content of
    bool sideways = false;         // a grid in a sideways scroll view: its tiles fill rows, not columns
    bool keptClear = false;        // a card placed off the driving HUD: it may not widen past its rect
    bool tree = false;  // lays out its own subtree by its containers' rules (TreeLayout), in its rect
};

struct Group {
    GameObject* owner = nullptr;
    int frame = -1;  // a group inside a rect is laid out in that rect; -1: placed on the screen
    std::vector<int> items;
    int backdrop = -1;
    int card = -1;  // a modal panel's own backdrop, over its screen-wide veil
    int viewport = -1;  // a panel that scrolls when its column is taller than its room: the view's node
    bool panel = false;
    bool hud = false;  // a row of controls along the bottom of the screen
};

class Builder {
public:
    /// `spacing` is the theme's: the room round the screen's edge, between items and inside a card.
    Builder(const MeasureText& measure, glm::vec2 canvas, const Theme& spacing)
        : m_measure(measure), m_canvas(canvas), m_margin(spacing.margin), m_gap(spacing.gap),
          m_padding(spacing.cardPadding) {}

    /// `host` is the group a plain object's widgets join instead of forming their own: a panel's
    /// plain containers (a scroll view's content, a text view) are laid out within the panel.
    void Visit(GameObject& g, int frame, bool insideWidget, int host = -1, bool modal = false) {
        if (!g.IsAlive() || !g.activeInHierarchy()) return;
        if (const ReservedArea* area = g.GetComponent<ReservedArea>(); area != nullptr && area->enabled())
            m_reservers.push_back(area);
        const ModalPanel* marker = g.GetComponent<ModalPanel>();
        modal = modal || (marker != nullptr && marker->enabled());
        const RectLayout* layout = LayoutOf(g);
        if (const Container* c = g.GetComponent<Container>(); c != nullptr && c->enabled()) {
            // An explicit subtree: placed by its own rect, or given the room a panel has; what is
            // under it is its containers' to place.
            Node n;
            n.object = &g;
            n.frame = frame;
            n.layout = layout;
            n.modal = modal;
            n.overlay = OverlayOf(g) != nullptr;
            n.tree = true;
            m_nodes.push_back(n);
            return;
        }
        const bool widget = IsWidget(g);
        int self = -1;
        if (widget || layout != nullptr) {
            self = static_cast<int>(m_nodes.size());
            Node n;
            n.object = &g;
            n.widget = widget;
            n.frame = frame;
            n.layout = layout;
            n.modal = modal;
            n.overlay = OverlayOf(g) != nullptr;
            m_nodes.push_back(n);
        }
        if (ScrollRect* scroll = ScrollOf(g)) {
            VisitScrollView(g, *scroll, self, frame, modal);
            return;
        }
        if (widget) {
            for (size_t i = 0; i < g.childCount(); ++i)
                if (GameObject* child = g.GetChild(i)) Visit(*child, self, true, -1, modal);
            return;
        }
        if (const GridLayout* grid = GridOf(g); grid != nullptr && layout == nullptr) {
            // One item of its host's column; its tiles are placed in it once it is placed.
            self = static_cast<int>(m_nodes.size());
            Node n;
            n.object = &g;
            n.frame = frame;
            n.modal = modal;
            n.grid = grid;
            n.cell = grid->cellSize;
            n.spacing = grid->spacing;
            m_nodes.push_back(n);
            for (size_t i = 0; i < g.childCount(); ++i)
                if (GameObject* child = g.GetChild(i)) Visit(*child, self, true, -1, modal);
            return;
        }
        // Widget children of a plain object form a group laid out together, or join the host's.
        int groupIndex = layout == nullptr ? host : -1;
        if (groupIndex < 0) {
            Group group;
            group.owner = &g;
            group.frame = self >= 0 ? self : (insideWidget ? frame : -1);
            groupIndex = static_cast<int>(m_groups.size());
            m_groups.push_back(group);
            if (group.frame < 0) {
                // A backdrop goes before the panel's widgets so it is drawn under them.
                Node b;
                b.object = &g;
                b.backdrop = true;
                b.modal = modal;
                b.overlay = OverlayOf(g) != nullptr;
                if (marker != nullptr && marker->enabled()) {
                    Node veil = b;
                    veil.scrim = true;
                    veil.placed = true;
                    m_nodes.push_back(veil);
                    m_groups.back().card = static_cast<int>(m_nodes.size());
                }
                m_groups.back().backdrop = static_cast<int>(m_nodes.size());
                m_nodes.push_back(b);
            }
            // A panel's column scrolls in a view of its own when it is taller than its room.
            if (ScrollRect* scroll = ScrollOf(g, true); scroll != nullptr && (group.frame < 0 || group.frame == self)) {
                Node view;
                view.object = &g;
                view.modal = modal;
                view.overlay = OverlayOf(g) != nullptr;
                view.placed = true;
                view.scroll = scroll;
                m_groups.back().viewport = static_cast<int>(m_nodes.size());
                m_nodes.push_back(view);
            }
        }
        // A group with widgets of its own hosts its plain descendants; a bare container does not
        // (the canvas's panels stay apart).
        bool hasWidgets = false;
        for (size_t i = 0; i < g.childCount(); ++i)
            if (GameObject* child = g.GetChild(i);
                child != nullptr && child->activeInHierarchy() && IsWidget(*child))
                hasWidgets = true;
        const int childHost = hasWidgets || groupIndex == host ? groupIndex : -1;
        for (size_t i = 0; i < g.childCount(); ++i) {
            GameObject* child = g.GetChild(i);
            if (child == nullptr || !child->IsAlive() || !child->activeInHierarchy()) continue;
            const bool childIsItem =
                (IsWidget(*child) || GridOf(*child) != nullptr || ScrollOf(*child) != nullptr) && LayoutOf(*child) == nullptr;
            const int first = static_cast<int>(m_nodes.size());
            Visit(*child, self >= 0 ? self : frame, insideWidget, childHost, modal);
            if (childIsItem && first < static_cast<int>(m_nodes.size()))
                m_groups[static_cast<size_t>(groupIndex)].items.push_back(first);
        }
        // A panel's column is the content of its own scroll view (inner views keep their content);
        // what its own rect places on the screen stays put.
        if (const int view = m_groups[static_cast<size_t>(groupIndex)].viewport; view >= 0 && groupIndex != host) {
            std::vector<bool> own(m_nodes.size(), false);
            for (size_t j = static_cast<size_t>(view) + 1; j < m_nodes.size(); ++j) {
                Node& n = m_nodes[j];
                own[j] = (n.layout != nullptr && (n.frame < 0 || n.frame == self)) ||
                         (n.frame >= 0 && own[static_cast<size_t>(n.frame)]);
                if (n.scroller < 0 && !own[j]) n.scroller = view;
            }
        }
    }

    /// A scroll view: one node (the viewport, an item of its host's column unless a RectLayout places
    /// it) whose children are the content, laid out in a column of their own inside the viewport.
    void VisitScrollView(GameObject& g, ScrollRect& scroll, int self, int frame, bool modal) {
        if (self < 0) {
            self = static_cast<int>(m_nodes.size());
            Node n;
            n.object = &g;
            n.frame = frame;
            n.modal = modal;
            m_nodes.push_back(n);
        }
        m_nodes[static_cast<size_t>(self)].scroll = &scroll;
        Group group;
        group.owner = &g;
        group.frame = self;
        const int groupIndex = static_cast<int>(m_groups.size());
        m_groups.push_back(group);
        const size_t first = m_nodes.size();
        for (size_t i = 0; i < g.childCount(); ++i) {
            GameObject* child = g.GetChild(i);
            if (child == nullptr || !child->IsAlive() || !child->activeInHierarchy()) continue;
            const bool childIsItem =
                (IsWidget(*child) || GridOf(*child) != nullptr || ScrollOf(*child) != nullptr) && LayoutOf(*child) == nullptr;
            const int at = static_cast<int>(m_nodes.size());
            Visit(*child, self, true, groupIndex, modal);
            if (childIsItem && at < static_cast<int>(m_nodes.size()))
                m_groups[static_cast<size_t>(groupIndex)].items.push_back(at);
        }
        // Inner scroll views have claimed their own content already.
        for (size_t j = first; j < m_nodes.size(); ++j) {
            Node& n = m_nodes[j];
            if (n.scroller >= 0) continue;
            n.scroller = self;
            n.sideways = n.grid != nullptr && !scroll.vertical() && n.frame == self;
        }
    }

    /// The rows a sideways grid fills: its portrait rows on a portrait canvas, as many of them as fit
    /// in under half the canvas's height (a phone at a high density has room for fewer), else its rows.
    int GridRows(const Node& n) const {
        const GridLayout& grid = *n.grid;
        if (m_canvas.y <= m_canvas.x || grid.portraitRows <= grid.rows) return grid.rows;
        const int fit = static_cast<int>((0.45f * m_canvas.y + n.spacing) / (n.cell + n.spacing));
        return std::clamp(fit, grid.rows, grid.portraitRows);
    }

    /// Size a widget asks for in the automatic layout.
    glm::vec2 Intrinsic(Node& n, float wrap) {
        GameObject& g = *n.object;
        if (n.scroll != nullptr) return ScrollViewSize(n, wrap);
        if (n.grid != nullptr) {
            int cells = 0;
            for (size_t i = 0; i < g.childCount(); ++i)
                if (const GameObject* c = g.GetChild(i); c != nullptr && c->activeInHierarchy() && IsWidget(*c)) ++cells;
            const float cell = n.cell, gap = n.spacing;
            if (n.sideways) {
                const int rows = std::max(1, std::min(cells, GridRows(n)));
                const int cols = (cells + rows - 1) / rows;
                return {std::max(0, cols) * cell + std::max(0, cols - 1) * gap, rows * cell + (rows - 1) * gap};
            }
            const int widest = std::max(1, std::min(cells, static_cast<int>((m_gridWidth + gap) / (cell + gap))));
            // Rows of even length: sixteen tiles on a wide screen are two rows of eight, not 12 and 4.
            const int rows = (cells + widest - 1) / widest;
            const int cols = std::max(1, (cells + std::max(1, rows) - 1) / std::max(1, rows));
            return {cols * cell + (cols - 1) * gap, std::max(0, rows) * cell + std::max(0, rows - 1) * gap};
        }
        if (IconOnly(g)) return {kIconButton, kIconButton};
        if (g.GetComponent<Button>() != nullptr) {
            float label = 0;
            if (const Text* t = g.GetComponentInChildren<Text>()) label = TextWidth(*t, wrap);
            // As wide as the column allows, never wider.
            return {std::min(std::max(kButtonWidth, label + 48.0f), wrap), kButtonHeight};
        }
        if (const Text* t = g.GetComponent<Text>()) {
            n.wrap = wrap;
            const float size = SizeOf(*t);
            const auto lines = WrapRuns(SplitColorRuns(t->text, glm::vec4(1)), size, wrap, m_measure);
            if (lines.size() == 1 && lines[0].empty()) return {0, 0};
            // Room for an icon that follows the words (a coin after a balance).
            const float icon = g.GetComponentInChildren<Image>() != nullptr ? 2.0f * size : 0.0f;
            return {std::min(TextWidth(*t, wrap) + icon, wrap),
                    static_cast<float>(lines.size()) * size * kLineHeight};
        }
        const Image* image = g.GetComponent<Image>();
        if (image != nullptr && image->sprite.empty()) return {280.0f, 28.0f};
        return {72.0f, 72.0f};
    }

    /// Whether the text's words, wrapped at `w`, fit `w` by `h` at `size`.
    bool Fits(const Text& t, float w, float h, float size) const {
        if (w <= 0) return false;
        const auto lines = WrapRuns(SplitColorRuns(t.text, glm::vec4(1)), size, w, m_measure);
        if (static_cast<float>(lines.size()) * size * kLineHeight > h) return false;
        for (const auto& line : lines) {
            float width = 0;
            for (const auto& run : line) width += m_measure(run.text, size);
            if (width > w) return false;
        }
        return true;
    }

    /// The smallest text a crowded label shrinks to, and the size no label is drawn under (the
    /// player's larger text; 0 for none), canvas units.
    void SetMinFont(float size, float textFloor) {
        m_textFloor = textFloor;
        m_minFont = std::max(size, textFloor);
    }
    /// The size a label is measured at before any shrinking: its own, or the floor when larger.
    float SizeOf(const Text& t) const { return std::max(static_cast<float>(t.fontSize), m_textFloor); }

    /// A scroll view placed by the automatic layout: as big as its content, but no longer along its
    /// axis than the room the column has (sideways: the column's width; down: the viewport shrinks
    /// in Column when the column runs out of height).
    glm::vec2 ScrollViewSize(const Node& n, float wrap) {
        glm::vec2 content{0.0f};
        for (const Group& group : m_groups) {
            if (group.frame < 0 || &m_nodes[static_cast<size_t>(group.frame)] != &n) continue;
            for (int i : group.items) {
                const glm::vec2 sz = Intrinsic(m_nodes[static_cast<size_t>(i)], wrap);
                content.x = std::max(content.x, sz.x);
                content.y += sz.y + (content.y > 0 ? m_gap : 0.0f);
            }
        }
        if (!n.scroll->vertical()) content.x = std::min(content.x, m_gridWidth);
        return content;
    }

    /// The widest line of `t` wrapped at `wrap`, at its own size (or the floor's), or at `at` when given.
    float TextWidth(const Text& t, float wrap, float at = 0.0f) const {
        return WidestLine(t.text, at > 0 ? at : SizeOf(t), wrap, m_measure);
    }

    void Place() {
        ReserveEdges();
        // What each group of widgets is, the scene data says (UiRole); without a role, a small group
        // of the top bar.
        for (Group& group : m_groups) {
            group.panel = IsPanel(*group.owner);
            group.hud = !group.panel && IsHudControls(*group.owner);
        }
        PlaceBars();
        if (!PlaceHud() && !m_yielding.empty()) {
            // The rows found no room beside the read-outs: those give way this frame.
            m_keepOut.resize(m_keepOut.size() - m_yielding.size());
            m_yielding.clear();
            m_yielded = true;
            m_rows.clear();
            m_rowNodes.clear();
            PlaceHud();
        }
        PlacePanels();
        // Groups inside a rect: a centred column in that rect, after the rect itself is known.
        ResolveAll();
        CutRowsUnderCards();
        ApplyScroll();
    }

    std::vector<Node>& nodes() { return m_nodes; }
    const UiRect& area() const { return m_area; }
    const std::vector<UiRect>& keptOut() const { return m_keepOut; }
    bool yielded() const { return m_yielded; }
    const std::vector<const ReservedArea*>& reservers() const { return m_reservers; }

private:
    std::vector<glm::vec2> Sizes(Group& group, float wrap) {
        std::vector<glm::vec2> sizes;
        for (int i : group.items) sizes.push_back(Intrinsic(m_nodes[static_cast<size_t>(i)], wrap));
        return sizes;
    }

    /// The strips that ad views along the screen's edges cover come off the area the game's own
    /// interface is laid out in.
    void ReserveEdges() {
        const UiRect canvas{0, 0, m_canvas.x, m_canvas.y};
        float top = 0, bottom = 0, left = 0, right = 0;
        for (const Node& n : m_nodes) {
            if (n.frame >= 0 || n.layout == nullptr) continue;
            const ScreenOverlay* overlay = n.object->GetComponent<ScreenOverlay>();
            if (overlay == nullptr || !overlay->enabled() || !overlay->reservesEdge) continue;
            const UiRect r = n.layout->Resolve(canvas, m_canvas.y > m_canvas.x);
            if (r.w <= 0 || r.h <= 0) continue;
            // A strip touches its edge; a banner in the middle of the screen reserves nothing. A view
            // in a corner (a medium rectangle) takes the strip along the edge it costs less of: the
            // bottom of a portrait screen, the side of a landscape one.
            const bool atTop = r.y + r.h >= canvas.h - 0.5f, atBottom = r.y <= 0.5f;
            const bool atLeft = r.x <= 0.5f, atRight = r.x + r.w >= canvas.w - 0.5f;
            const bool side = (atLeft || atRight) && r.w / canvas.w < r.h / canvas.h;
            if (side && atLeft) left = std::max(left, r.x + r.w);
            else if (side) right = std::max(right, canvas.w - r.x);
            else if (atTop) top = std::max(top, canvas.h - r.y);
            else if (atBottom) bottom = std::max(bottom, r.y + r.h);
        }
        // The game keeps at least half of the screen each way, whatever the ads ask for.
        top = std::min(top, canvas.h * 0.5f);
        bottom = std::min(bottom, canvas.h * 0.5f - top);
        left = std::min(left, canvas.w * 0.5f);
        right = std::min(right, canvas.w * 0.5f - left);
        m_area = {left, bottom, canvas.w - left - right, canvas.h - top - bottom};
        // What others draw over the canvas (a driving HUD) is kept clear in the same way, area by area.
        m_keepOut.clear();
        m_yielding.clear();
        for (const ReservedArea* area : m_reservers) area->Reserve(m_canvas, m_keepOut, m_yielding);
        auto empty = [](const UiRect& r) { return r.w <= 0 || r.h <= 0; };
        std::erase_if(m_keepOut, empty);
        std::erase_if(m_yielding, empty);
        m_keepOut.insert(m_keepOut.end(), m_yielding.begin(), m_yielding.end());
    }

    /// The first kept-out area `r` overlaps (with a gap round it), or nullptr.
    const UiRect* KeptOut(const UiRect& r) const {
        for (const UiRect& k : m_keepOut)
            if (Overlaps(r, {k.x - kKeepOutGap, k.y - kKeepOutGap, k.w + 2 * kKeepOutGap, k.h + 2 * kKeepOutGap})) return &k;
        return nullptr;
    }

    void PlaceBars() {
        const float x0 = m_area.x + m_margin, x1 = m_area.x + m_area.w - m_margin;
        float x = x0;
        float top = m_area.y + m_area.h - m_margin;
        float rowHeight = 0;
        const float room = x1 - x0;
        for (Group& group : m_groups) {
            if (group.frame >= 0 || group.panel || group.hud || group.items.empty()) continue;
            auto sizes = Sizes(group, kTextWrap);
            float width = 0;
            for (const auto& s : sizes) width += s.x + (width > 0 ? m_gap : 0);
            if (width > room) {
                // A narrow screen: the bar's worded buttons take the compact size of a control row
                // (their words and a finger's margin), and the group wraps onto further rows.
                width = 0;
                for (size_t k = 0; k < sizes.size(); ++k) {
                    const GameObject& g = *m_nodes[static_cast<size_t>(group.items[k])].object;
                    if (g.GetComponent<Button>() != nullptr && !IconOnly(g)) {
                        const Text* label = g.GetComponentInChildren<Text>();
                        const float text = label != nullptr ? TextWidth(*label, kTextWrap) + 32.0f : 0.0f;
                        sizes[k] = {std::min(std::max(CanvasLayout::kMinTarget, text), room), kCompactButtonHeight};
                    }
                    width += sizes[k].x + (width > 0 ? m_gap : 0);
                }
                // Still too wide: the widest worded button takes what the row has left, when its
                // words fit there at the smallest readable size; the others keep their row.
                size_t widest = sizes.size();
                for (size_t k = 0; k < sizes.size(); ++k) {
                    const GameObject& g = *m_nodes[static_cast<size_t>(group.items[k])].object;
                    if (g.GetComponent<Button>() != nullptr && !IconOnly(g) && (widest == sizes.size() || sizes[k].x > sizes[widest].x))
                        widest = k;
                }
                if (width > room && widest < sizes.size()) {
                    const float left = room - (width - sizes[widest].x);
                    const Text* label = m_nodes[static_cast<size_t>(group.items[widest])].object->GetComponentInChildren<Text>();
                    if (left >= CanvasLayout::kMinTarget && (label == nullptr || Fits(*label, left - 16.0f, sizes[widest].y, m_minFont))) {
                        width -= sizes[widest].x - left;
                        sizes[widest].x = left;
                    }
                }
            }
            if (x > x0 && x + width > x1) {
                x = x0;
                top -= rowHeight + m_gap;
                rowHeight = 0;
            }
            for (size_t k = 0; k < sizes.size(); ++k) {
                if (x > x0 && x + sizes[k].x > x1) {
                    x = x0;
                    top -= rowHeight + m_gap;
                    rowHeight = 0;
                }
                Node& n = m_nodes[static_cast<size_t>(group.items[k])];
                n.rect = {x, top - sizes[k].y, sizes[k].x, sizes[k].y};
                n.placed = true;
                x += sizes[k].x + m_gap;
                rowHeight = std::max(rowHeight, sizes[k].y);
            }
            x += kBarGroupGap - m_gap;
        }
        m_barBottom = rowHeight > 0 ? top - rowHeight : m_area.y + m_area.h - m_margin;
        // The room the top row leaves on its right, when the bar took one row or none.
        m_barRowEnd = top >= m_area.y + m_area.h - m_margin - 0.5f ? (rowHeight > 0 ? x - kBarGroupGap + m_gap : x0 - kBarGroupGap)
                                                                 : x1;
    }

    /// The driving controls along the top edge, over the sky: one row from the top right, in the top
    /// bar's own row when it fits beside the bar (else just under it, wrapping downwards). On an upright
    /// screen the icon buttons go down the right edge instead, then down the left one under the
    /// bar, so the road ahead and the truck in the middle stay in sight. False when a control found no
    /// place clear of the kept-out areas.
    ///
    /// A drawer among the controls (engine::Drawer) folds its controls behind its button upright, and
    /// wherever they laid out one by one would not keep clear of the kept-out areas: then only the
    /// button is placed, at the row's outer end (heading the column when the row is full), and while
    /// the drawer is open its controls go down the two side edges under the rows, never the middle;
    /// read-outs in their way make way while it is open. Where it does not fold, the controls are
    /// placed on their own and the button is not.
    bool PlaceHud() {
        const bool upright = m_canvas.y > m_canvas.x;
        bool drawers = false;
        for (const Group& group : m_groups)
            if (group.frame < 0 && group.hud)
                for (int i : group.items) drawers = drawers || DrawerOf(i) != nullptr;
        if (!drawers) return PlaceHud(false);
        if (!upright && PlaceHud(false)) return true;
        m_rows.clear();
        m_rowNodes.clear();
        return PlaceHud(true);
    }

    const Drawer* DrawerOf(int node) const {
        const Drawer* d = m_nodes[static_cast<size_t>(node)].object->GetComponent<Drawer>();
        return d != nullptr && d->enabled() ? d : nullptr;
    }

    /// The drawer whose folded controls `node` is one of, or nullptr.
    const Drawer* FoldedInto(int node, const Group& group) const {
        for (int i : group.items)
            if (const Drawer* d = DrawerOf(i); d != nullptr && d->Holds(*m_nodes[static_cast<size_t>(node)].object))
                return d;
        return nullptr;
    }

    bool PlaceHud(bool folded) {
        using Item = HudItem;
        std::vector<Item> items;
        const bool upright = m_canvas.y > m_canvas.x;
        const bool tight = upright || m_canvas.y < kShortCanvas;
        const float rowRoom = m_area.w - 2 * m_margin;
        std::vector<Item> drawerButtons, drawerContents;
        for (Group& group : m_groups) {
            if (group.frame >= 0 || !group.hud) continue;
            auto sizes = Sizes(group, kTextWrap);
            for (size_t k = 0; k < sizes.size(); ++k) {
                glm::vec2 size = sizes[k];
                const int index = group.items[k];
                Node& node = m_nodes[static_cast<size_t>(index)];
                const GameObject& g = *node.object;
                const Drawer* drawer = DrawerOf(index);
                const Drawer* holder = FoldedInto(index, group);
                // What is not shown this time is neither drawn nor tapped.
                if ((drawer != nullptr && !folded) || (holder != nullptr && folded && !holder->open())) {
                    node.rect = {};
                    node.placed = false;
                    continue;
                }
                const bool icon = IconOnly(g);
                if (icon) {
                    // Beside a driving HUD on an upright or short screen a finger's size is enough.
                    const float side = !m_keepOut.empty() && tight ? kCompactIconButton : kIconButton;
                    size = {side, side};
                } else if (g.GetComponent<Button>() != nullptr) {
                    const Text* label = g.GetComponentInChildren<Text>();
                    // Beside the HUD on a tight screen, as wide as its word and no wider.
                    const float pad = tight ? 24.0f : 32.0f;
                    const float text = label != nullptr && !label->text.empty() ? TextWidth(*label, kTextWrap) + pad : 0;
                    size = {std::max(tight ? CanvasLayout::kMinTarget : kCompactButtonWidth, text), kCompactButtonHeight};
                } else if (tight && !m_keepOut.empty() && sizes[k].x == sizes[k].y) {
                    // A picture beside the gauge (the pump) keeps to the row's height.
                    size = {kCompactButtonHeight, kCompactButtonHeight};
                }
                size.x = std::min(size.x, rowRoom);  // a gauge shortens to the row it is in
                // Folded, the drawer's button takes the strip's outer end, in its row; its open
                // controls go down the edges under the rows.
                if (drawer != nullptr) drawerButtons.push_back({index, size, true, true});
                else if (holder != nullptr && folded) drawerContents.push_back({index, size, true});
                else items.push_back({index, size, icon});
            }
        }
        items.insert(items.begin(), drawerButtons.begin(), drawerButtons.end());
        items.insert(items.end(), drawerContents.begin(), drawerContents.end());
        if (items.empty()) return true;
        // A worded button of the strip (the refill at a station) has the row's right end, where it
        // is seen first. Where the row cannot hold it beside the rest, even with the gauge at its
        // shortest, it takes the same end of a row of its own just under the strip, over the pedals.
        std::stable_partition(items.begin(), items.end(), [&](const Item& it) { return Worded(it); });
        std::vector<Item> tried = items;
        if (ShortenGauge(tried, upright, false)) return PlaceHudItems(tried, upright, false);
        // A row too full with the drawer's button in it (the refill button is up) sends the button
        // to head the column under the rows instead.
        if (!items.empty() && items.front().inRow) {
            tried = items;
            tried.front().inRow = false;
            if (ShortenGauge(tried, upright, false)) return PlaceHudItems(tried, upright, false);
        }
        ShortenGauge(items, upright, true);
        std::stable_partition(items.begin(), items.end(), [&](const Item& it) { return !Worded(it); });
        return PlaceHudItems(items, upright, true);
    }

    struct HudItem {
        int node;
        glm::vec2 size;
        bool icon;
        bool inRow = false;  // an icon button kept in the row upright (a drawer's button)
    };

    bool Worded(const HudItem& it) const {
        return !it.icon && m_nodes[static_cast<size_t>(it.node)].object->GetComponent<Button>() != nullptr;
    }

    /// Shortens the strip's gauge so that its first row (the worded buttons left out when they have
    /// a row of their own) fits the room it has; false when it does not fit even so.
    bool ShortenGauge(std::vector<HudItem>& items, bool upright, bool wordsApart) {
        using Item = HudItem;
        const float rowRoom = m_area.w - 2 * m_margin;
        auto inRow = [&](const Item& it) { return !(upright && it.icon && !it.inRow) && !(wordsApart && Worded(it)); };
        float width = 0;
        Item* gauge = nullptr;
        for (Item& it : items) {
            if (!inRow(it)) continue;
            width += it.size.x + (width > 0 ? m_gap : 0);
            const Image* image = m_nodes[static_cast<size_t>(it.node)].object->GetComponent<Image>();
            if (image != nullptr && image->sprite.empty() && !it.icon) gauge = &it;
        }
        // A row that would wrap gets its gauge shortened first (down to a readable bar).
        if (gauge != nullptr && width > rowRoom) {
            const float shorter = std::max(120.0f, gauge->size.x - (width - rowRoom));
            width -= gauge->size.x - shorter;
            gauge->size.x = shorter;
        }
        // Beside the top bar, a kept-clear read-out that reaches up into the row's band (a turn
        // card under the pause button) ends the room on the left: rather than send the last
        // buttons to a second row, the gauge gives up length, down to a short readable bar.
        const float right = m_area.x + m_area.w - m_margin;
        const float barTop = m_area.y + m_area.h - m_margin;
        float height = 0;
        for (const Item& it : items)
            if (inRow(it)) height = std::max(height, it.size.y);
        const UiRect band{m_area.x, barTop - height, m_area.w, height};
        float left = m_barRowEnd + kBarGroupGap;
        for (const UiRect& k : m_keepOut)
            if (Overlaps(band, {k.x - kKeepOutGap, k.y - kKeepOutGap, k.w + 2 * kKeepOutGap, k.h + 2 * kKeepOutGap}) &&
                k.x + k.w < right)
                left = std::max(left, k.x + k.w + kKeepOutGap + m_gap);
        constexpr float kShortestGauge = 96.0f;
        const float excess = upright ? width - rowRoom : width - (right - left);
        if (gauge != nullptr && excess > 0 && gauge->size.x - excess >= kShortestGauge && height > 0) {
            gauge->size.x -= excess;
            width -= excess;
        }
        return upright ? width <= rowRoom + 0.5f : width <= right - left + 0.5f;
    }

    bool PlaceHudItems(std::vector<HudItem>& items, bool upright, bool wordsApart) {
        using Item = HudItem;
        auto inColumns = [&](const Item& it) { return upright && it.icon && !it.inRow; };
        // A drawer's controls keep to the two edges: the middle column stands over the road.
        bool edgesOnly = false;
        for (const Item& it : items) edgesOnly = edgesOnly || DrawerOf(it.node) != nullptr;
        const float right = m_area.x + m_area.w - m_margin;
        const float barTop = m_area.y + m_area.h - m_margin;
        float rowWidth = 0, firstRowHeight = 0;
        for (const Item& it : items)
            if (!inColumns(it) && !(wordsApart && Worded(it))) {
                rowWidth += it.size.x + (rowWidth > 0 ? m_gap : 0);
                firstRowHeight = std::max(firstRowHeight, it.size.y);
            }
        const bool besideBar = rowWidth > 0 && right - rowWidth >= m_barRowEnd + kBarGroupGap;
        bool allClear = true;
        float x = right;
        float top = besideBar ? barTop : m_barBottom - m_gap;
        float rowHeight = 0;
        auto place = [&](const Item& it, const UiRect& r) {
            Node& n = m_nodes[static_cast<size_t>(it.node)];
            n.rect = r;
            n.placed = true;
            m_rows.push_back(r);
            m_rowNodes.push_back(it.node);
        };
        bool apart = false;
        for (const Item& it : items) {
            if (inColumns(it)) continue;
            const glm::vec2 size = it.size;
            auto wrap = [&] {
                x = right;
                top = std::min(top - rowHeight, m_barBottom) - m_gap;
                rowHeight = 0;
            };
            // (A row cut to fit exactly stays one row, whatever the rounding.)
            if (x < right && x - size.x < m_area.x + m_margin - 0.5f) wrap();
            if (wordsApart && !apart && Worded(it)) {
                apart = true;
                if (x < right) wrap();
            }
            // A control keeps off the driving HUD: it goes on to the left of what is in its way,
            // or to the next row, while the rows have room (else it stays where it came).
            const float firstX = x, firstTop = top, firstRow = rowHeight;
            const Node& n = m_nodes[static_cast<size_t>(it.node)];
            // An ad's view or a modal panel lies over the HUD anyway.
            bool clear = n.overlay || n.modal;
            // Beside a drawer, a worded button in a row of its own keeps to the edge rather than
            // move in over the road: where a read-out is in its way, that makes way instead.
            if (!clear && edgesOnly && apart && Worded(it)) clear = KeptOut({x - size.x, top - size.y, size.x, size.y}) == nullptr;
            for (int tries = 0; !clear && !(edgesOnly && apart && Worded(it)) && tries < 16 && top - size.y >= m_area.y; ++tries) {
                const UiRect* in = KeptOut({x - size.x, top - size.y, size.x, size.y});
                if (in == nullptr) {
                    clear = true;
                    break;
                }
                x = std::min(x - m_gap, in->x - m_gap);
                if (x - size.x < m_area.x + m_margin) wrap();
                rowHeight = std::max(rowHeight, size.y);
            }
            if (!clear) {
                allClear = false;
                x = firstX;
                top = firstTop;
                rowHeight = firstRow;
            }
            place(it, {x - size.x, top - size.y, size.x, size.y});
            x -= size.x + m_gap;
            rowHeight = std::max(rowHeight, size.y);
        }
        // Upright: the icon buttons in columns, down the right edge under the rows, then down the
        // left edge under the top bar.
        const float rowsBottom = rowHeight > 0 ? std::min(top - rowHeight, besideBar ? m_barBottom : top - rowHeight)
                                               : (besideBar ? m_barBottom : m_barBottom);
        struct Column {
            float x;  // the column's left edge
            float top;
        };
        std::vector<Column> columns;
        bool columnsSet = false;
        size_t column = 0;
        float y = 0;
        for (const Item& it : items) {
            if (!inColumns(it)) continue;
            const glm::vec2 size = it.size;
            if (!columnsSet) {
                columnsSet = true;
                columns = {{right - size.x, rowsBottom - m_gap},
                           {m_area.x + m_margin, std::min(rowsBottom, m_barBottom) - m_gap},
                           {right - 2 * size.x - m_gap, rowsBottom - m_gap}};
                if (edgesOnly) columns.pop_back();
                y = columns[0].top;
            }
            const Node& n = m_nodes[static_cast<size_t>(it.node)];
            bool clear = n.overlay || n.modal;
            while (!clear && column < columns.size()) {
                const UiRect r{columns[column].x, y - size.y, size.x, size.y};
                if (r.y >= m_area.y && KeptOut(r) == nullptr) {
                    clear = true;
                    break;
                }
                if (++column < columns.size()) y = columns[column].top;
            }
            if (!clear) {
                allClear = false;
                column = 0;
                y = columns[0].top;
            }
            place(it, {columns[std::min(column, columns.size() - 1)].x, y - size.y, size.x, size.y});
            y -= size.y + m_gap;
        }
        m_hudTop = 0.0f;
        return allClear;
    }

    void PlacePanels() {
        std::vector<Group*> panels;
        for (Group& group : m_groups) {
            if (group.viewport >= 0 && (!group.panel || group.items.empty())) StopScrolling(group);
            if (group.frame < 0 && group.panel && !group.items.empty()) panels.push_back(&group);
            // A modal layer whose cards are placed by their own rects still veils the screen.
            if (group.frame < 0 && group.card >= 0 && group.items.empty())
                m_nodes[static_cast<size_t>(group.card) - 1].rect = {0, 0, m_canvas.x, m_canvas.y};
        }
        if (panels.empty()) return;
        // A modal panel is drawn over everything on its veil: it has the whole canvas to itself.
        // The other panels share the room under the top bar, side by side.
        size_t shared = 0;
        for (const Group* g : panels) shared += g->card < 0 ? 1 : 0;
        const float slotWidth = m_area.w / static_cast<float>(std::max<size_t>(shared, 1));
        const float floor = std::max(m_area.y + m_margin, m_hudTop + m_gap);
        const UiRect area{m_area.x, floor, m_area.w, m_barBottom - m_gap - floor};
        size_t sharedIndex = 0;
        for (size_t p = 0; p < panels.size(); ++p) {
            const bool modal = panels[p]->card >= 0;
            const UiRect slot = modal ? m_area
                                      : UiRect{area.x + slotWidth * static_cast<float>(sharedIndex++), area.y, slotWidth, area.h};
            // A modal card may reach the safe area's edges: on a narrow phone every unit counts.
            // So may a panel on a screen narrower than two buttons side by side.
            const bool narrow = slot.w < 2 * kButtonWidth;
            const float wrap = std::min(kTextWrap, slot.w - 2 * ((modal || narrow ? 0.0f : m_margin) + m_padding));
            UiRect slotArea = slot;
            UiRect block = Column(*panels[p], slotArea, wrap, m_padding);
            if (panels[p]->viewport >= 0) ScrollPanel(*panels[p], slotArea, block, m_padding);
            if (panels[p]->backdrop >= 0) {
                Node& b = m_nodes[static_cast<size_t>(panels[p]->backdrop)];
                b.rect = {block.x - m_padding, block.y - m_padding, block.w + 2 * m_padding,
                          block.h + 2 * m_padding};
                b.placed = true;
            }
            if (panels[p]->card >= 0) {
                // The veil goes before the panel's backdrop; it is sized to the window when emitted.
                m_nodes[static_cast<size_t>(panels[p]->card) - 1].rect = {0, 0, m_canvas.x, m_canvas.y};
            }
        }
    }

    /// A panel whose column runs past its room (the player's larger text on a small phone) shows it
    /// through a view as tall as the room, and the column scrolls in it; one that fits keeps its
    /// column as it is, with no view.
    void ScrollPanel(const Group& group, const UiRect& area, UiRect& block, float inset) {
        Node& view = m_nodes[static_cast<size_t>(group.viewport)];
        const float room = area.h - 2 * inset;
        if (block.h <= room + 0.5f) {
            StopScrolling(group);
            return;
        }
        block = {block.x, area.y + inset, block.w, room};
        view.rect = block;
    }

    /// A panel's column that fits: no view, and its content is laid out as any column is (and when
    /// it outgrows its room again, it starts from the top).
    void StopScrolling(const Group& group) {
        Node& view = m_nodes[static_cast<size_t>(group.viewport)];
        if (view.scroll == nullptr) return;
        view.scroll->SetRange(0);
        view.scroll->SetNormalizedPosition(0);
        view.scroll = nullptr;
        for (Node& n : m_nodes)
            if (n.scroller == group.viewport) n.scroller = -1;
    }

    /// Whether a row is a caption that heads the row after it (Text::keepWithNext).
    bool HeadsNext(const Group& group, const std::vector<size_t>& row) const {
        if (row.size() != 1) return false;
        const Text* t = m_nodes[static_cast<size_t>(group.items[row[0]])].object->GetComponent<Text>();
        return t != nullptr && t->keepWithNext;
    }

    /// Stacks the group's items top to bottom, centred in `area` (inset by `inset`), starting a new
    /// column when one is full; returns the rect the items cover. `growRight` is room beyond the
    /// area's right edge: a rect too short for its column (a phone's short landscape side) widens
    /// into it, far enough for the columns it needs, rather than letting the column run off the
    /// top and bottom; `area` is then the widened rect.
    UiRect Column(Group& group, UiRect& area, float wrap, float inset, float growRight = 0) {
        // A grid may use the whole width of its area, not just the text's.
        m_gridWidth = std::max(wrap, area.w - 2 * inset - 2 * m_padding);
        auto sizes = Sizes(group, wrap);
        const float maxHeight = std::max(1.0f, area.h - 2 * inset);
        ShortenScrollViews(group, sizes, maxHeight);
        auto isButton = [&](size_t k) {
            return m_nodes[static_cast<size_t>(group.items[k])].object->GetComponent<Button>() != nullptr;
        };
        // Each row holds one item, or two short buttons side by side on a crowded narrow column;
        // buttons that show only an icon (stars, arrows) always go side by side, as many as fit.
        std::vector<std::vector<size_t>> rows;
        const float rowWidth = std::min(std::max(wrap, m_gridWidth), area.w - 2 * inset);
        auto isIcon = [&](size_t k) {
            return isButton(k) && IconOnly(*m_nodes[static_cast<size_t>(group.items[k])].object);
        };
        // `pairs` tells which worded buttons may share a row with the next one.
        auto buildRows = [&](const std::function<bool(size_t)>& pairs) {
            rows.clear();
            for (size_t k = 0; k < sizes.size();) {
                if (isIcon(k)) {
                    std::vector<size_t> row{k++};
                    float width = sizes[row[0]].x;
                    while (k < sizes.size() && isIcon(k) && width + m_gap + sizes[k].x <= rowWidth + 0.01f) {
                        width += m_gap + sizes[k].x;
                        row.push_back(k++);
                    }
                    rows.push_back(row);
                } else if (k + 1 < sizes.size() && !isIcon(k + 1) && pairs(k) && pairs(k + 1)) {
                    rows.push_back({k, k + 1});
                    k += 2;
                } else {
                    rows.push_back({k++});
                }
            }
        };
        buildRows([](size_t) { return false; });
        auto rowSize = [&](const std::vector<size_t>& row, float gap) {
            glm::vec2 sz{0.0f};
            for (size_t k : row) {
                sz.x += sizes[k].x + (sz.x > 0 ? gap : 0);
                sz.y = std::max(sz.y, sizes[k].y);
            }
            return sz;
        };
        auto columnHeight = [&](float gap) {
            float h = 0;
            for (const auto& row : rows) h += rowSize(row, gap).y + gap;
            return h - gap;
        };
        // Too tall for one column and too narrow for two: buttons give up their spare height
        // (down to the smallest target), then the gaps close up (never below a finger's sliver),
        // then short buttons pair up in rows of two, before a second column.
        float widest = 0;
        for (const auto& sz : sizes) widest = std::max(widest, sz.x);
        float gap = m_gap;
        if (columnHeight(m_gap) > maxHeight && 2 * widest + m_gap > area.w - 2 * inset) {
            for (size_t k = 0; k < sizes.size(); ++k)
                if (isButton(k)) sizes[k].y = std::min(sizes[k].y, CanvasLayout::kMinTarget);
            auto fitGap = [&] {
                float height = 0;
                for (const auto& row : rows) height += rowSize(row, 0).y;
                return rows.size() > 1
                           ? std::clamp((maxHeight - height) / static_cast<float>(rows.size() - 1), kMinGap, m_gap)
                           : m_gap;
            };
            gap = fitGap();
            const float half = (std::min(wrap, area.w - 2 * inset) - m_gap) * 0.5f;
            auto fitsHalf = [&](size_t k) {
                const GameObject& button = *m_nodes[static_cast<size_t>(group.items[k])].object;
                const Text* t = button.GetComponentInChildren<Text>();
                const float label = t != nullptr ? TextWidth(*t, wrap) : 0.0f;
                // With the player's larger text, a caption shares its half with the button's icon or
                // tick (shown or not, so the rows stay put when it is ticked).
                const bool marked = m_textFloor > 0 && button.GetComponent<Button>() != nullptr &&
                                    (LeadingIcon(button) || button.GetComponent<Button>()->selectionMark.Get() != nullptr);
                const float room = half - (marked ? 1.1f * sizes[k].y : 0.0f);
                // A label too long for half the width may still fit it on two lines or a size smaller.
                const bool fits = label <= room || (t != nullptr && Fits(*t, room - 16.0f, sizes[k].y, m_minFont));
                return isButton(k) && fits && half >= CanvasLayout::kMinTarget;
            };
            if (columnHeight(gap) > maxHeight) {
                buildRows(fitsHalf);
                // Worded buttons that share a row share its width.
                for (const auto& row : rows)
                    if (row.size() == 2 && !isIcon(row[0]))
                        for (size_t j : row) sizes[j].x = half;
                gap = fitGap();
            }
            // Still too tall, and no room to widen: a grid's tiles shrink (down to the smallest
            // target), then long texts give up height and are drawn smaller (down to the readable
            // minimum); the column keeps to the screen.
            if (columnHeight(gap) > maxHeight && growRight <= 0) {
                for (size_t k = 0; k < sizes.size(); ++k) {
                    Node& n = m_nodes[static_cast<size_t>(group.items[k])];
                    if (n.grid == nullptr) continue;
                    n.spacing = std::min(n.spacing, kMinGap);
                    sizes[k] = Intrinsic(n, wrap);
                    while (columnHeight(gap) > maxHeight && n.cell > CanvasLayout::kMinTarget) {
                        n.cell = std::max(CanvasLayout::kMinTarget, n.cell - 4.0f);
                        sizes[k] = Intrinsic(n, wrap);
                    }
                }
                float spare = 0;
                std::vector<float> least(sizes.size(), 0.0f);
                for (size_t k = 0; k < sizes.size(); ++k) {
                    const Node& n = m_nodes[static_cast<size_t>(group.items[k])];
                    const Text* t = n.object->GetComponent<Text>();
                    if (t == nullptr || isButton(k)) continue;
                    const auto lines = WrapRuns(SplitColorRuns(t->text, glm::vec4(1)), m_minFont, wrap, m_measure);
                    least[k] = std::min(sizes[k].y, static_cast<float>(lines.size()) * m_minFont * kLineHeight);
                    spare += sizes[k].y - least[k];
                }
                const float excess = columnHeight(gap) - maxHeight;
                if (spare > 0 && excess > 0) {
                    const float share = std::min(1.0f, excess / spare);
                    for (size_t k = 0; k < sizes.size(); ++k)
                        if (least[k] > 0) {
                            // Smaller words wrap differently: the text may use the column's width.
                            sizes[k].y -= (sizes[k].y - least[k]) * share;
                            sizes[k].x = std::max(sizes[k].x, std::min(wrap, area.w - 2 * inset));
                        }
                }
            }
        }
        // As many columns as the height needs, then filled evenly so the last is not a straggler.
        float total = 0;
        for (const auto& row : rows) total += rowSize(row, gap).y + gap;
        // No more columns than the width holds: past that the column runs long rather than off the side.
        float itemWidth = 0;
        for (const auto& row : rows) itemWidth = std::max(itemWidth, rowSize(row, gap).x);
        const float fits =
            std::max(1.0f, std::floor((area.w + std::max(0.0f, growRight) - 2 * inset + gap) / (itemWidth + gap)));
        const float needed = std::min(fits, std::max(1.0f, std::ceil(total / (maxHeight + gap))));
        // A column holds its share of the rows, rounded up, at their mean height.
        const float perColumn = std::ceil(static_cast<float>(rows.size()) / needed);
        const float target = needed <= 1.0f
                                 ? total + maxHeight
                                 : std::min(maxHeight, perColumn * total / static_cast<float>(rows.size()) - gap + 0.5f);
        std::vector<std::vector<size_t>> columns(1);
        std::vector<glm::vec2> extents(1, glm::vec2(0));
        for (size_t r = 0; r < rows.size(); ++r) {
            const glm::vec2 sz = rowSize(rows[r], gap);
            const float next = extents.back().y + (columns.back().empty() ? 0 : gap) + sz.y;
            if (!columns.back().empty() && next > target) {
                // A caption goes over to the new column with the item it heads.
                std::vector<size_t> carried;
                while (columns.back().size() > 1 && HeadsNext(group, rows[columns.back().back()])) {
                    carried.insert(carried.begin(), columns.back().back());
                    columns.back().pop_back();
                }
                if (!carried.empty()) {
                    glm::vec2 kept{0.0f};
                    for (size_t k : columns.back()) {
                        const glm::vec2 s = rowSize(rows[k], gap);
                        kept = {std::max(kept.x, s.x), kept.y + (kept.y > 0 ? gap : 0) + s.y};
                    }
                    extents.back() = kept;
                }
                columns.emplace_back();
                extents.emplace_back(0);
                for (size_t k : carried) {
                    const glm::vec2 s = rowSize(rows[k], gap);
                    glm::vec2& moved = extents.back();
                    moved = {std::max(moved.x, s.x), moved.y + (moved.y > 0 ? gap : 0) + s.y};
                    columns.back().push_back(k);
                }
            }
            glm::vec2& cur = extents.back();
            cur.y += (columns.back().empty() ? 0 : gap) + sz.y;
            cur.x = std::max(cur.x, sz.x);
            columns.back().push_back(r);
        }
        float totalWidth = 0, totalHeight = 0;
        for (const auto& e : extents) {
            totalWidth += e.x + (totalWidth > 0 ? gap : 0);
            totalHeight = std::max(totalHeight, e.y);
        }
        // Columns wider than the room (it widens where it may) share the width it has.
        if (columns.size() > 1 && totalWidth + 2 * inset > area.w) {
            if (growRight > 0) area.w = std::min(totalWidth + 2 * inset, area.w + growRight);
            // Still too wide: the columns share the width, each at most its even part.
            const float cols = static_cast<float>(columns.size());
            const float share = (area.w - 2 * inset - gap * (cols - 1)) / cols;
            if (totalWidth + 2 * inset > area.w && share >= CanvasLayout::kMinTarget) {
                totalWidth = 0;
                for (size_t col = 0; col < columns.size(); ++col) {
                    extents[col].x = std::min(extents[col].x, share);
                    for (size_t r : columns[col])
                        if (rows[r].size() == 1) sizes[rows[r][0]].x = std::min(sizes[rows[r][0]].x, share);
                    totalWidth += extents[col].x + (col > 0 ? gap : 0);
                }
            }
        }
        const glm::vec2 c = area.center();
        float x = c.x - totalWidth * 0.5f;
        const float top = c.y + totalHeight * 0.5f;
        for (size_t col = 0; col < columns.size(); ++col) {
            float y = top;
            for (size_t r : columns[col]) {
                const glm::vec2 sz = rowSize(rows[r], gap);
                float rx = x + extents[col].x * 0.5f - sz.x * 0.5f;
                for (size_t k : rows[r]) {
                    Node& n = m_nodes[static_cast<size_t>(group.items[k])];
                    n.rect = {rx, y - sizes[k].y, sizes[k].x, sizes[k].y};
                    n.placed = true;
                    rx += sizes[k].x + gap;
                }
                y -= sz.y + gap;
            }
            x += extents[col].x + gap;
        }
        return {c.x - totalWidth * 0.5f, top - totalHeight, totalWidth, totalHeight};
    }

    /// A column too tall for its room takes the excess out of its scroll views (down to two finger
    /// widths) before anything else gives: their content scrolls instead.
    void ShortenScrollViews(const Group& group, std::vector<glm::vec2>& sizes, float maxHeight) {
        float height = 0;
        for (const auto& sz : sizes) height += sz.y + m_gap;
        float excess = height - m_gap - maxHeight;
        for (size_t k = 0; k < sizes.size() && excess > 0; ++k) {
            const Node& n = m_nodes[static_cast<size_t>(group.items[k])];
            if (n.scroll == nullptr || !n.scroll->vertical()) continue;
            const float shorter = std::min(sizes[k].y, std::max(2 * CanvasLayout::kMinTarget, sizes[k].y - excess));
            excess -= sizes[k].y - shorter;
            sizes[k].y = shorter;
        }
    }

    void ResolveAll() {
        const UiRect canvas{0, 0, m_canvas.x, m_canvas.y};
        // Which nodes hold others: a card placed by its own rect, as opposed to a single control.
        std::vector<bool> holds(m_nodes.size(), false);
        for (const Node& n : m_nodes)
            if (n.frame >= 0) holds[static_cast<size_t>(n.frame)] = true;
        for (const Group& group : m_groups)
            if (group.frame >= 0 && !group.items.empty()) holds[static_cast<size_t>(group.frame)] = true;
        // Nodes come in hierarchy order, so a node's frame is always resolved before the node.
        for (size_t i = 0; i < m_nodes.size(); ++i) {
            Node& n = m_nodes[i];
            const UiRect parent = n.frame >= 0 ? m_nodes[static_cast<size_t>(n.frame)].rect
                                  : n.overlay  ? canvas
                                               : m_area;
            if (n.tree && n.layout == nullptr) {
                // The room a panel has: the whole area over a veil, else the room under the top bar.
                const float floor = m_area.y + m_margin;
                n.rect = n.frame >= 0 || n.modal ? parent : UiRect{m_area.x, floor, m_area.w, m_barBottom - m_gap - floor};
                continue;
            }
            if (n.grid != nullptr && !n.placed) n.rect = parent;
            if (n.grid != nullptr) PlaceCells(i);
            if (n.layout != nullptr) {
                n.rect = n.layout->Resolve(parent, m_canvas.y > m_canvas.x);
                if (m_textFloor > 0) GrowToText(i, parent);
                if (n.frame < 0 && !n.overlay && holds[i]) KeepInRoom(n);
            }
            else if (!n.placed && !n.backdrop && n.frame >= 0) {
                n.rect = parent;  // a widget inside a widget covers it
                // A caption beside a leading icon (a speaker, a check mark) keeps to the button's
                // room right of it, so the two never overlap.
                if (n.object->GetComponent<Text>() != nullptr && LeadingIcon(*m_nodes[static_cast<size_t>(n.frame)].object)) {
                    n.rect.x += parent.h * 0.85f;
                    n.rect.w = std::max(0.0f, n.rect.w - parent.h * 1.1f);
                }
            }
            // A card (a panel placed by its own rect) keeps its words off its edges.
            const bool card = !n.widget && n.layout != nullptr && IsPanel(*n.object);
            const float inset = card ? m_padding : 0.0f;
            for (Group& group : m_groups)
                if (group.frame == static_cast<int>(i) && !group.items.empty() && n.scroll != nullptr) {
                    // A scroll view's content is laid out at its full length along the axis, from
                    // where the view starts; ApplyScroll moves it into the viewport.
                    UiRect area = n.rect;
                    if (n.scroll->vertical()) {
                        area.y = n.rect.y + n.rect.h - kUnbounded;
                        area.h = kUnbounded;
                    } else {
                        area.w = kUnbounded;
                    }
                    Column(group, area, std::max(1.0f, std::min(kTextWrap, n.rect.w)), 0.0f);
                } else if (group.frame == static_cast<int>(i) && !group.items.empty()) {
                    // A card may widen towards the canvas's right edge when it is too short.
                    UiRect block = Column(group, n.rect, std::min(kTextWrap, n.rect.w - 2 * inset), inset,
                                          card && !n.keptClear ? canvas.w - m_margin - (n.rect.x + n.rect.w) : 0.0f);
                    if (group.viewport >= 0) ScrollPanel(group, n.rect, block, inset);
                }
        }
    }

    /// The placement a rect follows on this canvas.
    RectLayout::Placement PlacementOf(const RectLayout& l) const {
        if (m_canvas.y > m_canvas.x && l.portraitSet) return l.portrait;
        return {l.anchorMin, l.anchorMax, l.pivot, l.sizeDelta, l.anchoredPosition};
    }

    /// The height a text needs for its words at the floor size, wrapped at `width`.
    float TextHeight(const Text& t, float width) const {
        const auto lines = WrapRuns(SplitColorRuns(t.text, glm::vec4(1)), m_minFont, width, m_measure);
        if (lines.size() == 1 && lines[0].empty()) return 0;
        return static_cast<float>(lines.size()) * m_minFont * kLineHeight;
    }

    /// The height node `i` needs at rect `r` for the labels stretched down it (its own words, and
    /// those of the rows its children's rects stretch over it) to hold their words at the floor size.
    float NeededHeight(size_t i, const UiRect& r) const {
        const Node& n = m_nodes[i];
        float need = 0;
        if (const Text* t = n.object->GetComponent<Text>(); t != nullptr && n.widget) need = TextHeight(*t, r.w);
        for (size_t j = i + 1; j < m_nodes.size(); ++j) {
            const Node& c = m_nodes[j];
            if (c.frame != static_cast<int>(i) || c.layout == nullptr) continue;
            const RectLayout::Placement p = PlacementOf(*c.layout);
            const float span = p.anchorMax.y - p.anchorMin.y;
            if (span <= 0.01f) continue;  // a rect of its own height grows by itself
            const UiRect cr = c.layout->Resolve(r, m_canvas.y > m_canvas.x);
            const float needed = NeededHeight(j, cr);
            if (needed > cr.h + 0.01f) need = std::max(need, (needed - p.sizeDelta.y) / span);
        }
        return need;
    }

    /// With the player's larger text, what scene data placed by its own rect grows to hold its words
    /// at that size, about its pivot and within its parent's rect: a button to its caption's width
    /// (and height when the caption must wrap), a label to its longest word and its lines, and a
    /// plain group whose rows stretch over it (a list of captioned bars) to its rows' lines.
    void GrowToText(size_t i, const UiRect& parent) {
        Node& n = m_nodes[i];
        UiRect& r = n.rect;
        if (r.w <= 0 || r.h <= 0 || n.scroll != nullptr || n.grid != nullptr) return;
        const RectLayout::Placement p = PlacementOf(*n.layout);
        auto widen = [&](float w) {
            w = std::min(w, std::max(r.w, parent.w));
            if (w <= r.w) return;
            r.x -= (w - r.w) * p.pivot.x;
            r.w = w;
            r.x = std::clamp(r.x, parent.x, std::max(parent.x, parent.x + parent.w - r.w));
        };
        auto heighten = [&](float h) {
            if (h <= r.h) return;
            r.y -= (h - r.h) * p.pivot.y;
            r.h = h;
            r.y = std::clamp(r.y, std::min(parent.y, parent.y + parent.h - r.h), std::max(parent.y, parent.y + parent.h - r.h));
        };
        if (n.object->GetComponent<Button>() != nullptr) {
            const Text* caption = nullptr;
            for (size_t k = 0; k < n.object->childCount() && caption == nullptr; ++k)
                if (const GameObject* c = n.object->GetChild(k); c != nullptr && c->activeInHierarchy() && LayoutOf(*c) == nullptr)
                    if (const Text* t = c->GetComponent<Text>(); t != nullptr && !t->text.empty()) caption = t;
            if (caption == nullptr) return;
            const float icon = LeadingIcon(*n.object) ? r.h * 1.1f : 0.0f;
            widen(TextWidth(*caption, kUnbounded, m_minFont) + 24.0f + icon);
            heighten(TextHeight(*caption, r.w - icon - 16.0f) + 12.0f);
            return;
        }
        if (const Text* t = n.object->GetComponent<Text>(); t != nullptr && n.widget) {
            if (t->text.empty() || Fits(*t, r.w, r.h, m_minFont)) return;
            // The longest word is the widest line when the words wrap at every blank.
            widen(TextWidth(*t, 1.0f, m_minFont) + 2.0f);
        } else if (n.widget || IsPanel(*n.object)) {
            return;
        }
        if (p.anchorMax.y - p.anchorMin.y > 0.01f) return;  // stretched: the rect it lies in grows instead
        heighten(NeededHeight(i, r));
    }

    /// A card placed on the screen by its own rect stays in the room it has: under the top bar (a
    /// modal one on its veil may use the bar's rows too) and inside the canvas's sides. It moves down
    /// out of the bar first and gives up height only where the room is shorter than it. A card that
    /// is not modal then keeps off the driving HUD (and, where there is room, the control rows):
    /// it moves to the nearest place that is clear, and narrows, then gives up height, only when
    /// no place is.
    void KeepInRoom(Node& n) {
        if (n.object->GetComponent<Button>() != nullptr || n.rect.h < 2 * CanvasLayout::kMinTarget) return;
        const float top = n.modal ? m_area.y + m_area.h : std::min(m_area.y + m_area.h, m_barBottom - m_gap);
        UiRect& r = n.rect;
        if (r.y + r.h > top) r.y = top - r.h;
        if (r.y < m_area.y) {
            r.y = m_area.y;
            r.h = std::max(0.0f, std::min(r.h, top - m_area.y));
        }
        if (r.w > m_area.w) {
            r.x = m_area.x;
            r.w = m_area.w;
        }
        r.x = std::clamp(r.x, m_area.x, m_area.x + m_area.w - r.w);
        if (!n.modal && !m_keepOut.empty()) {
            KeepClear(r, top);
            n.keptClear = true;
            m_clearedCards.push_back(r);
        }
    }

    void KeepClear(UiRect& r, float top) const {
        const UiRect room{m_area.x, m_area.y, m_area.w, top - m_area.y};
        // On an upright screen the controls run down the edges: a card keeps its place over the sky
        // and lies over them while it shows, rather than moving down over the truck.
        const bool rowsToo = m_canvas.y <= m_canvas.x;
        auto clear = [&](const UiRect& c, bool rows) {
            rows = rows && rowsToo;
            if (KeptOut(c) != nullptr) return false;
            if (rows)
                for (const UiRect& row : m_rows)
                    if (Overlaps(c, row)) return false;
            return true;
        };
        if (clear(r, true)) return;
        // The nearest clear place for a card of `w` by `h`, on a grid over the room.
        auto nearest = [&](float w, float h, bool rows, UiRect& out) {
            constexpr float kStep = 8.0f;
            const glm::vec2 want = r.center();
            float best = -1;
            for (float y = room.y; y + h <= room.y + room.h + 0.01f; y += kStep)
                for (float x = room.x; x + w <= room.x + room.w + 0.01f; x += kStep) {
                    const UiRect c{x, y, w, h};
                    const glm::vec2 d = c.center() - want;
                    const float dist = d.x * d.x + d.y * d.y;
                    if ((best < 0 || dist < best) && clear(c, rows)) {
                        best = dist;
                        out = c;
                    }
                }
            return best >= 0;
        };
        UiRect found;
        // Clear of the rows too where it can be, a little shorter if need be; else over them whole.
        for (float h = r.h; h >= std::max(2 * CanvasLayout::kMinTarget, r.h * 0.75f); h -= 8.0f)
            if (nearest(r.w, h, true, found)) {
                r = found;
                return;
            }
        if (nearest(r.w, r.h, false, found)) {
            r = found;
            return;
        }
        // No room for it whole: it gives up height first (its column packs closer), then width.
        for (float h = r.h - 8.0f; h >= 2 * CanvasLayout::kMinTarget; h -= 8.0f)
            if (nearest(r.w, h, false, found)) {
                r = found;
                return;
            }
        for (float f = 0.9f; f >= 0.49f; f -= 0.1f)
            if (nearest(r.w * f, std::max(2 * CanvasLayout::kMinTarget, r.h * 0.6f), false, found)) {
                r = found;
                return;
            }
    }

    /// A card that found no place clear of the control rows lies over them whole: a row's control it
    /// would cut in two is left out while the card shows (and with it what it holds).
    void CutRowsUnderCards() {
        if (m_clearedCards.empty()) return;
        std::vector<bool> cut(m_nodes.size(), false);
        for (int i : m_rowNodes) {
            const UiRect& r = m_nodes[static_cast<size_t>(i)].rect;
            for (const UiRect& c : m_clearedCards)
                if (Overlaps(r, c) && !(r.x >= c.x && r.y >= c.y && r.x + r.w <= c.x + c.w && r.y + r.h <= c.y + c.h))
                    cut[static_cast<size_t>(i)] = true;
        }
        // Nodes come in hierarchy order: a node's frame is decided before the node.
        for (size_t i = 0; i < m_nodes.size(); ++i) {
            const int f = m_nodes[i].frame;
            if (f >= 0 && cut[static_cast<size_t>(f)]) cut[i] = true;
            if (cut[i]) m_nodes[i].rect = {};
        }
    }

    /// The tiles of grid node `g`, row by row from the top left of its rect.
    void PlaceCells(size_t g) {
        const Node& grid = m_nodes[g];
        const float cell = grid.cell, gap = grid.spacing;
        const int cols = std::max(1, static_cast<int>((grid.rect.w + gap + 0.5f) / (cell + gap)));
        int cells = 0;
        for (size_t j = g + 1; j < m_nodes.size(); ++j)
            if (m_nodes[j].frame == static_cast<int>(g) && m_nodes[j].widget) ++cells;
        // A sideways list fills its rows column by column, so that scrolling brings the later tiles;
        // one wholly in view reads row by row, as a page does.
        const int rows = std::max(1, std::min(cells, GridRows(grid)));
        const bool inView = grid.sideways && grid.frame >= 0 &&
                            grid.rect.w <= m_nodes[static_cast<size_t>(grid.frame)].rect.w + 0.5f;
        const bool byColumn = grid.sideways && !inView;
        const int across = grid.sideways ? (cells + rows - 1) / rows : cols;
        // A list longer than its view fills it a page at a time, each page row by row as a page
        // reads (1 2 / 3 4, then 5 6 / 7 8 to its right), a page being as many columns as the view shows.
        const int pageCols =
            byColumn ? std::max(1, static_cast<int>((m_nodes[static_cast<size_t>(grid.frame)].rect.w + gap + 0.5f) / (cell + gap)))
                     : across;
        const int perPage = pageCols * rows;
        int k = 0;
        for (size_t j = g + 1; j < m_nodes.size(); ++j) {
            Node& n = m_nodes[j];
            if (n.frame != static_cast<int>(g) || !n.widget) continue;
            const int page = byColumn ? k / perPage : 0, onPage = byColumn ? k % perPage : k;
            // The last page, when short, keeps its tiles in as many columns as they fill.
            const int pageWidth = byColumn ? std::min(pageCols, (std::min(perPage, cells - page * perPage) + rows - 1) / rows) : across;
            const int row = onPage / pageWidth, col = page * pageCols + onPage % pageWidth;
            n.rect = {grid.rect.x + static_cast<float>(col) * (cell + gap),
                      grid.rect.y + grid.rect.h - static_cast<float>(row + 1) * cell - static_cast<float>(row) * gap, cell,
                      cell};
            n.placed = true;
            ++k;
        }
    }

public:
    /// Moves each scroll view's content by its offset: the content's start at the viewport's start
    /// (its top, or its left edge) scrolled by the view's offset, or the content centred in the
    /// viewport when it fits. Tells each view how far it can scroll.
    void ApplyScroll() {
        for (size_t s = 0; s < m_nodes.size(); ++s) {
            Node& view = m_nodes[s];
            if (view.scroll == nullptr) continue;
            bool any = false;
            glm::vec2 lo{0.0f}, hi{0.0f};
            for (size_t j = s + 1; j < m_nodes.size(); ++j) {
                const Node& n = m_nodes[j];
                if (n.scroller != static_cast<int>(s) || (n.rect.w <= 0 && n.rect.h <= 0)) continue;
                const glm::vec2 a{n.rect.x, n.rect.y}, b{n.rect.x + n.rect.w, n.rect.y + n.rect.h};
                lo = any ? glm::min(lo, a) : a;
                hi = any ? glm::max(hi, b) : b;
                any = true;
            }
            const UiRect& vp = view.rect;
            const bool vertical = view.scroll->vertical();
            const float length = any ? (vertical ? hi.y - lo.y : hi.x - lo.x) : 0.0f;
            const float range = std::max(0.0f, length - (vertical ? vp.h : vp.w));
            view.scroll->SetRange(range);
            if (!any) continue;
            glm::vec2 shift{0.0f};
            if (vertical)
                shift.y = range > 0 ? vp.y + vp.h - hi.y + view.scroll->offset() : vp.center().y - (lo.y + hi.y) * 0.5f;
            else
                shift.x = range > 0 ? vp.x - lo.x - view.scroll->offset() : vp.center().x - (lo.x + hi.x) * 0.5f;
            for (size_t j = s + 1; j < m_nodes.size(); ++j)
                if (Inside(j, s)) {
                    m_nodes[j].rect.x += shift.x;
                    m_nodes[j].rect.y += shift.y;
                }
        }
    }

    /// Whether node `j` is content of scroll view `s`, directly or through inner views.
    bool Inside(size_t j, size_t s) const {
        for (int k = m_nodes[j].scroller; k >= 0; k = m_nodes[static_cast<size_t>(k)].scroller)
            if (k == static_cast<int>(s)) return true;
        return false;
    }

    /// The part of the canvas node `j` shows in: the viewports of the views it is content of, one in
    /// another; false when it is not in a scroll view.
    bool ClipOf(size_t j, UiRect& clip) const {
        bool clipped = false;
        for (int k = m_nodes[j].scroller; k >= 0; k = m_nodes[static_cast<size_t>(k)].scroller) {
            const UiRect& r = m_nodes[static_cast<size_t>(k)].rect;
            if (!clipped) {
                clip = r;
            } else {
                const float x0 = std::max(clip.x, r.x), y0 = std::max(clip.y, r.y);
                const float x1 = std::min(clip.x + clip.w, r.x + r.w), y1 = std::min(clip.y + clip.h, r.y + r.h);
                clip = {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
            }
            clipped = true;
        }
        return clipped;
    }

private:
    static constexpr float kUnbounded = 100000.0f;  // room along a scroll view's axis for its content

    const MeasureText& m_measure;
    glm::vec2 m_canvas;
    float m_margin, m_gap, m_padding;
    UiRect m_area;  // the canvas less the strips banners reserve
    float m_gridWidth = kTextWrap;
    float m_minFont = 16.0f;  // the smallest text a crowded layout draws, canvas units
    float m_textFloor = 0.0f;
    float m_barBottom = 0;
    float m_barRowEnd = 0;  // where the top bar's single row ends on the right
    float m_hudTop = 0;
    std::vector<const ReservedArea*> m_reservers;
    std::vector<UiRect> m_keepOut;  // what ReservedAreas keep clear, canvas units
    std::vector<UiRect> m_yielding;  // the part of it that gives way to the rows (at its end)
    bool m_yielded = false;
    std::vector<UiRect> m_rows;     // the control rows' items, as placed
    std::vector<int> m_rowNodes;    // and their nodes
    std::vector<UiRect> m_clearedCards;  // cards placed off the driving HUD
    std::vector<Node> m_nodes;
    std::vector<Group> m_groups;
};

/// The largest size up to the text's own at which its lines, wrapped as they are drawn, fit `rect`
/// (canvas units) across and down, a little in from its sides when it has to shrink; `floor` when
/// none above it does. A text under `textFloor` (the player's larger text) starts from that instead.
float FitFontSize(const Text& t, UiRect rect, float wrap, float floor, float textFloor, const MeasureText& measure) {
    const float own = std::max(static_cast<float>(t.fontSize), textFloor);
    if (t.text.empty() || rect.w <= 0 || rect.h <= 0) return own;
    const float full = rect.w;
    const auto runs = SplitColorRuns(t.text, glm::vec4(1));
    const float width = std::min(wrap > 0 ? wrap : rect.w, rect.w) * 1.001f + 0.5f;
    auto fits = [&](float size) {
        const auto lines = WrapRuns(runs, size, width, measure);
        if (static_cast<float>(lines.size()) * size * kLineHeight > rect.h + 0.01f) return false;
        for (const auto& line : lines) {
            float w = 0;
            for (const auto& run : line) w += measure(run.text, size);
            if (w > rect.w + 0.01f) return false;
        }
        return true;
    };
    if (own <= floor || fits(own)) return own;
    // Words that had to shrink keep clear of a button's rounded ends.
    rect.w = std::max(rect.w * 0.5f, rect.w - 2 * std::min(10.0f, full * 0.06f));
    for (float size = std::floor(own) - 1.0f; size > floor; size -= 1.0f)
        if (fits(size)) return size;
    return std::min(own, floor);
}

}  // namespace

CanvasLayout::CanvasLayout(MeasureText measure)
    : m_measure(measure ? std::move(measure) : FontMetrics::Interface()) {}

CanvasLayout::Reading CanvasLayout::Reading::Of(GameObject& g) {
    Reading r;
    r.object = Handle<GameObject>(g);
    if (Text* t = g.GetComponent<Text>()) {
        r.text = Handle<Text>(t);
        r.words = t->text;
        r.fontSize = t->fontSize;
    }
    if (RectLayout* l = g.GetComponent<RectLayout>()) {
        r.rect = Handle<RectLayout>(l);
        r.landscape = {l->anchorMin, l->anchorMax, l->pivot, l->sizeDelta, l->anchoredPosition};
        r.upright = l->portrait;
        r.portraitSet = l->portraitSet;
    }
    if (GridLayout* grid = g.GetComponent<GridLayout>()) {
        r.grid = Handle<GridLayout>(grid);
        r.cell = {grid->cellSize, grid->spacing};
        r.rows = {grid->rows, grid->portraitRows};
    }
    if (ScrollRect* scroll = g.GetComponent<ScrollRect>()) {
        r.scroll = Handle<ScrollRect>(scroll);
        r.offset = scroll->offset();
    }
    if (Image* image = g.GetComponent<Image>()) {
        r.image = Handle<Image>(image);
        r.gauge = image->sprite.empty();
    }
    if (ScreenOverlay* overlay = g.GetComponent<ScreenOverlay>()) {
        r.overlay = Handle<ScreenOverlay>(overlay);
        r.reservesEdge = overlay->reservesEdge;
    }
    if (LayoutItem* item = g.GetComponent<LayoutItem>()) {
        r.item = Handle<LayoutItem>(item);
        r.rule = item->rule();
    }
    if (Container* container = g.GetComponent<Container>()) {
        r.container = Handle<Container>(container);
        container->Describe(r.shape);
    }
    return r;
}

bool CanvasLayout::Reading::Holds(std::vector<float>& scratch) const {
    auto same = [](const RectLayout::Placement& a, glm::vec2 min, glm::vec2 max, glm::vec2 pivot, glm::vec2 size,
                   glm::vec2 at) {
        return a.anchorMin == min && a.anchorMax == max && a.pivot == pivot && a.sizeDelta == size &&
               a.anchoredPosition == at;
    };
    if (object.Get() == nullptr) return false;
    if (text) {
        const Text* t = text.Get();
        if (t == nullptr || t->fontSize != fontSize || t->text != words) return false;
    }
    if (rect) {
        const RectLayout* l = rect.Get();
        if (l == nullptr || l->portraitSet != portraitSet ||
            !same(landscape, l->anchorMin, l->anchorMax, l->pivot, l->sizeDelta, l->anchoredPosition) ||
            !same(upright, l->portrait.anchorMin, l->portrait.anchorMax, l->portrait.pivot, l->portrait.sizeDelta,
                  l->portrait.anchoredPosition))
            return false;
    }
    if (grid) {
        const GridLayout* gl = grid.Get();
        if (gl == nullptr || gl->cellSize != cell.x || gl->spacing != cell.y || gl->rows != rows.x ||
            gl->portraitRows != rows.y)
            return false;
    }
    if (scroll && (scroll.Get() == nullptr || scroll.Get()->offset() != offset)) return false;
    if (image && (image.Get() == nullptr || image.Get()->sprite.empty() != gauge)) return false;
    if (overlay && (overlay.Get() == nullptr || overlay.Get()->reservesEdge != reservesEdge)) return false;
    if (item && (item.Get() == nullptr || item.Get()->rule() != rule)) return false;
    if (container) {
        const Container* c = container.Get();
        if (c == nullptr) return false;
        scratch.clear();
        c->Describe(scratch);
        if (scratch != shape) return false;
    }
    return true;
}

bool CanvasLayout::Unchanged(const Engine& engine, glm::vec2 window) {
    if (!m_laidOut || engine.treeVersion() != m_treeVersion || window != m_window) return false;
    for (const Reading& r : m_readings)
        if (!r.Holds(m_scratchShape)) return false;
    // What a driving HUD keeps clear follows its own state (the control mode, a message card).
    m_scratchOut.clear();
    m_scratchYield.clear();
    for (const Handle<ReservedArea>& h : m_reservers) {
        const ReservedArea* area = h.Get();
        if (area == nullptr) return false;
        area->Reserve(m_canvas, m_scratchOut, m_scratchYield);
    }
    return m_scratchOut == m_reservedOut && m_scratchYield == m_reservedYield;
}

void CanvasLayout::Update(Engine& engine, glm::vec2 windowPixels) {
    if (Unchanged(engine, windowPixels)) return;
    Layout(engine, windowPixels);
    ++m_layoutCount;
    m_laidOut = true;
    m_treeVersion = engine.treeVersion();
    m_window = windowPixels;
}

void CanvasLayout::Layout(Engine& engine, glm::vec2 windowPixels) {
    m_elements.clear();
    const glm::vec2 window = glm::max(windowPixels, glm::vec2(1.0f));
    const glm::vec2 safe = glm::max(window - glm::vec2(m_safe.left + m_safe.right, m_safe.top + m_safe.bottom),
                                    glm::vec2(1.0f));
    const float fit = std::min(safe.x / kReferenceWidth, safe.y / kReferenceHeight);
    // 48 dp for the smallest control, whatever the pixel count says.
    const float physical = pixelsPerDp() * 48.0f / kMinTarget;
    m_scale = std::max(fit, physical);
    m_canvas = safe / m_scale;

    // A root that is a container lays out its screen by its own explicit rules; the others are
    // still laid out by the builder's.
    Builder builder(m_measure, m_canvas, m_spacing);
    std::vector<GameObject*> trees;
    for (Scene* scene : {engine.activeScene(), &engine.survivors()}) {
        if (scene == nullptr) continue;
        for (const auto& root : scene->roots()) {
            if (!root->IsAlive()) continue;
            if (const Container* c = root->GetComponent<Container>(); c != nullptr && c->enabled())
                trees.push_back(root.get());
            else
                builder.Visit(*root, -1, false);
        }
    }
    const float unitsPerMm = (m_dpi > 0 ? m_dpi : 160.0f) / 25.4f / m_scale;
    const float textFloor = m_textFloorMm * unitsPerMm;
    const float minFont = std::max(kMinTextMillimetres * unitsPerMm, textFloor);
    builder.SetMinFont(minFont, textFloor);
    builder.Place();
    TreeLayout tree(m_measure, portrait(), kMinTarget, m_spacing.gap, m_spacing.cardPadding, std::max(minFont, textFloor),
                    textFloor);
    for (GameObject* root : trees) {
        const bool overlay = root->GetComponent<ScreenOverlay>() != nullptr;
        tree.LayOut(*root, overlay ? UiRect{0, 0, m_canvas.x, m_canvas.y} : builder.area(), false, overlay);
    }
    for (const Node& n : builder.nodes())
        if (n.tree) tree.LayOut(*n.object, n.rect, n.modal, n.overlay);
    m_readings.clear();
    for (const Node& n : builder.nodes())
        if (n.object != nullptr) m_readings.push_back(Reading::Of(*n.object));
    for (GameObject* g : tree.visited()) m_readings.push_back(Reading::Of(*g));
    m_reservers.clear();
    m_reservedOut.clear();
    m_reservedYield.clear();
    for (const ReservedArea* r : builder.reservers()) {
        m_reservers.emplace_back(const_cast<ReservedArea*>(r));
        r->Reserve(m_canvas, m_reservedOut, m_reservedYield);
    }
    const UiRect& area = builder.area();
    m_reserved = {area.x, m_canvas.y - area.y - area.h, m_canvas.x - area.x - area.w, area.y};
    m_yielded = builder.yielded();
    m_reservedAreas.clear();
    for (const UiRect& r : builder.keptOut())
        m_reservedAreas.push_back(
            {m_safe.left + r.x * m_scale, m_safe.top + (m_canvas.y - r.y - r.h) * m_scale, r.w * m_scale, r.h * m_scale});

    // Modal panels go last, so they are drawn over the rest and hit first; overlays (ads) over them.
    for (int pass = 0; pass < 3; ++pass) {
    for (const Node& n : builder.nodes()) {
        if (n.tree || (n.overlay ? 2 : n.modal ? 1 : 0) != pass) continue;
        // A panel placed by its own rect is drawn as a card behind its widgets: taps stop there.
        const bool card = n.layout != nullptr && !n.widget && IsPanel(*n.object);
        if (!n.widget && !n.backdrop && !card && n.scroll == nullptr) continue;
        if (n.backdrop && n.rect.w <= 0) continue;
        if (n.rect.w <= 0 || n.rect.h <= 0) continue;
        UiRect clip;
        const bool clipped = builder.ClipOf(static_cast<size_t>(&n - builder.nodes().data()), clip);
        // Scrolled out of its viewport: neither drawn nor tapped.
        if (clipped && (clip.w <= 0 || clip.h <= 0 || n.rect.x >= clip.x + clip.w || n.rect.x + n.rect.w <= clip.x ||
                        n.rect.y >= clip.y + clip.h || n.rect.y + n.rect.h <= clip.y))
            continue;
        UiElement e;
        e.object = Handle<GameObject>(n.object);
        e.backdrop = n.backdrop || card;
        e.scrim = n.scrim;
        e.opaque = n.overlay && n.widget && n.object->GetComponent<Button>() == nullptr &&
                   n.object->GetComponent<Text>() == nullptr;
        e.wrapWidth = n.wrap;
        if (const Text* t = n.object->GetComponent<Text>(); t != nullptr && n.widget)
            e.fontSize = FitFontSize(*t, n.rect, n.wrap, minFont, textFloor, m_measure);
        // Canvas (y up from the bottom) to window pixels (y down from the top), inside the safe area.
        e.rect = {m_safe.left + n.rect.x * m_scale, m_safe.top + (m_canvas.y - n.rect.y - n.rect.h) * m_scale,
                  n.rect.w * m_scale, n.rect.h * m_scale};
        if (n.scrim) e.rect = {0, 0, window.x, window.y};
        if (n.scroll != nullptr) e.scroll = Handle<ScrollRect>(n.scroll);
        if (clipped) {
            e.clipped = true;
            e.clip = {m_safe.left + clip.x * m_scale, m_safe.top + (m_canvas.y - clip.y - clip.h) * m_scale,
                      clip.w * m_scale, clip.h * m_scale};
        }
        m_elements.push_back(e);
    }
    for (const TreeLayout::Placed& p : tree.placed()) {
        if ((p.overlay ? 2 : p.modal ? 1 : 0) != pass) continue;
        if (!p.scrim && (p.rect.w <= 0 || p.rect.h <= 0)) continue;
        const UiRect& c = p.clip;
        if (p.clipped && (c.w <= 0 || c.h <= 0 || p.rect.x >= c.x + c.w || p.rect.x + p.rect.w <= c.x ||
                          p.rect.y >= c.y + c.h || p.rect.y + p.rect.h <= c.y))
            continue;  // scrolled out of its viewport: neither drawn nor tapped
        UiElement e;
        e.object = Handle<GameObject>(p.object);
        e.backdrop = p.backdrop;
        e.scrim = p.scrim;
        e.opaque = p.overlay && p.widget && p.object->GetComponent<Button>() == nullptr &&
                   p.object->GetComponent<Text>() == nullptr;
        e.wrapWidth = p.wrap;
        if (const Text* t = p.object->GetComponent<Text>(); t != nullptr && p.widget)
            e.fontSize = FitFontSize(*t, p.rect, p.wrap, std::max(minFont, textFloor), textFloor, m_measure);
        e.rect = p.scrim ? UiRect{0, 0, window.x, window.y}
                         : UiRect{m_safe.left + p.rect.x * m_scale, m_safe.top + (m_canvas.y - p.rect.y - p.rect.h) * m_scale,
                                  p.rect.w * m_scale, p.rect.h * m_scale};
        if (p.scroll != nullptr) e.scroll = Handle<ScrollRect>(p.scroll);
        if (p.clipped) {
            e.clipped = true;
            e.clip = {m_safe.left + c.x * m_scale, m_safe.top + (m_canvas.y - c.y - c.h) * m_scale, c.w * m_scale,
                      c.h * m_scale};
        }
        m_elements.push_back(e);
    }
    }
    // The buttons of one panel or row show their words at one size: a label that had to shrink
    // takes its neighbours down with it, so a column does not mix big and small words (the buttons
    // of a panel's plain containers, its options, are the panel's too).
    std::vector<std::pair<const GameObject*, float>> smallest;
    auto row = [](const UiElement& e) -> const GameObject* {
        const GameObject* g = e.object.Get();
        const GameObject* button = g != nullptr ? g->parent() : nullptr;
        if (e.fontSize <= 0 || button == nullptr || button->GetComponent<Button>() == nullptr) return nullptr;
        for (const GameObject* p = button->parent(); p != nullptr; p = p->parent())
            if (IsPanel(*p)) return p;
        return button->parent();
    };
    for (const UiElement& e : m_elements) {
        const GameObject* owner = row(e);
        const Text* t = owner != nullptr ? e.object.Get()->GetComponent<Text>() : nullptr;
        if (t == nullptr || e.fontSize >= std::max(static_cast<float>(t->fontSize), textFloor)) continue;
        auto it = std::find_if(smallest.begin(), smallest.end(), [&](const auto& p) { return p.first == owner; });
        if (it == smallest.end()) smallest.emplace_back(owner, e.fontSize);
        else it->second = std::min(it->second, e.fontSize);
    }
    for (UiElement& e : m_elements)
        if (const GameObject* owner = row(e))
            for (const auto& [o, size] : smallest)
                if (o == owner) e.fontSize = std::min(e.fontSize, size);
}

Button* CanvasLayout::ButtonAt(glm::vec2 pixel) const {
    for (auto it = m_elements.rbegin(); it != m_elements.rend(); ++it) {
        if (!it->Shows(pixel)) continue;
        if (it->scroll) continue;  // a viewport holds its content, not a button
        // An open panel stops clicks from reaching what lies under it, and so does an ad's view.
        if (it->backdrop || it->opaque) return nullptr;
        GameObject* g = it->object.Get();
        if (g == nullptr) continue;
        if (Button* b = g->GetComponent<Button>()) return b;
        // A label or overlay inside a button passes the click to it.
        for (GameObject* p = g->parent(); p != nullptr; p = p->parent())
            if (Button* b = p->GetComponent<Button>()) return b;
    }
    return nullptr;
}

ScrollRect* CanvasLayout::ScrollViewAt(glm::vec2 pixel) const {
    for (auto it = m_elements.rbegin(); it != m_elements.rend(); ++it) {
        if (!it->Shows(pixel)) continue;
        if (ScrollRect* scroll = it->scroll.Get()) return scroll;
        // Content lies over its viewport; anything else there (a panel, a button) is on top of it.
        if (!it->clipped) return nullptr;
    }
    return nullptr;
}

bool CanvasLayout::Click(glm::vec2 pixel) const {
    Button* b = ButtonAt(pixel);
    return b != nullptr && b->Click();
}

Button* CanvasLayout::FindDrawnButton(std::string_view name) const {
    for (const UiElement& e : m_elements) {
        GameObject* g = e.object.Get();
        if (g != nullptr && !e.backdrop && g->name() == name)
            if (Button* b = g->GetComponent<Button>()) return b;
    }
    return nullptr;
}

}  // namespace engine
