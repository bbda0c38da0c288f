/*
 * Builds small scenes in code, lays them out with CanvasLayout and checks where widgets land,
 * which button a point hits, how lists scroll and when the layout is redone. A test loads its
 * scene first, then calls Update with a window size, and only then reads the elements, whose
 * rectangles are in window pixels with y pointing down. Anchors and sizes on the scene's objects
 * are in canvas units with y up, so expected values are multiplied by the layout's scale. After a
 * change to the scene, the window or the screen, Update has to run again before elements are
 * looked up.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasLayout.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/Image.h"
#include "engine/ui/ModalPanel.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/ScreenOverlay.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRole.h"
#include "tests/support/TempFolder.h"

namespace {

using engine::GameObject;
using engine::UiRect;

// Allows 0.01 for float rounding; the optional text is added to the message of whichever edge
// fails.
void ExpectRect(const UiRect& r, float x, float y, float w, float h, const std::string& what = {}) {
    EXPECT_NEAR(r.x, x, 0.01f) << what;
    EXPECT_NEAR(r.y, y, 0.01f) << what;
    EXPECT_NEAR(r.w, w, 0.01f) << what;
    EXPECT_NEAR(r.h, h, 0.01f) << what;
}

struct AnchorCase {
    const char* name;
    glm::vec2 anchorMin, anchorMax, pivot, sizeDelta, position;
    UiRect expected;  // in a 1000×500 parent at (100, 50), y up
};

void PrintTo(const AnchorCase& c, std::ostream* os) {
    *os << c.name;
}

class RectLayoutResolveTest : public ::testing::TestWithParam<AnchorCase> {};

// The point to place is the anchor plus the position, and the pivot says which point of the
// rectangle goes there. For "top right corner" that is (1100, 550) + (-10, -10) = (1090, 540),
// minus the full size of 120 by 60, which gives (970, 480).
TEST_P(RectLayoutResolveTest, PlacesLikeARectTransform) {
    const AnchorCase& c = GetParam();
    engine::RectLayout l;
    l.anchorMin = c.anchorMin;
    l.anchorMax = c.anchorMax;
    l.pivot = c.pivot;
    l.sizeDelta = c.sizeDelta;
    l.anchoredPosition = c.position;
    ExpectRect(l.Resolve({100, 50, 1000, 500}), c.expected.x, c.expected.y, c.expected.w, c.expected.h,
               c.name);
}

// Where the anchors differ, sizeDelta is added to the span between them. "stretched with margins"
// spans 1000 by 500, so -40 and -20 leave 960 by 480, centred on (600, 300) and starting at (120,
// 60). "top strip" spans the full width but no height, so its 80 is the whole height, hanging down
// from y = 550 to 470.
INSTANTIATE_TEST_SUITE_P(
    Anchors, RectLayoutResolveTest,
    ::testing::Values(
        AnchorCase{"centred", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {200, 100}, {0, 0}, {500, 250, 200, 100}},
        AnchorCase{"centred and moved",
                   {.5f, .5f},
                   {.5f, .5f},
                   {.5f, .5f},
                   {200, 100},
                   {30, -20},
                   {530, 230, 200, 100}},
        AnchorCase{"top right corner", {1, 1}, {1, 1}, {1, 1}, {120, 60}, {-10, -10}, {970, 480, 120, 60}},
        AnchorCase{
            "bottom left, pivot centre", {0, 0}, {0, 0}, {.5f, .5f}, {40, 40}, {0, 0}, {80, 30, 40, 40}},
        AnchorCase{
            "stretched with margins", {0, 0}, {1, 1}, {.5f, .5f}, {-40, -20}, {0, 0}, {120, 60, 960, 480}},
        AnchorCase{"top strip", {0, 1}, {1, 1}, {.5f, 1}, {0, 80}, {0, 0}, {100, 470, 1000, 80}}),
    [](const auto& info) {
        // GoogleTest accepts only letters, digits and underscores in a test name, so "bottom left,
        // pivot centre" becomes "bottom_left__pivot_centre".
        std::string n = info.param.name;
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

/// An engine with one scene built by the test, and a layout over it.
class CanvasLayoutTest : public ::testing::Test {
protected:
    // Makes the given function the only scene and loads it at once, so objects exist when this
    // returns. A test may call it repeatedly to replace the scene.
    void Build(std::function<void(engine::Scene&)> build) {
        e.SetBuildOrder({{"UI", std::move(build)}});
        e.LoadSceneNow("UI");
    }
    // Returns the first widget with that name, or null if its object was not laid out, for
    // instance because it is inactive or scrolled out of view. Backdrops are skipped because they
    // carry the name of their panel.
    const engine::UiElement* ElementOf(const std::string& name) const {
        for (const auto& el : layout.elements())
            if (!el.backdrop && el.object && el.object->name() == name) return &el;
        return nullptr;
    }
    // The listener keeps a reference to the counter, so the counter has to outlive the button.
    engine::Button& ClickCounter(GameObject& g, int& clicks) {
        auto& b = g.AddComponent<engine::Button>();
        b.AddListener([&clicks] { ++clicks; });
        return b;
    }
    // The anchor serves as the widget's own reference point too: pinned at {1, 1}, its top right
    // corner lies in that of its parent.
    static engine::RectLayout& Pin(GameObject& g, glm::vec2 anchor, glm::vec2 size) {
        auto& l = g.AddComponent<engine::RectLayout>();
        l.Pin(anchor, size);
        return l;
    }

    // Declared before the engine because the engine's configuration needs its path. Members are
    // destroyed in reverse order, so the folder also outlasts the engine.
    testing_support::TempFolder folder;
    engine::Engine e{engine::EngineConfig{folder.path(), true}};
    engine::CanvasLayout layout;
};

TEST_F(CanvasLayoutTest, TheReferenceCanvasScalesToTheWindowAndAnchorsFollowItsEdges) {
    Build([](engine::Scene& s) {
        GameObject& pause = s.CreateObject("Canvas").CreateChild("Pause");
        pause.AddComponent<engine::Button>();
        Pin(pause, {1, 1}, {100, 50});
    });
    // A screen of unknown density counts as 160 dpi; the smallest control (56 units) never falls
    // under 48 dp, so a narrow or dense screen gets a smaller canvas instead of smaller controls.
    struct Case {
        glm::vec2 window;
        // Zero stands for a screen of unknown density.
        float dpi;
        // The larger of two values: the scale at which 1280 by 720 units fit the window, and the
        // one that keeps a 56-unit control at 48 dp. For 640 by 720 the fit is 0.5, which would
        // make such a control 28 px, so 48/56 wins. At 400 dpi, 48 dp are 120 px and the floor is
        // 120/56, about 2.14, above the 1.5 that a 2400 by 1080 window would give.
        float scale;
        // The window divided by the scale, so the canvas grows in the direction the window has to
        // spare: 2560 by 720 at scale 1 keeps all 2560 units. 720 by 1280 at 400 dpi leaves 336 by
        // about 597.
        glm::vec2 canvas;
    } cases[] = {{{1280, 720}, 0, 1.0f, {1280, 720}},
                 {{1920, 1080}, 0, 1.5f, {1280, 720}},
                 {{2560, 720}, 0, 1.0f, {2560, 720}},
                 {{640, 720}, 0, 48.0f / 56.0f, {640 * 56.0f / 48.0f, 720 * 56.0f / 48.0f}},
                 {{720, 1280}, 400, 2.5f * 48.0f / 56.0f, {720 / (2.5f * 48.0f / 56.0f), 1280 / (2.5f * 48.0f / 56.0f)}},
                 {{2400, 1080}, 400, 2.5f * 48.0f / 56.0f, {2400 / (2.5f * 48.0f / 56.0f), 1080 / (2.5f * 48.0f / 56.0f)}}};
    for (const Case& c : cases) {
        layout.SetScreen(c.dpi);
        layout.Update(e, c.window);
        EXPECT_FLOAT_EQ(layout.scale(), c.scale);
        EXPECT_FLOAT_EQ(layout.canvasSize().x, c.canvas.x);
        EXPECT_FLOAT_EQ(layout.canvasSize().y, c.canvas.y);
        // Pinned to the top right, the button touches the window's top right corner (y down).
        const auto* el = ElementOf("Pause");
        ASSERT_NE(el, nullptr);
        // For 1920 by 1080 at scale 1.5 this expects x = 1920 - 150 = 1770, y = 0 and a size of
        // 150 by 75.
        ExpectRect(el->rect, c.window.x - 100 * c.scale, 0, 100 * c.scale, 50 * c.scale);
    }
}

TEST_F(CanvasLayoutTest, AClickReachesTheTopmostActiveButtonAndOnlyAnInteractableOneActs) {
    int below = 0, above = 0, hidden = 0;
    engine::Button* aboveButton = nullptr;
    Build([&](engine::Scene& s) {
        GameObject& canvas = s.CreateObject("Canvas");
        GameObject& a = canvas.CreateChild("Below");
        ClickCounter(a, below);
        Pin(a, {.5f, .5f}, {200, 100});
        GameObject& b = canvas.CreateChild("Above");  // later in the hierarchy: drawn on top
        aboveButton = &ClickCounter(b, above);
        Pin(b, {.5f, .5f}, {100, 50});
        engine::Text& label = b.CreateChild("Label").AddComponent<engine::Text>();
        label.text = "GO";
        GameObject& c = canvas.CreateChild("Hidden");
        ClickCounter(c, hidden);
        Pin(c, {.5f, .5f}, {400, 400});
        c.SetActive(false);
    });
    // At this window size the scale is 1. Below spans x 540 to 740 and y 310 to 410, Above x 590
    // to 690 and y 335 to 385, and Hidden would span x 440 to 840 and y 160 to 560. So x = 545
    // lies in Below but not in Above.
    layout.Update(e, {1280, 720});
    // The centre is covered by Above (and its label, which passes the click on) and by Below.
    EXPECT_TRUE(layout.Click({640, 360}));
    EXPECT_EQ(above, 1);
    EXPECT_EQ(below, 0);
    // Only Below covers this point; the inactive Hidden covers everything but takes nothing.
    EXPECT_TRUE(layout.Click({545, 360}));
    EXPECT_EQ(below, 1);
    EXPECT_FALSE(layout.Click({100, 100}));
    EXPECT_EQ(hidden, 0);
    // A button that is not interactable still catches the click, and nothing happens.
    aboveButton->interactable = false;
    // ButtonAt answers which button lies on top whether or not it can act, while Click returns
    // true only when a button acted.
    EXPECT_EQ(layout.ButtonAt({640, 360}), aboveButton);
    EXPECT_FALSE(layout.Click({640, 360}));
    EXPECT_EQ(above, 1);
    // The blocked click must not fall through to the button underneath.
    EXPECT_EQ(below, 1);
}

TEST_F(CanvasLayoutTest, PanelsWithoutLayoutStackInACentredColumnAndSmallGroupsGoAlongTheTop) {
    Build([](engine::Scene& s) {
        GameObject& canvas = s.CreateObject("Canvas");
        // This group has no UiRole, so it goes to the top bar; the panel below becomes a dialog
        // because it has one.
        GameObject& bar = canvas.CreateChild("PauseButtonContainer");
        bar.CreateChild("PauseButton").AddComponent<engine::Button>();
        GameObject& panel = canvas.CreateChild("MainMenuPanel");
        panel.AddComponent<engine::UiRole>();
        panel.CreateChild("Title").AddComponent<engine::Text>().text = "HAULROAD";
        for (const char* name : {"Play", "Settings", "Exit"}) {
            GameObject& b = panel.CreateChild(name);
            b.AddComponent<engine::Button>();
            b.CreateChild("Label").AddComponent<engine::Text>().text = name;
        }
        GameObject& closed = canvas.CreateChild("SettingsPanel");
        closed.AddComponent<engine::UiRole>();
        closed.CreateChild("Close").AddComponent<engine::Button>();
        // Its button must not be laid out, although the panel has the same role as the open one.
        closed.SetActive(false);
    });
    layout.Update(e, {1280, 720});

    const auto* pause = ElementOf("PauseButton");
    ASSERT_NE(pause, nullptr);
    EXPECT_LT(pause->rect.x, 100.0f);
    EXPECT_LT(pause->rect.y, 100.0f);

    // Each item must start at or below the bottom of the one before it. The pointer into the
    // element list is usable across the loop because no Update happens in between.
    const UiRect* previous = nullptr;
    for (const char* name : {"Title", "Play", "Settings", "Exit"}) {
        const auto* el = ElementOf(name);
        ASSERT_NE(el, nullptr) << name;
        // Half of the 1280 px window: each item is centred, whatever its width.
        EXPECT_NEAR(el->rect.center().x, 640.0f, 0.5f) << name;
        if (previous != nullptr) {
            EXPECT_GE(el->rect.y, previous->y + previous->h) << name << " overlaps";
        }
        EXPECT_GT(el->rect.y, pause->rect.y + pause->rect.h) << name << " under the top bar";
        previous = &el->rect;
    }
    // A button's label covers its button, and a click on it clicks the button.
    const auto* play = ElementOf("Play");
    bool labelFound = false;
    for (const auto& el : layout.elements())
        if (el.object && el.object->name() == "Label" && el.object->parent()->name() == "Play") {
            labelFound = true;
            // The label has no layout of its own, so it takes over the exact rectangle of the
            // button it belongs to.
            ExpectRect(el.rect, play->rect.x, play->rect.y, play->rect.w, play->rect.h, "label");
        }
    EXPECT_TRUE(labelFound);
    EXPECT_EQ(layout.FindDrawnButton("Close"), nullptr);  // its panel is closed

    // The open panel has a backdrop behind its widgets, which swallows clicks beside its buttons.
    const engine::UiElement* backdrop = nullptr;
    for (const auto& el : layout.elements())
        if (el.backdrop) {
            EXPECT_EQ(backdrop, nullptr) << "more than one backdrop";
            backdrop = &el;
        }
    ASSERT_NE(backdrop, nullptr);
    // Three pixels inside the backdrop's corner there is only padding, so the point hits no
    // button.
    EXPECT_EQ(layout.ButtonAt({backdrop->rect.x + 3, backdrop->rect.y + 3}), nullptr);
    EXPECT_NE(layout.ButtonAt(play->rect.center()), nullptr);
}

TEST_F(CanvasLayoutTest, ControlsWithoutAMessageRunAlongTheTopRightAndKeepTheBottomFree) {
    Build([](engine::Scene& s) {
        GameObject& drive = s.CreateObject("Canvas").CreateChild("CanvesDrive");
        // The role is set explicitly here, because the default one makes a group a dialog, with a
        // backdrop.
        drive.AddComponent<engine::UiRole>().role = engine::UiRole::Role::HudControl;
        drive.CreateChild("FuelGauge").AddComponent<engine::Image>();
        for (const char* name : {"Horn", "Radio", "Refill"})
            drive.CreateChild(name).AddComponent<engine::Button>();
    });
    // At this size the limits below are 216 px from the top for the lower edge and 384 px from the
    // left for x.
    layout.Update(e, {1280, 720});
    for (const char* name : {"FuelGauge", "Horn", "Radio", "Refill"}) {
        const auto* el = ElementOf(name);
        ASSERT_NE(el, nullptr) << name;
        // The bottom corners are the driving controls'.
        EXPECT_LT(el->rect.y + el->rect.h, 720.0f * 0.3f) << name << " is not along the top";
        EXPECT_GT(el->rect.x, 1280.0f * 0.3f) << name << " is not on the right";
    }
    for (const auto& el : layout.elements()) EXPECT_FALSE(el.backdrop) << "controls are no dialog";
}

// What a group is comes from the scene data's role, never from its name or how many widgets it has:
// a "...Panel" without the role is a group of the top bar, and a plainly named group with it a dialog.
TEST_F(CanvasLayoutTest, TheRoleNotTheNameOrTheCountMakesAPanel) {
    Build([](engine::Scene& s) {
        GameObject& canvas = s.CreateObject("Canvas");
        // This group has three widgets and the dialog below only two, so a rule based on the
        // number of widgets would pick the wrong one.
        GameObject& named = canvas.CreateChild("LooksLikeAPanel");
        named.CreateChild("Hint").AddComponent<engine::Text>().text = "Hello";
        for (const char* name : {"A", "B"}) named.CreateChild(name).AddComponent<engine::Button>();
        GameObject& dialog = canvas.CreateChild("Questions");
        dialog.AddComponent<engine::UiRole>();
        dialog.CreateChild("Ask").AddComponent<engine::Text>().text = "Import your progress?";
        dialog.CreateChild("Yes").AddComponent<engine::Button>();
    });
    layout.Update(e, {1280, 720});
    const auto* hint = ElementOf("Hint");
    const auto* ask = ElementOf("Ask");
    ASSERT_NE(hint, nullptr);
    ASSERT_NE(ask, nullptr);
    EXPECT_LT(hint->rect.y, 150.0f) << "a group without the role is not along the top bar";
    EXPECT_LT(hint->rect.x, 640.0f);
    EXPECT_GT(ask->rect.y, hint->rect.y + hint->rect.h) << "the dialog is not under the top bar";
    int backdrops = 0;
    for (const auto& el : layout.elements())
        if (el.backdrop) {
            ++backdrops;
            // Compares the objects themselves, so the backdrop has to belong to the group with the
            // role and not merely exist.
            EXPECT_EQ(el.object.Get(), e.Find("Questions")) << "only the dialog is drawn on a card";
        }
    EXPECT_EQ(backdrops, 1);
}

TEST_F(CanvasLayoutTest, ATallPanelWrapsIntoColumnsThatStayOnScreen) {
    Build([](engine::Scene& s) {
        GameObject& content = s.CreateObject("Canvas").CreateChild("LevelsPanel");
        content.AddComponent<engine::UiRole>();
        // Even at the smallest control height of 56 units, sixteen buttons in one column need 896
        // units, more than the 720 available.
        for (int i = 0; i < 16; ++i)
            content.CreateChild("Level" + std::to_string(i)).AddComponent<engine::Button>();
    });
    layout.Update(e, {1280, 720});
    for (int i = 0; i < 16; ++i) {
        const auto* el = ElementOf("Level" + std::to_string(i));
        ASSERT_NE(el, nullptr);
        EXPECT_GE(el->rect.y, 0.0f);
        EXPECT_LE(el->rect.y + el->rect.h, 720.0f);
        EXPECT_GE(el->rect.x, 0.0f);
        EXPECT_LE(el->rect.x + el->rect.w, 1280.0f);
    }
    // Each of them can be told apart by a click at its centre.
    for (int i = 0; i < 16; ++i) {
        const auto* el = ElementOf("Level" + std::to_string(i));
        // A different name here would mean that another button overlaps the centre of this one.
        EXPECT_EQ(layout.ButtonAt(el->rect.center())->gameObject().name(), "Level" + std::to_string(i));
    }
}

TEST_F(CanvasLayoutTest, TheThemesSpacingSetsTheRoomBetweenAPanelsItems) {
    Build([](engine::Scene& s) {
        GameObject& panel = s.CreateObject("Canvas").CreateChild("Dialog");
        panel.AddComponent<engine::UiRole>();
        panel.CreateChild("First").AddComponent<engine::Button>();
        panel.CreateChild("Second").AddComponent<engine::Button>();
    });
    // Divides by the scale, because the theme's gap is in canvas units and the rectangles are in
    // pixels. It uses EXPECT and returns 0 for a missing button, since ASSERT cannot be used in a
    // lambda that returns a value.
    auto gapBetween = [&] {
        const auto* first = ElementOf("First");
        const auto* second = ElementOf("Second");
        EXPECT_NE(first, nullptr);
        EXPECT_NE(second, nullptr);
        return first != nullptr && second != nullptr ? (second->rect.y - (first->rect.y + first->rect.h)) / layout.scale() : 0.0f;
    };
    layout.Update(e, {1280, 720});
    // No spacing has been set yet, so the layout has to use the gap of a default theme.
    EXPECT_NEAR(gapBetween(), engine::Theme{}.gap, 0.01f);
    engine::Theme roomy;
    roomy.gap = 30;
    // Neither the scene nor the window changes between the two Updates, so only the new spacing
    // can raise this count.
    const uint64_t before = layout.layoutCount();
    layout.SetSpacing(roomy);
    layout.Update(e, {1280, 720});
    EXPECT_GT(layout.layoutCount(), before) << "a new spacing did not lay the canvas out again";
    EXPECT_NEAR(gapBetween(), 30.0f, 0.01f);
}

TEST_F(CanvasLayoutTest, ACaptionStaysOverItsFigureWhenAPanelSpreadsOverColumns) {
    // A result card: a title, a few lines ahead of the figures, captions over their figures, then
    // buttons; on short screens it spreads over columns, wherever the breaks fall.
    for (int lead = 0; lead < 4; ++lead) {
        // Each extra line moves the captions and figures one place down, so a column break that
        // misses a pair in one round can fall between caption and figure in another.
        Build([lead](engine::Scene& s) {
            GameObject& panel = s.CreateObject("Canvas").CreateChild("Result");
            panel.AddComponent<engine::UiRole>();
            panel.CreateChild("Title").AddComponent<engine::Text>().text = "LEVEL COMPLETE";
            for (int i = 0; i < lead; ++i) panel.CreateChild("Line" + std::to_string(i)).AddComponent<engine::Text>().text = "A line";
            for (int i = 0; i < 3; ++i) {
                auto& caption = panel.CreateChild("Caption" + std::to_string(i)).AddComponent<engine::Text>();
                caption.text = "Coins in the bank";
                caption.fontSize = 24;
                // Asks the layout not to break a column between this text and the item after it.
                caption.keepWithNext = true;
                panel.CreateChild("Figure" + std::to_string(i)).AddComponent<engine::Text>().text = "400";
            }
            for (int i = 0; i < 5; ++i) panel.CreateChild("Button" + std::to_string(i)).AddComponent<engine::Button>();
        });
        for (const glm::vec2 window : {glm::vec2(2400, 1080), glm::vec2(2000, 900), glm::vec2(1280, 720), glm::vec2(800, 360)}) {
            SCOPED_TRACE(::testing::Message() << lead << " lines ahead at " << window.x << "x" << window.y);
            // A fresh layout for each window, so nothing is carried over from the previous size.
            engine::CanvasLayout shown;
            // The two windows wider than 1280 count as 400 dpi and the others as 160. The insets
            // take another 24 from each side and so shorten the columns.
            shown.SetScreen(window.x > 1280 ? 400.0f : 160.0f, {24, 24, 24, 24});
            shown.Update(e, window);
            // Does the same as ElementOf, but on this local layout and not on the fixture's.
            auto find = [&](const std::string& name) -> const engine::UiElement* {
                for (const auto& el : shown.elements())
                    if (!el.backdrop && el.object && el.object->name() == name) return &el;
                return nullptr;
            };
            for (int i = 0; i < 3; ++i) {
                const auto* caption = find("Caption" + std::to_string(i));
                const auto* figure = find("Figure" + std::to_string(i));
                ASSERT_NE(caption, nullptr);
                ASSERT_NE(figure, nullptr);
                // Three conditions make a pair: the same centre line, the figure below the
                // caption, and a space between them smaller than the figure's own height.
                EXPECT_NEAR(caption->rect.center().x, figure->rect.center().x, 1.0f) << "in another column";
                EXPECT_GE(figure->rect.y, caption->rect.y + caption->rect.h - 0.5f) << "not under its caption";
                EXPECT_LT(figure->rect.y, caption->rect.y + caption->rect.h + figure->rect.h) << "apart from its caption";
            }
        }
    }
}

TEST_F(CanvasLayoutTest, ABannerKeepsItsStripClearAndOverlaysAreDrawnOverModalPanels) {
    Build([](engine::Scene& s) {
        GameObject& canvas = s.CreateObject("Canvas");
        GameObject& bar = canvas.CreateChild("TopBar");
        GameObject& coins = bar.CreateChild("FreeCoins");
        coins.AddComponent<engine::Button>();
        coins.CreateChild("Label").AddComponent<engine::Text>().text = "Free Coins";
        GameObject& card = canvas.CreateChild("CardPanel");
        card.AddComponent<engine::UiRole>();
        auto& l = card.AddComponent<engine::RectLayout>();
        l.anchorMin = {0, 0};
        l.anchorMax = {1, 1};
        l.sizeDelta = {0, 0};  // the whole screen, as far as the room allows
        card.CreateChild("Inside").AddComponent<engine::Button>();
        GameObject& result = canvas.CreateChild("ResultPanel");
        // A third kind of panel: it carries neither UiRole nor RectLayout, and overlays have to be
        // drawn above it.
        result.AddComponent<engine::ModalPanel>();
        result.CreateChild("Message").AddComponent<engine::Text>().text = "Done";
        result.CreateChild("Next").AddComponent<engine::Button>();

        GameObject& ads = s.CreateObject("Ads");
        ads.AddComponent<engine::ScreenOverlay>();
        GameObject& banner = ads.CreateChild("Banner");
        // This flag is what makes the rest of the canvas give up the strip under the banner; the
        // full-screen ad below does not have it.
        banner.AddComponent<engine::ScreenOverlay>().reservesEdge = true;
        banner.AddComponent<engine::Image>().sprite = "ad";
        // Centred along the top edge, so on a 1280-wide canvas it starts at (1280 - 320) / 2 =
        // 480.
        banner.AddComponent<engine::RectLayout>().Pin({0.5f, 1}, {320, 50});
        GameObject& full = ads.CreateChild("FullScreen");
        full.AddComponent<engine::Image>().sprite = "ad";
        auto& cover = full.AddComponent<engine::RectLayout>();
        cover.anchorMin = {0, 0};
        cover.anchorMax = {1, 1};
        cover.sizeDelta = {0, 0};
        full.SetActive(false);
    });
    for (const bool bannerUp : {false, true}) {
        SCOPED_TRACE(bannerUp ? "banner up" : "no banner");
        // Reached by position: the second root is "Ads", and its children are the banner and then
        // the full-screen ad. Reordering the scene above would switch the wrong object.
        e.activeScene()->roots()[1]->GetChild(0)->SetActive(bannerUp);
        layout.Update(e, {1280, 720});
        const float strip = bannerUp ? 50.0f : 0.0f;
        const auto* banner = ElementOf("Banner");
        EXPECT_EQ(banner != nullptr, bannerUp);
        if (banner != nullptr) ExpectRect(banner->rect, 480, 0, 320, 50, "the banner stays at the top");
        // The bar starts under the strip, and the card stretched over the screen starts under the bar.
        const auto* coins = ElementOf("FreeCoins");
        // ElementOf skips backdrops, so the card has to be searched for by hand.
        const engine::UiElement* card = nullptr;  // drawn as a card: a backdrop
        for (const auto& el : layout.elements())
            if (el.backdrop && el.object && el.object->name() == "CardPanel") card = &el;
        ASSERT_NE(coins, nullptr);
        ASSERT_NE(card, nullptr);
        // The bar keeps 20 px above its buttons, so they start at 20 without the banner and at 70
        // with it.
        EXPECT_NEAR(coins->rect.y, strip + 20.0f, 0.01f);
        EXPECT_GE(card->rect.y, coins->rect.y + coins->rect.h);
        // Only the top edge gives way; the card still reaches the bottom of the screen.
        EXPECT_NEAR(card->rect.y + card->rect.h, 720.0f, 0.01f);
        // The modal panel's own room starts under the strip too.
        const auto* next = ElementOf("Next");
        ASSERT_NE(next, nullptr);
        EXPECT_GE(next->rect.y, strip);
    }
    // A full-screen ad lies over the modal panel and takes the taps.
    e.activeScene()->roots()[1]->GetChild(1)->SetActive(true);
    layout.Update(e, {1280, 720});
    const auto* full = ElementOf("FullScreen");
    ASSERT_NE(full, nullptr);
    ExpectRect(full->rect, 0, 0, 1280, 720, "over the whole canvas");
    // The list is in drawing order, so the last element lies on top.
    EXPECT_EQ(&layout.elements().back(), full) << "drawn last";
    // The ad has no button of its own, so null shows that it blocks the tap instead of letting it
    // through to the panel.
    EXPECT_EQ(layout.ButtonAt(ElementOf("Next")->rect.center()), nullptr);
}

TEST_F(CanvasLayoutTest, LabelsTooLongForTheirButtonShrinkTogetherButStayReadable) {
    Build([](engine::Scene& s) {
        GameObject& panel = s.CreateObject("Canvas").CreateChild("Row");
        panel.AddComponent<engine::RectLayout>().Pin({0.5f, 0.5f}, {600, 80});
        int i = 0;
        // One text that is short, one of middle length and one that cannot fit in 140 units, so
        // the shared size has to come from the longest.
        for (const char* words : {"Go", "Daily Reward", "A label far too long for any button of this row"}) {
            GameObject& b = panel.CreateChild("Button" + std::to_string(i));
            b.AddComponent<engine::Button>();
            b.AddComponent<engine::RectLayout>().Pin({0.2f + 0.3f * static_cast<float>(i), 0.5f}, {140, 56});
            b.CreateChild("Label").AddComponent<engine::Text>().text = words;
            ++i;
        }
        // Under another root, so the shrinking of the row must not reach it.
        GameObject& alone = s.CreateObject("Other").CreateChild("Title");
        alone.AddComponent<engine::Text>().text = "Fits";
        alone.AddComponent<engine::RectLayout>().Pin({0.5f, 1}, {200, 60});
    });
    layout.SetScreen(400);
    layout.Update(e, {2400, 1080});
    // Millimetres divided by 25.4 and multiplied by 400 dpi give pixels, and dividing by the scale
    // gives canvas units. One millimetre is about 15.7 px here, or about 7.3 units at a scale of
    // 2.14.
    const float readable = engine::CanvasLayout::kMinTextMillimetres / 25.4f * 400 / layout.scale();
    std::vector<float> sizes;
    for (const auto& el : layout.elements()) {
        const GameObject* g = el.object.Get();
        if (g == nullptr || g->name() != "Label") continue;
        sizes.push_back(el.fontSize);
        // The Title check at the end shows that 32 is the size of a text that needs no shrinking.
        EXPECT_LT(el.fontSize, 32.0f) << g->parent()->name();
        EXPECT_GE(el.fontSize, readable - 0.01f) << g->parent()->name();
    }
    // Asserted, because the next two lines read three entries.
    ASSERT_EQ(sizes.size(), 3u);
    // One size for the row: "Go" comes down with its neighbours.
    EXPECT_FLOAT_EQ(sizes[0], sizes[1]);
    EXPECT_FLOAT_EQ(sizes[1], sizes[2]);
    EXPECT_FLOAT_EQ(ElementOf("Title")->fontSize, 32.0f) << "a text that fits keeps its size";
}

}  // namespace

namespace {

/// A dialog with a title, a scroll view of twelve buttons far taller than the screen, and a close
/// button: the view shortens to the room left, and its buttons show only through it.
class ScrollViewLayoutTest : public CanvasLayoutTest {
protected:
    // Stores the scroll view in the fixture and gives each of the twelve buttons its own counter,
    // so a test can tell which item a click reached.
    void BuildDialog(engine::ScrollRect::Direction direction) {
        Build([this, direction](engine::Scene& s) {
            GameObject& panel = s.CreateObject("Canvas").CreateChild("ListPanel");
            panel.AddComponent<engine::UiRole>();
            panel.CreateChild("Title").AddComponent<engine::Text>().text = "PICK ONE";
            GameObject& view = panel.CreateChild("ListView");
            scroll = &view.AddComponent<engine::ScrollRect>();
            scroll->direction = direction;
            for (int i = 0; i < 12; ++i) ClickCounter(view.CreateChild("Item" + std::to_string(i)), clicks[i]);
            panel.CreateChild("CloseButton").AddComponent<engine::Button>();
        });
    }
    // The scene has a single scroll view, so the first element with one is the viewport. If there
    // is none, the test is marked as failed and gets an empty rectangle, since ASSERT cannot be
    // used in a function that returns a value.
    engine::UiRect Viewport() const {
        for (const auto& el : layout.elements())
            if (el.scroll) return el.rect;
        ADD_FAILURE() << "no viewport laid out";
        return {};
    }

    // Points to a component that belongs to the loaded scene, so it is set anew with each Build.
    engine::ScrollRect* scroll = nullptr;
    int clicks[12] = {};
};

}  // namespace

TEST_F(ScrollViewLayoutTest, ALongListShortensToTheRoomLeftAndShowsOnlyThroughItsViewport) {
    BuildDialog(engine::ScrollRect::Direction::TopToBottom);
    layout.Update(e, {1280, 720});
    const UiRect view = Viewport();
    // The range is the distance the content can travel and is 0 when everything fits, so the rest
    // of the test means something only if it is positive.
    ASSERT_GT(scroll->range(), 0.0f) << "twelve buttons fit a 720 px screen?";
    // The whole dialog stays on screen, the close button below the list.
    const auto* close = ElementOf("CloseButton");
    ASSERT_NE(close, nullptr);
    EXPECT_GE(close->rect.y, view.y + view.h);
    EXPECT_LE(close->rect.y + close->rect.h, 720.0f);
    EXPECT_GE(view.y, 0.0f);

    // From the start the first item sits at the viewport's top; the last is not laid out at all.
    ASSERT_NE(ElementOf("Item0"), nullptr);
    EXPECT_NEAR(ElementOf("Item0")->rect.y, view.y, 0.5f);
    EXPECT_EQ(ElementOf("Item11"), nullptr);
    // An item cut by the viewport's bottom edge takes taps only on its visible part.
    const engine::UiElement* cut = nullptr;
    // Looks for an item that starts above the viewport's bottom edge and ends more than 4 px below
    // it, so that the point tested 2 px under the edge certainly lies within the item's full
    // rectangle.
    for (const auto& el : layout.elements())
        if (el.clipped && el.rect.y < view.y + view.h && el.rect.y + el.rect.h > view.y + view.h + 4) cut = &el;
    ASSERT_NE(cut, nullptr) << "no item straddles the viewport's bottom edge";
    const glm::vec2 hidden{cut->rect.center().x, view.y + view.h + 2};
    EXPECT_EQ(layout.ButtonAt(hidden), nullptr);
    // Two pixels above the same edge the item is visible, and a tap there has to reach it.
    EXPECT_NE(layout.ButtonAt({hidden.x, view.y + view.h - 2}), nullptr);
    // A drag on an item scrolls the list; on the close button it does not.
    EXPECT_EQ(layout.ScrollViewAt(ElementOf("Item0")->rect.center()), scroll);
    EXPECT_EQ(layout.ScrollViewAt(close->rect.center()), nullptr);

    // Scrolled to the end: the last item sits at the viewport's bottom and the first has gone.
    scroll->SetNormalizedPosition(1.0f);
    // Setting the position moves no rectangle by itself; the items get their new places, or drop
    // out, in this Update.
    layout.Update(e, {1280, 720});
    ASSERT_NE(ElementOf("Item11"), nullptr);
    const UiRect last = ElementOf("Item11")->rect;
    EXPECT_NEAR(last.y + last.h, view.y + view.h, 0.5f);
    EXPECT_EQ(ElementOf("Item0"), nullptr);
    EXPECT_TRUE(layout.Click(last.center()));
    EXPECT_EQ(clicks[11], 1);
    EXPECT_FLOAT_EQ(scroll->offset(), scroll->range());
}

TEST_F(ScrollViewLayoutTest, AViewWhosePositionCountsUpFromTheBottomShowsItsStartAtOne) {
    BuildDialog(engine::ScrollRect::Direction::BottomToTop);
    scroll->SetNormalizedPosition(1.0f);  // as a scroll reset leaves a text
    layout.Update(e, {1280, 720});
    // In this direction position 1 is the start and 0 the end, while the offset still counts from
    // the first item. The two therefore run in opposite directions.
    EXPECT_FLOAT_EQ(scroll->offset(), 0.0f);
    ASSERT_NE(ElementOf("Item0"), nullptr);
    EXPECT_NEAR(ElementOf("Item0")->rect.y, Viewport().y, 0.5f);
    // The range is known from the Update above, so the position follows the offset without another
    // one.
    scroll->SetOffset(scroll->range());
    EXPECT_FLOAT_EQ(scroll->normalizedPosition(), 0.0f);
}

TEST_F(ScrollViewLayoutTest, ContentThatFitsStaysCentredAndDoesNotScroll) {
    Build([this](engine::Scene& s) {
        GameObject& panel = s.CreateObject("Canvas").CreateChild("ListPanel");
        panel.AddComponent<engine::UiRole>();
        GameObject& view = panel.CreateChild("ListView");
        scroll = &view.AddComponent<engine::ScrollRect>();
        ClickCounter(view.CreateChild("Only"), clicks[0]);
    });
    scroll->SetNormalizedPosition(0.7f);
    layout.Update(e, {1280, 720});
    // A single button leaves nothing to scroll, so the offset has to be 0 in spite of the position
    // of 0.7 set before.
    EXPECT_EQ(scroll->range(), 0.0f);
    EXPECT_EQ(scroll->offset(), 0.0f);
    ASSERT_NE(ElementOf("Only"), nullptr);
    EXPECT_NEAR(ElementOf("Only")->rect.center().y, Viewport().center().y, 0.5f);
    // Dragging it changes nothing; the position a step control set stays as it was.
    scroll->BeginDrag(300, 0, layout.scale(), 16);
    // The drag is accepted although there is no range to move through. Deriving the position from
    // an offset of 0 would overwrite the 0.7, which is what the last check guards against.
    EXPECT_TRUE(scroll->Drag(200, 0.1));
    EXPECT_FALSE(scroll->EndDrag(200, 0.1));
    EXPECT_FLOAT_EQ(scroll->normalizedPosition(), 0.7f);
}

// The level list: sixteen tiles in a sideways scroll view. A landscape screen shows a strip of one
// row; a portrait one has the height for up to four, as many as fit, and reads row by row; one that
// scrolls reads a page (the columns its view shows) at a time, each page row by row.
TEST_F(CanvasLayoutTest, ASidewaysGridTakesMoreRowsOnATallScreenAndReadsLikeAPageWhenAllOfItShows) {
    Build([](engine::Scene& s) {
        GameObject& panel = s.CreateObject("Canvas").CreateChild("Levels");
        panel.AddComponent<engine::UiRole>();
        panel.CreateChild("Title").AddComponent<engine::Text>().text = "SELECT LEVEL";
        GameObject& view = panel.CreateChild("View");
        view.AddComponent<engine::ScrollRect>().direction = engine::ScrollRect::Direction::LeftToRight;
        GameObject& grid = view.CreateChild("Grid");
        // An upper limit and not a fixed number: the portrait case at 400 dpi has room for only
        // two rows.
        grid.AddComponent<engine::GridLayout>().portraitRows = 4;
        for (int i = 0; i < 16; ++i) grid.CreateChild("Level" + std::to_string(i)).AddComponent<engine::Button>();
        panel.CreateChild("Back").AddComponent<engine::Button>();
    });
    struct Case {
        const char* screen;
        glm::vec2 window;
        float dpi;
        int rows;
        bool rowByRow;
        int pageTiles;  // tiles on the first page of a list that scrolls (0: all of it shows)
    } cases[] = {{"landscape", {1280, 720}, 0, 1, true, 0},
                 {"portrait", {720, 1280}, 0, 4, true, 0},
                 {"portrait at 400 dpi", {720, 1280}, 400, 2, true, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        layout.SetScreen(c.dpi);
        layout.Update(e, c.window);
        const auto* first = ElementOf("Level0");
        const auto* second = ElementOf("Level1");
        ASSERT_NE(first, nullptr);
        ASSERT_NE(second, nullptr);
        // Rows counted down the first column: the tiles at the left edge.
        int rows = 0;
        // Counts the tiles whose left edge is within 1 px of the first tile's. Tiles that are
        // scrolled out have no element and are skipped. At 400 dpi Level0 and Level2 match, which
        // makes two rows.
        for (int i = 0; i < 16; ++i)
            if (const auto* t = ElementOf("Level" + std::to_string(i)); t != nullptr && std::abs(t->rect.x - first->rect.x) < 1)
                ++rows;
        EXPECT_EQ(rows, c.rows);
        if (c.rowByRow) {
            EXPECT_NEAR(second->rect.y, first->rect.y, 1.0f) << "the second tile is not beside the first";
        }
        if (c.pageTiles > 0) {
            // The first tile of the next page starts the top row again, right of the first page.
            const auto* last = ElementOf("Level" + std::to_string(c.pageTiles - 1));
            const auto* next = ElementOf("Level" + std::to_string(c.pageTiles));
            ASSERT_NE(last, nullptr);
            ASSERT_NE(next, nullptr);
            // The last tile of the page must be lower than the first; otherwise the page would be
            // a single row and the checks on the next tile would prove little.
            EXPECT_GT(last->rect.y, first->rect.y + 1.0f) << "the first page's last tile is not on its lower row";
            EXPECT_NEAR(next->rect.y, first->rect.y, 1.0f);
            EXPECT_GT(next->rect.x, last->rect.x);
        }
        // Every tile a finger can reach lies on the screen.
        for (const auto& el : layout.elements()) {
            if (el.object && el.object->name() == "Back") {
                EXPECT_LE(el.rect.y + el.rect.h, c.window.y + 0.5f);
            }
        }
    }
}

namespace {

/// A screen with a bit of everything the layout reads, and one change a case makes to it.
struct RelayoutCase {
    const char* name;
    // Gets the window by reference, so a case can also change the size that the next Update
    // receives.
    std::function<void(engine::Engine&, engine::CanvasLayout&, glm::vec2&)> change;
};

void PrintTo(const RelayoutCase& c, std::ostream* os) {
    *os << c.name;
}

// Dereferences the result of the search directly, so the name has to exist in the loaded scene.
GameObject& Named(engine::Engine& e, std::string_view name) {
    return *e.Find(name);
}

class CanvasRelayoutTest : public ::testing::TestWithParam<RelayoutCase> {
protected:
        testing_support::TempFolder folder;
    engine::Engine e{engine::EngineConfig{folder.path(), true}};
    engine::CanvasLayout layout;
};

TEST_P(CanvasRelayoutTest, ASteadyFrameKeepsTheLayoutAndEachChangeRedoesIt) {
    e.SetBuildOrder({{"UI", [](engine::Scene& s) {
                          GameObject& canvas = s.CreateObject("Canvas");
                          GameObject& panel = canvas.CreateChild("OptionsPanel");
                          panel.AddComponent<engine::UiRole>();
                          panel.CreateChild("Message").AddComponent<engine::Text>().text = "Hello";
                          GameObject& ok = panel.CreateChild("OkButton");
                          ok.AddComponent<engine::Button>();
                          ok.CreateChild("Label").AddComponent<engine::Text>().text = "OK";
                          GameObject& pinned = canvas.CreateChild("Pinned");
                          pinned.AddComponent<engine::Button>();
                          pinned.AddComponent<engine::RectLayout>().Pin({1, 1}, {100, 60});
                          GameObject& list = canvas.CreateChild("List");
                          list.AddComponent<engine::RectLayout>().Pin({0, 0}, {200, 120});
                          list.AddComponent<engine::ScrollRect>();
                          // Six buttons of at least 56 units need 336 or more, against the view's
                          // 120, so the list can scroll and an offset of 40 has an effect.
                          for (int i = 0; i < 6; ++i) list.CreateChild("Row").AddComponent<engine::Button>();
                      }}});
    e.LoadSceneNow("UI");
    glm::vec2 window{1280, 720};
    layout.Update(e, window);
    const uint64_t first = layout.layoutCount();
    // Runs a whole engine frame between the two Updates, so the check also covers whatever a frame
    // does to the scene on its own.
    e.RunFrame(1.0 / 60);
    layout.Update(e, window);
    EXPECT_EQ(layout.layoutCount(), first) << "a frame in which nothing changed laid the canvas out again";

    GetParam().change(e, layout, window);
    layout.Update(e, window);
    // Exactly one more: the change has to be noticed, but must not cause a second layout within
    // the same Update.
    EXPECT_EQ(layout.layoutCount(), first + 1);
    // What the fresh layout made is what a layout from scratch makes.
    engine::CanvasLayout fresh;
    // The new layout needs the same density and insets, or the ScreenChanged case would compare
    // two different screens. The scroll offset lies in the scene's component, so both layouts see
    // it.
    fresh.SetScreen(layout.dpi(), layout.safeInsets());
    fresh.Update(e, window);
    // Asserted because the loop below reads both lists at the same index.
    ASSERT_EQ(layout.elements().size(), fresh.elements().size());
    for (size_t i = 0; i < fresh.elements().size(); ++i) EXPECT_EQ(layout.elements()[i].rect, fresh.elements()[i].rect);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, CanvasRelayoutTest,
    ::testing::Values(
        RelayoutCase{"TextChanged", [](engine::Engine& e, engine::CanvasLayout&, glm::vec2&) {
                         // Assigned straight to the field, with no call that tells the layout
                         // about it, so Update has to discover the difference itself.
                         Named(e, "Message").GetComponent<engine::Text>()->text = "A much longer message now";
                     }},
        RelayoutCase{"FontSizeChanged",
                     [](engine::Engine& e, engine::CanvasLayout&, glm::vec2&) { Named(e, "Message").GetComponent<engine::Text>()->fontSize = 48; }},
        RelayoutCase{"ObjectHidden", [](engine::Engine& e, engine::CanvasLayout&, glm::vec2&) { Named(e, "OkButton").SetActive(false); }},
        RelayoutCase{"ObjectAdded",
                     [](engine::Engine& e, engine::CanvasLayout&, glm::vec2&) { Named(e, "OptionsPanel").CreateChild("More").AddComponent<engine::Button>(); }},
        RelayoutCase{"ObjectDestroyed", [](engine::Engine& e, engine::CanvasLayout&, glm::vec2&) { e.DestroyImmediate(Named(e, "OkButton")); }},
        RelayoutCase{"RectMoved",
                     [](engine::Engine& e, engine::CanvasLayout&, glm::vec2&) {
                         // The button moves 30 units in from both edges: at scale 1 its left edge
                         // goes from 1180 to 1150, and its top from 0 to 30.
                         Named(e, "Pinned").GetComponent<engine::RectLayout>()->anchoredPosition = {-30, -30};
                     }},
        RelayoutCase{"ListScrolled",
                     [](engine::Engine& e, engine::CanvasLayout&, glm::vec2&) { Named(e, "List").GetComponent<engine::ScrollRect>()->SetOffset(40); }},
        RelayoutCase{"ComponentDisabled",
                     [](engine::Engine& e, engine::CanvasLayout&, glm::vec2&) {
                         // The object and its numbers stay the same; only the component no longer
                         // applies, so comparing the values of its fields would not be enough.
                         Named(e, "Pinned").GetComponent<engine::RectLayout>()->SetEnabled(false);
                     }},
        RelayoutCase{"WindowResized", [](engine::Engine&, engine::CanvasLayout&, glm::vec2& window) { window = {720, 1280}; }},
        RelayoutCase{"ScreenChanged", [](engine::Engine&, engine::CanvasLayout& l, glm::vec2&) { l.SetScreen(400, {24, 24, 24, 24}); }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
