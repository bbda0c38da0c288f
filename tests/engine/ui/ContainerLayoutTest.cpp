/*
 * Builds small interface scenes in a real engine, lays them out on a 1280×720 window and compares
 * the resulting rectangles, draw order, taps and scroll range with values worked out by hand. Each
 * test hands a scene builder to Build, which loads the scene and runs one layout update; the test
 * then finds drawn elements by object name and checks them. Text is measured by HalfEm instead of
 * a real font, so expected widths follow from letter counts. The last test also changes live
 * components and updates again, to see when the layout is redone.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasLayout.h"
#include "engine/ui/ColumnContainer.h"
#include "engine/ui/GridContainer.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutItem.h"
#include "engine/ui/MarginContainer.h"
#include "engine/ui/ModalPanel.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/RowContainer.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/StackContainer.h"
#include "engine/ui/Text.h"
#include "tests/support/TempFolder.h"

namespace {

using engine::GameObject;
using engine::UiRect;

/// Half a font size a letter (16 units at the default 32): widths the tests can work out by hand.
float HalfEm(std::string_view text, float size) {
    // Counts bytes, so "Hello" at size 32 is 5 * 32 * 0.5 = 80 wide; keep test words to plain
    // ASCII or the hand-worked widths no longer hold.
    return static_cast<float>(text.size()) * size * 0.5f;
}

/// An engine with one scene built by the test and a layout over it, on a 1280×720 window (one window
/// pixel a canvas unit; the window's y runs down from the top).
class ContainerLayoutTest : public ::testing::Test {
protected:
    // Loads the scene and lays it out once, so elements are ready on return. The builder has run
    // by then, which is why tests can use component pointers captured inside it. A test may call
    // this repeatedly; each builder should then take its pointers afresh.
    void Build(std::function<void(engine::Scene&)> build) {
        e.SetBuildOrder({{"UI", std::move(build)}});
        e.LoadSceneNow("UI");
        layout.Update(e, {1280, 720});
    }
    // Finds the element an object draws as its own content, or null. Backdrops are skipped because
    // a panel's card carries the panel's name too; tests that want the card walk the elements
    // themselves. The pointer refers into the layout's list, so look it up again after an update.
    const engine::UiElement* ElementOf(const std::string& name) const {
        for (const auto& el : layout.elements())
            if (!el.backdrop && el.object && el.object->name() == name) return &el;
        return nullptr;
    }
    UiRect RectOf(const std::string& name) const {
        const engine::UiElement* el = ElementOf(name);
        // EXPECT rather than ASSERT, since gtest's ASSERT macros return without a value and cannot
        // be used in a function that returns one. A missing element yields an empty rectangle and
        // the test carries on, already marked as failed.
        EXPECT_NE(el, nullptr) << name << " is not drawn";
        return el != nullptr ? el->rect : UiRect{};
    }
    /// A picture child of `parent` asking for `size`.
    static GameObject& Box(GameObject& parent, std::string name, glm::vec2 size, bool expandX = false) {
        // The sprite gives the child something to draw, so that ElementOf can find it; the size
        // comes from the LayoutItem. Returning the object lets a caller add more, such as a
        // RectLayout.
        GameObject& g = parent.CreateChild(std::move(name));
        g.AddComponent<engine::Image>().sprite = "tile";
        auto& item = g.AddComponent<engine::LayoutItem>();
        item.preferredSize = size;
        item.expand.x = expandX;
        return g;
    }

    // Declared before the engine because members are built in order and the engine's config takes
    // this folder's path; destruction runs in reverse, so the folder outlasts the engine.
    testing_support::TempFolder folder;
    engine::Engine e{engine::EngineConfig{folder.path(), true}};
    engine::CanvasLayout layout{HalfEm};
};

// Compares with a tolerance of 0.01 because centring and fractional paddings are worked out in
// floats.
void ExpectRect(const UiRect& r, const UiRect& want, const std::string& what) {
    EXPECT_NEAR(r.x, want.x, 0.01f) << what;
    EXPECT_NEAR(r.y, want.y, 0.01f) << what;
    EXPECT_NEAR(r.w, want.w, 0.01f) << what;
    EXPECT_NEAR(r.h, want.h, 0.01f) << what;
}

// Runs one table through the same three checks: every builder must create drawn children named A,
// B and C, wherever they sit in the tree.
TEST_F(ContainerLayoutTest, EachContainerPlacesItsChildrenByItsOwnRules) {
    struct Case {
        const char* name;
        std::function<void(GameObject& root)> build;  // children A, B, C
        UiRect a, b, c;                               // window pixels, y down
    };
    const Case cases[] = {
        {"row from the top left",
         [](GameObject& root) {
             // Each x is the previous right edge plus the gap: B at 100 + 10 = 110, C at 110 + 200
             // + 10 = 320. Start on the cross axis keeps the taller C level with the others at y
             // 0.
             auto& row = root.AddComponent<engine::RowContainer>();
             row.spacing = 10;
             row.align = row.crossAlign = engine::BoxContainer::Align::Start;
             Box(root, "A", {100, 50});
             Box(root, "B", {200, 50});
             Box(root, "C", {100, 80});
         },
         {0, 0, 100, 50},
         {110, 0, 200, 50},
         {320, 0, 100, 80}},
        {"centred column",
         [](GameObject& root) {
             // Leaves both alignments at their defaults, which the expected values show to be
             // centred. The column is 3 * 50 + 2 * 10 = 170 tall, so it starts at (720 - 170) / 2
             // = 275; each child is centred by its own width, B at (1280 - 200) / 2 = 540.
             root.AddComponent<engine::ColumnContainer>().spacing = 10;
             Box(root, "A", {100, 50});
             Box(root, "B", {200, 50});
             Box(root, "C", {100, 50});
         },
         {590, 275, 100, 50},
         {540, 335, 200, 50},
         {590, 395, 100, 50}},
        {"row whose middle child takes the spare room",
         [](GameObject& root) {
             auto& row = root.AddComponent<engine::RowContainer>();
             row.spacing = 10;
             // Fill stretches the children from 50 to the full 720. Only B expands along the row,
             // so it gets 1280 - 2 * 100 - 2 * 10 = 1060 and pushes C to the right edge.
             row.crossAlign = engine::BoxContainer::Align::Fill;
             Box(root, "A", {100, 50});
             Box(root, "B", {100, 50}, true);
             Box(root, "C", {100, 50});
         },
         {0, 0, 100, 720},
         {110, 0, 1060, 720},
         {1180, 0, 100, 720}},
        {"grid of two columns reads as a page",
         [](GameObject& root) {
             auto& grid = root.AddComponent<engine::GridContainer>();
             grid.columns = 2;
             // The cell size wins over the children's 10×10. Two cells and a gap make 210 each
             // way, so the grid starts at ((1280 - 210) / 2, (720 - 210) / 2) = (535, 255), and C
             // wraps to the second row at 255 + 110 = 365.
             grid.cellSize = {100, 100};
             grid.spacing = 10;
             Box(root, "A", {10, 10});
             Box(root, "B", {10, 10});
             Box(root, "C", {10, 10});
         },
         {535, 255, 100, 100},
         {645, 255, 100, 100},
         {535, 365, 100, 100}},
        {"stack by anchors, margin round a filling child",
         [](GameObject& root) {
             root.AddComponent<engine::StackContainer>();
             // Anchors run upwards, unlike window pixels: {1, 1} is the top right corner, so A
             // lands at x 1280 - 100 = 1180 and y 0.
             Box(root, "A", {0, 0}).AddComponent<engine::RectLayout>().Pin({1, 1}, {100, 40});
             GameObject& frame = root.CreateChild("Frame");
             // The four sides are unequal so that a mix-up shows. The order is left, top, right,
             // bottom: B gets 1280 - 20 - 40 = 1220 by 720 - 30 - 50 = 640.
             frame.AddComponent<engine::MarginContainer>().padding = {20, 30, 40, 50};
             Box(frame, "B", {0, 0});
             Box(root, "C", {0, 0});  // no rect: fills the stack
         },
         {1180, 0, 100, 40},
         {20, 30, 1220, 640},
         {0, 0, 1280, 720}},
    };
    for (const Case& c : cases) {
        Build([&](engine::Scene& s) { c.build(s.CreateObject("Screen")); });
        ExpectRect(RectOf("A"), c.a, std::string(c.name) + ": A");
        ExpectRect(RectOf("B"), c.b, std::string(c.name) + ": B");
        ExpectRect(RectOf("C"), c.c, std::string(c.name) + ": C");
    }
}

// Four buttons stand in one row with no spacing, so each expected x is the sum of the widths
// before it, and a wrong width also shows up in the buttons that follow.
TEST_F(ContainerLayoutTest, ButtonsKeepTheTouchMinimumAndTheirIconPlacementIsSaidNotGuessed) {
    Build([](engine::Scene& s) {
        GameObject& root = s.CreateObject("Screen");
        auto& row = root.AddComponent<engine::RowContainer>();
        row.spacing = 0;
        row.align = row.crossAlign = engine::BoxContainer::Align::Start;
        // Asked for 30×30: a finger needs the touch minimum.
        GameObject& small = root.CreateChild("Small");
        small.AddComponent<engine::Button>();
        small.AddComponent<engine::LayoutItem>().preferredSize = {30, 30};
        // An icon button by its rule, whatever its picture is called.
        GameObject& icon = root.CreateChild("Icon");
        icon.AddComponent<engine::Button>();
        icon.AddComponent<engine::LayoutItem>().icon = engine::SizeRule::IconPlacement::Only;
        icon.CreateChild("Picture").AddComponent<engine::Image>().sprite = "arrow";
        // Words led by an icon: the words keep right of it.
        GameObject& sound = root.CreateChild("Sound");
        sound.AddComponent<engine::Button>();
        sound.AddComponent<engine::LayoutItem>().icon = engine::SizeRule::IconPlacement::Leading;
        sound.CreateChild("Mark").AddComponent<engine::Image>().sprite = "icon:check";
        sound.CreateChild("Caption").AddComponent<engine::Text>().text = "Sound";
        // The same children without the rule: words fill the button, the picture is just a picture.
        GameObject& plain = root.CreateChild("Plain");
        plain.AddComponent<engine::Button>();
        plain.CreateChild("PlainMark").AddComponent<engine::Image>().sprite = "icon:check";
        plain.CreateChild("PlainCaption").AddComponent<engine::Text>().text = "Sound";
    });
    // Taken from the layout's own constant, so the expectations follow if the minimum changes.
    const float min = engine::CanvasLayout::kMinTarget;
    ExpectRect(RectOf("Small"), {0, 0, min, min}, "small button");
    ExpectRect(RectOf("Icon"), {min, 0, 76, 76}, "icon button");
    // "Sound" is 80 wide: with 48 of padding and the icon's 70.4 it makes the button.
    const UiRect sound = RectOf("Sound");
    // The width is 80 + 48 + 70.4 = 198.4, starting where the icon button ends.
    ExpectRect(sound, {min + 76, 0, 80 + 48 + 64 * 1.1f, 64}, "leading-icon button");
    // The words start 54.4 in and get 198.4 - 70.4 = 128, which leaves 16 free at the button's
    // right end.
    ExpectRect(RectOf("Caption"), {sound.x + 64 * 0.85f, 0, sound.w - 64 * 1.1f, 64},
               "words beside the icon");
    const UiRect plain = RectOf("Plain");
    ExpectRect(plain, {sound.x + sound.w, 0, 80 + 48, 64}, "button without the rule");
    ExpectRect(RectOf("PlainCaption"), plain, "words over the whole button");
}

// Checks the order of the drawn elements first, then taps three points to see that input follows
// the same order.
TEST_F(ContainerLayoutTest, AModalPanelVeilsTheScreenAndIsDrawnAndTappedOverItsLaterSiblings) {
    // The listeners hold references to these counters, so taps must happen while this test body is
    // running.
    int behind = 0, ok = 0;
    Build([&](engine::Scene& s) {
        GameObject& root = s.CreateObject("Screen");
        root.AddComponent<engine::StackContainer>();
        GameObject& dialog = root.CreateChild("Dialog");
        dialog.AddComponent<engine::ModalPanel>();
        dialog.AddComponent<engine::ColumnContainer>();
        dialog.AddComponent<engine::LayoutItem>().role = engine::SizeRule::Role::Panel;
        dialog.AddComponent<engine::RectLayout>().Pin({0.5f, 0.5f}, {400, 200});
        GameObject& okButton = dialog.CreateChild("Ok");
        okButton.AddComponent<engine::Button>().AddListener([&ok] { ++ok; });
        // Later in the hierarchy, so drawn over the dialog were it not modal.
        GameObject& under = root.CreateChild("Under");
        under.AddComponent<engine::Button>().AddListener([&behind] { ++behind; });
        // At 600×300 this button reaches 100 past the dialog's sides and 50 past its top and
        // bottom, which leaves a rim that only the veil covers.
        under.AddComponent<engine::RectLayout>().Pin({0.5f, 0.5f}, {600, 300});
    });
    const auto& elements = layout.elements();
    ASSERT_FALSE(elements.empty());
    // The element count stands for "not found", as no index can equal it.
    size_t veil = elements.size(), card = elements.size(), under = elements.size();
    for (size_t i = 0; i < elements.size(); ++i) {
        // The scrim is tested before the backdrop so that a veil which is also flagged as a
        // backdrop is not taken for the card.
        if (elements[i].scrim)
            veil = i;
        else if (elements[i].backdrop)
            card = i;
        else if (elements[i].object->name() == "Under")
            under = i;
    }
    ASSERT_LT(veil, elements.size());
    ExpectRect(elements[veil].rect, {0, 0, 1280, 720}, "veil");
    ExpectRect(elements[card].rect, {440, 260, 400, 200}, "card");
    // A higher index is drawn later, hence on top. An "Under" that was never found keeps the
    // element count as its index and fails here as well.
    EXPECT_LT(under, veil);
    EXPECT_LT(veil, card);
    const UiRect okRect = RectOf("Ok");
    // All three points lie inside "Under", which spans 340 to 940 by 210 to 510, so its counter
    // staying at 0 shows that the button, the card and the veil each keep the tap from it.
    EXPECT_TRUE(layout.Click(okRect.center()));
    EXPECT_FALSE(layout.Click({450, 270}));  // on the card, off its button
    EXPECT_FALSE(layout.Click({345, 215}));  // on the button under the veil
    EXPECT_EQ(ok, 1);
    EXPECT_EQ(behind, 0);
}

TEST_F(ContainerLayoutTest, ADialogInsideAnOlderScreenIsCentredAtTheSizeItsColumnAsksFor) {
    Build([](engine::Scene& s) {
        GameObject& canvas = s.CreateObject("Canvas");
        canvas.CreateChild("Balance").AddComponent<engine::Text>().text = "500";
        GameObject& dialog = canvas.CreateChild("Dialog");
        dialog.AddComponent<engine::ModalPanel>();
        auto& item = dialog.AddComponent<engine::LayoutItem>();
        item.role = engine::SizeRule::Role::Panel;
        // Without fill on either axis the dialog takes the size its column asks for instead of the
        // screen's.
        item.fill = {false, false};
        auto& column = dialog.AddComponent<engine::ColumnContainer>();
        column.padding = 20;
        column.spacing = 10;
        column.crossAlign = engine::BoxContainer::Align::Fill;
        dialog.CreateChild("Message").AddComponent<engine::Text>().text = "Hello";
        GameObject& ok = dialog.CreateChild("Ok");
        ok.AddComponent<engine::Button>();
        ok.CreateChild("Label").AddComponent<engine::Text>().text = "Ok";
    });
    // "Hello" is 80 by 40; "Ok" and its padding 80 by a button's 64; 20 round them on the card.
    const engine::UiElement* card = nullptr;
    for (const auto& el : layout.elements())
        if (el.backdrop && !el.scrim && el.object->name() == "Dialog") card = &el;
    ASSERT_NE(card, nullptr);
    // Width is 80 + 2 * 20 = 120 and height 40 + 10 + 64 + 2 * 20 = 154, centred at ((1280 - 120)
    // / 2, (720 - 154) / 2) = (580, 283). The button then sits at 303 + 40 + 10 = 353.
    ExpectRect(card->rect, {580, 283, 120, 154}, "card");
    ExpectRect(RectOf("Message"), {600, 303, 80, 40}, "message");
    ExpectRect(RectOf("Ok"), {600, 353, 80, 64}, "button as wide as the column");
    // The modal dialog covers the older screen but does not remove it from the drawn elements.
    EXPECT_NE(ElementOf("Balance"), nullptr);
}

TEST_F(ContainerLayoutTest, ADialogTallerThanTheScreenScrollsItsColumnAndOneThatFitsDoesNot) {
    struct Case {
        int buttons;
        float range;  // how far the column scrolls
    } cases[] = {{3, 0.0f},
                 // Buttons give up height down to the touch minimum and gaps close up before it scrolls.
                 {12, 12 * engine::CanvasLayout::kMinTarget + 11 * engine::BoxContainer::kLeastSpacing + 2 * 20 - 720.0f}};
    // Three buttons need 3 * 64 + 2 * 10 + 40 = 252 and fit. Twelve would need 918 at full size,
    // more than 720, so they are squeezed first and only the remainder scrolls.
    for (const Case& c : cases) {
        engine::ScrollRect* scroll = nullptr;
        Build([&](engine::Scene& s) {
            GameObject& dialog = s.CreateObject("Dialog");
            auto& item = dialog.AddComponent<engine::LayoutItem>();
            item.role = engine::SizeRule::Role::Panel;
            item.fill = {false, false};
            auto& column = dialog.AddComponent<engine::ColumnContainer>();
            column.padding = 20;
            column.spacing = 10;
            scroll = &dialog.AddComponent<engine::ScrollRect>();
            for (int i = 0; i < c.buttons; ++i) {
                GameObject& b = dialog.CreateChild("Button" + std::to_string(i));
                b.AddComponent<engine::Button>();
                b.AddComponent<engine::LayoutItem>().preferredSize = {200, 64};
            }
        });
        EXPECT_NEAR(scroll->range(), c.range, 0.01f) << c.buttons;
        const engine::UiElement* first = ElementOf("Button0");
        ASSERT_NE(first, nullptr);
        // The column starts at the top of the card (20 in), and a long one is clipped to the screen.
        const float top = c.range > 0 ? 20.0f : (720.0f - (c.buttons * 64 + (c.buttons - 1) * 10 + 40)) * 0.5f + 20;
        EXPECT_NEAR(first->rect.y, top, 0.01f) << c.buttons;
        // Holds in both cases: content of a scrolling column is marked as clipped even when there
        // is nothing to scroll.
        EXPECT_EQ(first->clipped, true);
        if (c.range > 0) {
            // The last runs past the foot of the screen until the column is scrolled.
            const engine::UiElement* last = ElementOf("Button11");
            ASSERT_NE(last, nullptr);
            EXPECT_GT(last->rect.y + last->rect.h, 720.0f);
            // The card is 200 + 2 * 20 = 240 wide and centred, so its left edge is (1280 - 240) /
            // 2 = 520.
            ExpectRect(last->clip, {520, 0, 240, 720}, "the view is the card, as tall as the screen");
        }
    }
}

// Counts layout passes: updates without a change must add none, and each kind of change exactly
// one.
TEST_F(ContainerLayoutTest, ASteadyFrameKeepsTheLayoutAndAChangeOfTextRuleOrContainerRedoesIt) {
    engine::Text* words = nullptr;
    engine::LayoutItem* item = nullptr;
    engine::BoxContainer* column = nullptr;
    Build([&](engine::Scene& s) {
        GameObject& root = s.CreateObject("Screen");
        column = &root.AddComponent<engine::ColumnContainer>();
        column->align = engine::BoxContainer::Align::Start;
        column->spacing = 10;
        words = &root.CreateChild("Words").AddComponent<engine::Text>();
        words->text = "Hello";
        item = Box(root, "Tile", {100, 50}).GetComponent<engine::LayoutItem>();
    });
    const uint64_t first = layout.layoutCount();
    layout.Update(e, {1280, 720});
    layout.Update(e, {1280, 720});
    EXPECT_EQ(layout.layoutCount(), first);
    ExpectRect(RectOf("Words"), {600, 0, 80, 40}, "five letters");

    struct Step {
        const char* what;
        std::function<void()> change;
        UiRect tile;
    } steps[] = {
        {"longer words", [&] { words->text = "Hello there"; }, {590, 50, 100, 50}},
        {"a bigger tile",
         [&] {
             item->preferredSize = {200, 60};
         },
         {540, 50, 200, 60}},
        {"more spacing", [&] { column->spacing = 30; }, {540, 70, 200, 60}},
        {"a second line", [&] { words->text = "Hello\nthere"; }, {540, 110, 200, 60}},
    };
    for (const Step& step : steps) {
        // The components are changed in place with no call to the layout, so the update has to
        // notice the difference by itself.
        const uint64_t before = layout.layoutCount();
        step.change();
        layout.Update(e, {1280, 720});
        EXPECT_EQ(layout.layoutCount(), before + 1) << step.what;
        ExpectRect(RectOf("Tile"), step.tile, step.what);
    }
}

}  // namespace
