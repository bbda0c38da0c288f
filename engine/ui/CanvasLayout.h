#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/ui/LayoutItem.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/TextRun.h"
#include "engine/ui/Theme.h"
#include "engine/ui/UiRect.h"

namespace engine {

class Button;
class Container;
class Engine;
class GameObject;
class GridLayout;
class Image;
class ReservedArea;
class ScreenOverlay;
class ScrollRect;
class Text;

/// One piece of the UI to draw this frame: a widget (an object with a Button, Image or Text) or the
/// backdrop of an automatically laid-out panel. `rect` is in window pixels, origin at the top left,
/// y down. Valid until the next CanvasLayout::Update; the handle reads none if the object goes.
struct UiElement {
    Handle<GameObject> object;
    UiRect rect;
    /// A panel backdrop (no object behind it besides the panel it frames).
    bool backdrop = false;
    /// A modal panel's screen-wide veil (a backdrop too): it covers the whole window and catches
    /// every tap that misses the panel's own buttons.
    bool scrim = false;
    /// An ad's view over the game: a tap on it goes to the ad, never to a button under it.
    bool opaque = false;
    /// Width at which the element's text wraps, in canvas units.
    float wrapWidth = 0;
    /// The size its text is drawn at, canvas units: the Text's own size, or smaller when the words
    /// would not fit the rect otherwise (never under the readable minimum); 0 for no text.
    float fontSize = 0;
    /// A scroll view's viewport (drawn only for the widgets on its object): what a drag there scrolls.
    Handle<ScrollRect> scroll;
    /// Content of a scroll view: only the part inside `clip` (window pixels) is drawn or tapped.
    bool clipped = false;
    UiRect clip;

    /// Whether the element shows at `pixel`: inside its rect and, in a scroll view, its viewport.
    bool Shows(glm::vec2 pixel) const { return rect.Contains(pixel) && (!clipped || clip.Contains(pixel)); }
};

/// Lays out the UI of the active scene and the survivors on a canvas of 1280×720 reference units
/// scaled uniformly to fit the window (the canvas grows along the longer side, so anchors stay on the
/// window's edges), and answers which button is under a point.
///
/// A root object that carries a Container (a StackContainer, a ColumnContainer...) is an explicit
/// tree: it and everything under it are laid out by its containers' rules and its objects'
/// LayoutItems alone (TreeLayout), on the canvas less the banner's strip, drawn and tapped by the
/// same passes as the rest (modal, then ad views, last). So is an object with a Container deeper in
/// another root: placed by its RectLayout, or given the room a panel has (the whole canvas over its
/// veil when modal), what is under it is its own. The rest is laid out as follows.
/// An object with a RectLayout is placed by it, relative to the nearest ancestor with a rect. A widget
/// without one fills its widget parent (a button's label, a lock overlay; a caption beside the
/// button's own icon keeps to the room right of it) or, if its parent is a plain object, is laid out
/// with its siblings as the scene data's UiRole on that object says: a Panel's widgets stack in a
/// centred column on a backdrop (spread evenly over more columns when they are too tall), side by
/// side when several are open; HudControl's (the driving controls) run in a row along the top edge,
/// beside the top bar where they fit, and on an upright screen their icon buttons run down the side
/// edges instead; without a role they are a small group flowing left to right along the top bar.
/// No name and no count of widgets decides any of it. Plain containers inside a panel (a scroll
/// view's content) add their widgets to the panel's column. Inactive objects take no space. A panel
/// whose object carries a ModalPanel is modal: drawn over everything else on a veil covering the
/// whole window, so only its own buttons can be tapped. Draw order is hierarchy order (modal panels
/// last); hit testing goes the other way, so the topmost widget wins. Ad views (ScreenOverlay) lie
/// over all of it, and a banner's strip is kept clear: everything else is laid out on the canvas
/// less that strip. What a ReservedArea reports (the driving HUD and the on-screen joystick drawn
/// over the canvas) is kept clear too: control rows go round it and placed cards
/// move off it. A card placed by its own rect stays in
/// the room it has, under the top bar. On a crowded screen the bar's buttons go compact and wrap,
/// columns pair short buttons, icon buttons share rows, grids shrink their tiles and long texts give
/// up height; a label that does not fit its rect is drawn smaller (UiElement::fontSize), never under
/// kMinTextMillimetres, and the buttons of one panel then share the smaller size.
/// An object with a ScrollRect is a scroll view: its rect (a RectLayout's, or an item of its panel's
/// column as big as its content, shortened to the room there is) is the viewport; its descendants are
/// laid out at full length along the view's axis (a grid in a sideways view fills its rows), moved by
/// the view's offset and clipped to the viewport, and Update tells the view its range. A grid in a
/// sideways view fills GridLayout::rows rows, column by column. A panel that carries a ScrollRect
/// keeps its column as any panel does while it fits; when it is still taller than the panel's room
/// (larger text on a small phone), the view is as tall as the room and the column scrolls in it.
/// A frame in which nothing the layout reads has changed (the tree's shape, see Engine::treeVersion,
/// and the texts, rects, grids, scroll offsets, kept-clear areas, window and screen) keeps the last
/// layout as it is: a steady frame costs a walk over the laid-out objects, not a layout.
/// Main thread; reads the scene graph (and writes the scroll views' ranges) only while Update runs.
class CanvasLayout {
public:
    static constexpr float kReferenceWidth = 1280.0f;
    static constexpr float kReferenceHeight = 720.0f;

    /// Measures text with `measure`, by default the interface font's own advances (FontMetrics), so
    /// a layout headless is the window's.
    explicit CanvasLayout(MeasureText measure = {});

    /// Smallest touch target the automatic layout makes, canvas units; the scale keeps it 48 dp.
    static constexpr float kMinTarget = 56.0f;
    /// The smallest text a label shrinks to so that its words fit its rect, millimetres on the screen
    /// (at the screen's density; a phone's 160 dpi baseline when it is unknown).
    static constexpr float kMinTextMillimetres = 2.6f;

    /// The screen the canvas is shown on: its density (pixels per inch; 0 when unknown, taken as a
    /// phone's 160 dp baseline) and the insets a notch or rounded corners hide. The canvas scales
    /// to fit the safe area, but never so small that a kMinTarget control is under 48 dp
    /// (9 mm on a 6-inch phone): a dense or narrow screen gets a smaller canvas instead.
    void SetScreen(float dpi, UiInsets safe = {}) {
        if (dpi == m_dpi && safe == m_safe) return;
        m_dpi = dpi;
        m_safe = safe;
        m_laidOut = false;
    }
    /// The room the automatic layout leaves (Theme::margin, gap, cardPadding); the rest of the theme
    /// is the painter's. The built-in theme's until set; a change lays the canvas out afresh.
    void SetSpacing(const Theme& theme) {
        if (theme.margin == m_spacing.margin && theme.gap == m_spacing.gap && theme.cardPadding == m_spacing.cardPadding)
            return;
        m_spacing.margin = theme.margin;
        m_spacing.gap = theme.gap;
        m_spacing.cardPadding = theme.cardPadding;
        m_laidOut = false;
    }
    /// The smallest font size any label is drawn at, millimetres on the screen (at its density, see
    /// SetScreen): a player's larger-text choice. 0, the default, keeps each Text's own size. Labels
    /// are measured at the larger size too, so buttons widen and words wrap to hold them; what scene
    /// data places by its own rect grows about its pivot, inside its parent, to hold its words (a
    /// button to its caption, a label to its longest word and its lines, a plain group to the lines
    /// of the labels its rows stretch over it).
    void SetTextFloor(float millimetres) {
        if (!(millimetres >= 0.0f) || millimetres > 20.0f) millimetres = 0.0f;  // nonsense reads as off
        if (millimetres == m_textFloorMm) return;
        m_textFloorMm = millimetres;
        m_laidOut = false;
    }
    float textFloor() const { return m_textFloorMm; }
    float dpi() const { return m_dpi; }
    const UiInsets& safeInsets() const { return m_safe; }
    /// Pixels per density-independent pixel (dpi / 160).
    float pixelsPerDp() const { return (m_dpi > 0 ? m_dpi : 160.0f) / 160.0f; }
    /// Whether the canvas is taller than wide: the portrait layout.
    bool portrait() const { return m_canvas.y > m_canvas.x; }

    /// Lays out what is active now for a window of `windowPixels`, unless nothing that the last
    /// layout read has changed since (then the elements stay as they are).
    void Update(Engine& engine, glm::vec2 windowPixels);
    /// How many times Update has laid the canvas out afresh (a steady frame adds none).
    uint64_t layoutCount() const { return m_layoutCount; }
    const std::vector<UiElement>& elements() const { return m_elements; }
    /// Window pixels per canvas unit.
    float scale() const { return m_scale; }
    /// The canvas in its own units (at least 1280×720).
    glm::vec2 canvasSize() const { return m_canvas; }
    /// The strips along the canvas's edges that ad views keep for themselves this frame (a banner's
    /// at the top), in canvas units: what is drawn outside the layout keeps clear of them too.
    const UiInsets& reserved() const { return m_reserved; }
    /// The areas that ReservedArea objects (a driving HUD) keep clear this frame, in window pixels:
    /// placed cards and control rows lie off them.
    const std::vector<UiRect>& reservedAreas() const { return m_reservedAreas; }
    /// Whether the yielding areas (ReservedArea's read-outs) gave way to the control rows this frame:
    /// their owner does not draw them then.
    bool yielded() const { return m_yielded; }
    const MeasureText& measure() const { return m_measure; }

    /// The topmost drawn button under `pixel` (window pixels, top-left origin), interactable or not, or
    /// nullptr. A button hides the buttons under it even while it is not interactable, and a panel's
    /// backdrop hides everything under it; labels and overlays pass the click to their button.
    Button* ButtonAt(glm::vec2 pixel) const;
    /// The scroll view whose viewport is under `pixel` (through its content, not through a panel or a
    /// button over it), or nullptr.
    ScrollRect* ScrollViewAt(glm::vec2 pixel) const;
    /// A player's click at `pixel`: clicks the topmost drawn button there; true when it did something.
    bool Click(glm::vec2 pixel) const;
    /// The first drawn button on an object named `name`, or nullptr.
    Button* FindDrawnButton(std::string_view name) const;

private:
    /// What the last layout read from one object it laid out: compared on later frames, in place.
    struct Reading {
        Handle<GameObject> object;
        Handle<Text> text;
        std::string words;
        int fontSize = 0;
        Handle<RectLayout> rect;
        RectLayout::Placement landscape;
        RectLayout::Placement upright;
        bool portraitSet = false;
        Handle<GridLayout> grid;
        glm::vec2 cell{0.0f};
        glm::ivec2 rows{0};
        Handle<ScrollRect> scroll;
        float offset = 0;
        Handle<Image> image;
        bool gauge = false;  // a picture without a sprite is laid out as a gauge
        Handle<ScreenOverlay> overlay;
        bool reservesEdge = false;
        Handle<LayoutItem> item;
        SizeRule rule;
        Handle<Container> container;
        std::vector<float> shape;

        static Reading Of(GameObject& g);
        /// `scratch` is room to read a container's values into, kept between frames.
        bool Holds(std::vector<float>& scratch) const;
    };
    /// Whether the last layout still holds for this frame.
    bool Unchanged(const Engine& engine, glm::vec2 window);
    void Layout(Engine& engine, glm::vec2 windowPixels);

    MeasureText m_measure;
    Theme m_spacing;
    bool m_laidOut = false;
    uint64_t m_layoutCount = 0;
    uint64_t m_treeVersion = 0;
    glm::vec2 m_window{0.0f};
    std::vector<Reading> m_readings;
    std::vector<Handle<ReservedArea>> m_reservers;
    std::vector<UiRect> m_reservedOut, m_reservedYield;  // what they reported to the last layout
    std::vector<UiRect> m_scratchOut, m_scratchYield;
    std::vector<float> m_scratchShape;
    float m_scale = 1.0f;
    float m_dpi = 0;
    float m_textFloorMm = 0;
    UiInsets m_safe;
    UiInsets m_reserved;
    std::vector<UiRect> m_reservedAreas;
    bool m_yielded = false;
    glm::vec2 m_canvas{kReferenceWidth, kReferenceHeight};
    std::vector<UiElement> m_elements;
};

}  // namespace engine
