// Every screen a player reaches, laid out for phones at 400 dpi with a notch's safe inset, in
// portrait and in landscape (the shortest an 800x360 dp phone, as the browser build is tested on), and a
// 1280x720 desktop window: each tappable button sits inside the safe area, is at least 48 dp on both
// sides, overlaps no other and no banner ad, nothing covers part of it, and each label's words fit
// inside its rect at a readable size, with the player's larger text too (then no label under 3.5 mm;
// a column that outgrows the screen scrolls, and is checked scrolled to its end as well), and no
// label's words lie on a button other than the one they caption.
// On the driving screens, in every mobile-control mode, no tappable button lies under the driving HUD
// drawn over the canvas (the pedals, the steering, the speedometer and the minimap).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/bindings/Value.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasLayout.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextRun.h"
#include "game/core/LargerText.h"
#include "game/gameplay/CheckpointMngr.h"
#include "game/gameplay/TutorialHints.h"
#include "game/promo/CrossPromo.h"
#include "kits/ads/AdOverlay.h"
#include "kits/input/DrivingControlsArea.h"
#include "kits/input/TouchDriver.h"
#include "kits/vehicle/VehicleSettings.h"
#include "tests/support/GameFixture.h"

namespace {

/// The phones every screen is checked on at 400 dpi: held upright, sideways, and a small one sideways
/// (800x360 dp, as the browser build is tested on).
const glm::vec2 kPhones[] = {{720, 1280}, {2400, 1080}, {2000, 900}};

constexpr float kInset = 24.0f;  // a rounded corner's worth, on every edge

/// A screen of some size and density, and the safe inset on each of its edges.
struct Display {
    glm::vec2 pixels;
    float dpi;
    float inset = kInset;
};
/// The phones, the browser's small phone as a 420 dpi page without a notch, and a 1280x720 window
/// at the baseline density, as the desktop shows the game.
const Display kDisplays[] = {{kPhones[0], 400}, {kPhones[1], 400}, {kPhones[2], 400},
                             {{2100, 945}, 420, 0}, {{1280, 720}, 160}};

/// A player's tap: an operation called on the first live component of a type, then `wait` seconds of play.
struct Step {
    const char* type;
    const char* op;
    double wait = 0.5;
    std::vector<engine::Value> args = {};
};

struct Screen {
    const char* name;
    const char* scene;
    std::vector<Step> steps;  // called in order
    /// Seconds the scene runs before the first step: the menu's banner ad is up after about 2 s.
    double settle = 1.0;
    /// The banner ad shows on this screen: the test then also checks the banner is clear of buttons.
    bool banner = false;
    /// The cross-promotion icon is up, as once the publisher's feed has arrived.
    bool promotion = false;
    /// The driving HUD shows: checked in each control mode.
    bool driving = false;
    /// A button of this name must be on offer, so the screen is checked with it.
    const char* offers = nullptr;
    /// Checked with the HUD mirrored for the left hand as well.
    bool bothHands = false;
};

void PrintTo(const Screen& s, std::ostream* os) {
    *os << s.name;
}

constexpr float kDpi = 400.0f;
constexpr float kMinTextPx = 2.5f / 25.4f * kDpi;

/// The part of an element that is drawn: its rect, cut to its scroll view's viewport.
engine::UiRect Shown(const engine::UiElement& el) {
    if (!el.clipped) return el.rect;
    const float x0 = std::max(el.rect.x, el.clip.x), y0 = std::max(el.rect.y, el.clip.y);
    const float x1 = std::min(el.rect.x + el.rect.w, el.clip.x + el.clip.w);
    const float y1 = std::min(el.rect.y + el.rect.h, el.clip.y + el.clip.h);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

class ScreenLayoutTest : public testing_support::GameFixture, public ::testing::WithParamInterface<Screen> {};

TEST_P(ScreenLayoutTest, ButtonsAreFingerSizedApartAndInsideTheSafeAreaAndLabelsFit) {
    const Screen& screen = GetParam();
    Load(screen.scene);
    Run(screen.settle);
    for (const Step& step : screen.steps) {
        engine::Component* c = e.FindComponentByType(step.type);
        ASSERT_NE(c, nullptr) << step.type;
        ASSERT_TRUE(e.CallOperation(*c, step.op, step.args)) << step.type << "." << step.op;
        Run(step.wait);
    }
    if (screen.promotion) {
        auto* promo = static_cast<game::CrossPromo*>(e.FindComponentByType("CrossPromo"));
        ASSERT_NE(promo, nullptr);
        ASSERT_NE(promo->CrossPromoGO.Get(), nullptr);
        promo->CrossPromoGO->SetActive(true);
        promo->cpIcon->gameObject().SetActive(true);
    }
    const auto* overlay = static_cast<const kits::AdOverlay*>(e.FindComponentByType("AdOverlay"));
    const engine::GameObject* bannerBox = overlay != nullptr ? overlay->bannerBox.Get() : nullptr;
    const bool bannerShown = bannerBox != nullptr && bannerBox->activeInHierarchy();
    if (screen.banner) {
        ASSERT_TRUE(bannerShown) << "the banner ad is not up: the test would not check it";
    }
    using kits::MobileController;
    std::vector<MobileController> modes{kits::VehicleSettings::Of(e).mobileController};
    if (screen.driving) modes = {MobileController::TouchScreen, MobileController::Gyro, MobileController::SteeringWheel};
    // Driving, each mode right- and left-handed (the HUD mirrored).
    std::vector<bool> hands{false};
    if (screen.driving || screen.bothHands) hands = {false, true};
    for (const float textFloor : {0.0f, game::LargerText::kMillimetres})
    for (const MobileController mode : modes)
    for (const bool leftHanded : hands)
    for (const Display& display : kDisplays) {
        const glm::vec2 pixels = display.pixels;
        const float inset = display.inset;
        const float minTarget = 48.0f * display.dpi / 160.0f;
        const float minTextPx = 2.5f / 25.4f * display.dpi;
        SCOPED_TRACE(::testing::Message() << pixels.x << "x" << pixels.y << " at " << display.dpi
                                          << " dpi, control mode " << static_cast<int>(mode) << (leftHanded ? " left-handed" : "") << (textFloor > 0 ? " larger text" : ""));
        kits::VehicleSettings::Of(e).mobileController = mode;
        kits::VehicleSettings::Of(e).leftHanded = leftHanded;
        engine::CanvasLayout layout;
        layout.SetScreen(display.dpi, {inset, inset, inset, inset});
        layout.SetTextFloor(textFloor);
        layout.Update(e, pixels);
        bool offered = screen.offers == nullptr;
        // A column taller than the screen scrolls: checked as it opens, and scrolled to its end.
        std::vector<engine::ScrollRect*> views;
        for (const engine::UiElement& el : layout.elements())
            if (engine::ScrollRect* view = el.scroll.Get(); view != nullptr && view->range() > 0) views.push_back(view);
        for (int scrolled = 0; scrolled < (views.empty() ? 1 : 2); ++scrolled) {
        SCOPED_TRACE(scrolled > 0 ? "scrolled to the end" : "");
        if (scrolled > 0) {
            for (engine::ScrollRect* view : views) view->SetOffset(view->range());
            layout.Update(e, pixels);
        }
        const engine::UiElement* banner = nullptr;
        for (const engine::UiElement& el : layout.elements())
            if (bannerShown && el.object.Get() == bannerBox) banner = &el;
        if (bannerShown) {
            ASSERT_NE(banner, nullptr) << "the banner is up but not drawn";
        }
        std::vector<const engine::UiElement*> buttons;
        // Where each button comes in the draw order: the banner lies over all of the canvas.
        std::vector<size_t> buttonOrder;
        if (banner != nullptr) {
            buttons.push_back(banner);
            buttonOrder.push_back(SIZE_MAX);
        }
        // The driving HUD where the app draws it: the controls as the touch driver arranges them, and
        // the dial and the map while they show.
        std::vector<std::pair<std::string, engine::UiRect>> hud;
        if (screen.driving) {
            kits::TouchDriver touch;
            touch.Arrange(pixels, layout.scale(), {inset, inset, inset, inset}, mode, leftHanded);
            const char* names[] = {"gas pedal", "brake pedal", "left button", "right button", "wheel", "recenter button"};
            for (int c = 0; c < 6; ++c)
                if (touch.Shown(static_cast<kits::TouchControl>(c)))
                    hud.emplace_back(names[c], touch.rect(static_cast<kits::TouchControl>(c)));
            if (mode == MobileController::Gyro) hud.emplace_back("tilt gauge", touch.ToWindow(touch.hud().tiltGauge));
            const auto* area = static_cast<const kits::DrivingControlsArea*>(e.FindComponentByType("DrivingControlsArea"));
            ASSERT_NE(area, nullptr) << "the driving canvas reserves nothing";
            if (area->ReadoutsShown() && !layout.yielded()) {
                hud.emplace_back("speedometer", touch.ToWindow(touch.hud().speedometer));
                hud.emplace_back("minimap", touch.ToWindow(touch.hud().minimap));
            }
        }
        auto overlap = [](const engine::UiRect& r, const engine::UiRect& o) {
            return r.x < o.x + o.w && o.x < r.x + r.w && r.y < o.y + o.h && o.y < r.y + r.h;
        };
        // Where each label's words are drawn (a centred block, cut to its scroll view), in draw order.
        struct Words {
            size_t order;
            const engine::GameObject* object;
            engine::UiRect ink;
        };
        std::vector<Words> words;
        const auto& elements = layout.elements();
        for (size_t index = 0; index < elements.size(); ++index) {
            const engine::UiElement& el = elements[index];
            const engine::GameObject* g = el.object.Get();
            if (g == nullptr || el.backdrop) continue;
            const engine::UiRect& r = el.rect;
            const auto* b = g->GetComponent<engine::Button>();
            // Only what a finger can reach: a button another one or a panel covers is not on offer.
            if (b != nullptr && layout.ButtonAt(r.center()) == b) {
                SCOPED_TRACE(g->name());
                // In a scrolling column only the part inside the view is drawn.
                const engine::UiRect shown = Shown(el);
                EXPECT_GE(shown.x, inset - 0.5f);
                EXPECT_GE(shown.y, inset - 0.5f);
                EXPECT_LE(shown.x + shown.w, pixels.x - inset + 0.5f);
                EXPECT_LE(shown.y + shown.h, pixels.y - inset + 0.5f);
                EXPECT_GE(std::min(r.w, r.h), minTarget - 0.5f);
                for (const engine::UiElement* other : buttons)
                    EXPECT_FALSE(overlap(r, other->rect)) << "overlaps " << other->object.Get()->name();
                for (const auto& [what, o] : hud) EXPECT_FALSE(overlap(r, o)) << "lies under the " << what;
                // A finger anywhere on it reaches it: no card or button lies over a part of it.
                for (const glm::vec2 corner : {glm::vec2(r.x + 1, r.y + 1), glm::vec2(r.x + r.w - 1, r.y + 1),
                                               glm::vec2(r.x + 1, r.y + r.h - 1), glm::vec2(r.x + r.w - 1, r.y + r.h - 1)})
                    if (el.Shows(corner)) {  // a tile half scrolled out of its list shows only part
                        EXPECT_EQ(layout.ButtonAt(corner), b) << "partly covered at " << corner.x << "," << corner.y;
                    }
                buttons.push_back(&el);
                buttonOrder.push_back(index);
                if (screen.offers != nullptr && g->name() == screen.offers) offered = true;
            }
            const auto* t = g->GetComponent<engine::Text>();
            if (t == nullptr || t->VisibleText().empty()) continue;
            SCOPED_TRACE(g->name() + " \"" + t->VisibleText() + "\"");
            const float size = el.fontSize;
            EXPECT_GE(size * layout.scale(), minTextPx) << "text under 2.5 mm";
            EXPECT_GE(size * layout.scale(), textFloor / 25.4f * display.dpi - 0.01f) << "larger text under its floor";
            const float wrap = std::min(el.wrapWidth > 0 ? el.wrapWidth : r.w / layout.scale(), r.w / layout.scale());
            const auto lines = engine::WrapRuns(engine::SplitColorRuns(t->text, glm::vec4(1)), size, wrap * 1.001f + 0.5f,
                                                layout.measure());
            float block = 0;
            for (const auto& line : lines) {
                float w = 0;
                for (const auto& run : line) w += layout.measure()(run.text, size);
                EXPECT_LE(w * layout.scale(), r.w + 1.0f) << "a line runs out of its rect";
                block = std::max(block, w * layout.scale());
            }
            const float blockHeight = static_cast<float>(lines.size()) * size * 1.25f * layout.scale();
            const engine::UiRect ink{r.x + (r.w - block) * 0.5f, r.y + (r.h - blockHeight) * 0.5f, block, blockHeight};
            const engine::UiRect shown = Shown(el);
            const float x0 = std::max(ink.x, shown.x), y0 = std::max(ink.y, shown.y);
            const float x1 = std::min(ink.x + ink.w, shown.x + shown.w), y1 = std::min(ink.y + ink.h, shown.y + shown.h);
            if (x1 > x0 && y1 > y0) words.push_back({index, g, {x0, y0, x1 - x0, y1 - y0}});
            EXPECT_LE(static_cast<float>(lines.size()) * size * 1.25f * layout.scale(), r.h + 1.0f)
                << lines.size() << " lines do not fit the rect's height";
        }
        // No label's words on a button but the one they caption: drawn over it they cover its caption,
        // and drawn before it they are lost under it, unless a panel's backdrop drawn between hides them.
        auto hidden = [&](const Words& w, size_t until) {
            for (size_t k = w.order + 1; k < until && k < elements.size(); ++k)
                if (elements[k].backdrop && (elements[k].scrim || overlap(w.ink, elements[k].rect))) return true;
            return false;
        };
        for (const Words& w : words)
            for (size_t k = 0; k < buttons.size(); ++k) {
                const engine::GameObject* owner = buttons[k]->object.Get();
                bool caption = false;
                for (const engine::GameObject* p = w.object; p != nullptr && !caption; p = p->parent()) caption = p == owner;
                if (caption || !overlap(w.ink, buttons[k]->rect)) continue;
                const bool under = w.order < buttonOrder[k];
                if (under && buttonOrder[k] != SIZE_MAX && hidden(w, buttonOrder[k])) continue;
                ADD_FAILURE() << "the words of " << w.object->name() << " \""
                              << w.object->GetComponent<engine::Text>()->VisibleText() << "\" lie "
                              << (under ? "under " : "over ") << owner->name();
            }
        }
        for (engine::ScrollRect* view : views) view->SetOffset(0);
        EXPECT_TRUE(offered) << "no " << screen.offers << " a finger can reach";
    }
}

// The first drive's hint card, at each hint, in every control mode and on every phone: on the
// screen inside the safe area, clear of the driving HUD, of every button and of the truck and the
// road ahead in the middle (upright, it keeps to the sky at the top), on the right, and its words
// fit.
class HintLayoutTest : public testing_support::GameFixture {};

TEST_F(HintLayoutTest, TheHintCardStandsOverThePedalsClearOfTheTruckTheRoadAndTheControls) {
    using game::TutorialHints;
    using kits::MobileController;
    Load("GameMenu");
    Run(3.0);
    game::CheckpointMngr::instance->HideCheckpointMessage();
    Run(0.5);
    auto* hints = static_cast<TutorialHints*>(e.FindComponentByType("TutorialHints"));
    ASSERT_NE(hints, nullptr);
    ASSERT_TRUE(hints->card->activeInHierarchy()) << "a first play shows the hints";
    auto* placement = hints->panel->GetComponent<engine::RectLayout>();
    for (int s = 0; s < static_cast<int>(TutorialHints::Step::Done); ++s)
    for (const MobileController mode : {MobileController::TouchScreen, MobileController::Gyro, MobileController::SteeringWheel})
    for (const bool leftHanded : {false, true})
    for (const glm::vec2 pixels : kPhones) {
        const auto step = static_cast<TutorialHints::Step>(s);
        SCOPED_TRACE(::testing::Message() << "hint " << s << " " << pixels.x << "x" << pixels.y << " mode "
                                          << static_cast<int>(mode) << (leftHanded ? " left-handed" : ""));
        kits::VehicleSettings::Of(e).mobileController = mode;
        kits::VehicleSettings::Of(e).leftHanded = leftHanded;
        TutorialHints::PlaceFor(step, mode, leftHanded, *placement);
        hints->text->text = TutorialHints::Words(step, mode, leftHanded);
        engine::CanvasLayout layout;
        layout.SetScreen(kDpi, {kInset, kInset, kInset, kInset});
        layout.Update(e, pixels);
        const engine::UiElement* card = nullptr;
        const engine::UiElement* words = nullptr;
        for (const engine::UiElement& el : layout.elements()) {
            if (el.object.Get() == hints->panel.Get()) card = &el;
            if (el.object.Get() == &hints->text->gameObject()) words = &el;
        }
        ASSERT_NE(card, nullptr);
        ASSERT_NE(words, nullptr);
        const engine::UiRect r = card->rect;
        EXPECT_GE(r.x, kInset - 0.5f);
        EXPECT_GE(r.y, kInset - 0.5f);
        EXPECT_LE(r.x + r.w, pixels.x - kInset + 0.5f);
        EXPECT_LE(r.y + r.h, pixels.y - kInset + 0.5f);
        auto overlap = [](const engine::UiRect& a, const engine::UiRect& o) {
            return a.x < o.x + o.w && o.x < a.x + a.w && a.y < o.y + o.h && o.y < a.y + a.h;
        };
        kits::TouchDriver touch;
        touch.Arrange(pixels, layout.scale(), {kInset, kInset, kInset, kInset}, mode, leftHanded);
        for (int c = 0; c < 6; ++c)
            if (touch.Shown(static_cast<kits::TouchControl>(c))) {
                EXPECT_FALSE(overlap(r, touch.rect(static_cast<kits::TouchControl>(c)))) << "over control " << c;
            }
        EXPECT_FALSE(overlap(r, touch.ToWindow(touch.hud().speedometer))) << "over the speedometer";
        EXPECT_FALSE(overlap(r, touch.ToWindow(touch.hud().minimap))) << "over the map";
        for (const engine::UiElement& el : layout.elements())
            if (el.object.Get() != nullptr && el.object->GetComponent<engine::Button>() != nullptr) {
                EXPECT_FALSE(overlap(r, el.rect)) << "over " << el.object->name();
            }
        const bool portrait = pixels.y > pixels.x;
        if (portrait) {
            EXPECT_LE(r.y + r.h, pixels.y * 0.3f) << "upright the card keeps to the sky at the top";
        } else {
            // The truck fills the middle, a finger's breadth to spare each side, and the road runs on above it.
            const float truck = 0.13f * pixels.y;
            EXPECT_TRUE(r.x >= pixels.x * 0.5f + truck || r.x + r.w <= pixels.x * 0.5f - truck) << "over the truck or the road";
            EXPECT_GT(r.x, pixels.x * 0.5f) << "on the right, where a small phone's control row leaves room";
        }
        EXPECT_GE(words->fontSize * layout.scale(), kMinTextPx) << "text under 2.5 mm";
        // The words stand inside the card, not in a column it would have to scroll.
        EXPECT_GE(words->rect.y, r.y - 0.5f) << "the hint's words run out of the top of its card";
        EXPECT_LE(words->rect.y + words->rect.h, r.y + r.h + 0.5f) << "the hint's words run out of its card";
        const float wrap = std::min(words->wrapWidth > 0 ? words->wrapWidth : words->rect.w / layout.scale(),
                                    words->rect.w / layout.scale());
        const auto lines = engine::WrapRuns(engine::SplitColorRuns(hints->text->text, glm::vec4(1)), words->fontSize,
                                            wrap * 1.001f + 0.5f, layout.measure());
        EXPECT_LE(static_cast<float>(lines.size()) * words->fontSize * 1.25f * layout.scale(), words->rect.h + 1.0f)
            << lines.size() << " lines of \"" << hints->text->text << "\" do not fit";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Screens, ScreenLayoutTest,
    ::testing::Values(Screen{"MainMenu", "Menu", {{"RewardCalendarWindow", "CloseWindow"}}, 3.0, true},
                      Screen{"MainMenuWithPromotion", "Menu", {{"RewardCalendarWindow", "CloseWindow"}}, 3.0, true, true},
                      Screen{"DailyRewards", "Menu", {}, 3.0, true},
                      Screen{"DailyRewardClaimed", "Menu", {{"RewardCalendarWindow", "Claim"}}, 3.0, true},
                      Screen{"Settings", "Menu",
                             {{"RewardCalendarWindow", "CloseWindow"}, {"MenuMngr", "GotoSettings"}}, 3.0, true},
                      Screen{"ProgressNotice", "Menu",
                             {{"RewardCalendarWindow", "CloseWindow"}, {"MenuMngr", "GotoSettings"},
                              {"ProgressTransfer", "ImportProgress"}}, 3.0, true},
                      Screen{"HowToPlay", "Menu",
                             {{"RewardCalendarWindow", "CloseWindow"}, {"PopUpMngr", "ShowPopup"}}, 3.0, true},
                      Screen{"RatingPrompt", "Menu", {{"RewardCalendarWindow", "CloseWindow"}, {"MenuMngr", "RateUs"}},
                             3.0, true},
                      Screen{"RatingPromptStarChosen", "Menu",
                             {{"RewardCalendarWindow", "CloseWindow"}, {"MenuMngr", "RateUs"}, {"Rating", "StarSelected", 0.5, {int64_t{3}}}},
                             3.0, true},
                      Screen{"FreeCoinsOffer", "Menu",
                             {{"RewardCalendarWindow", "CloseWindow"}, {"MenuMngr", "ShowRewardedAdPopup"}}, 3.0, true},
                      Screen{"LevelList", "Menu",
                             {{"RewardCalendarWindow", "CloseWindow"}, {"MenuMngr", "GotoLevelSelection"}}, 3.0, true},
                      Screen{"Garage", "Menu",
                             {{"RewardCalendarWindow", "CloseWindow"}, {"MenuMngr", "GotoVehicleSelection", 2.5}},
                             3.0, true},
                      // The next truck is not yet bought: its price and the buy button instead of select.
                      Screen{"GarageLockedTruck", "Menu",
                             {{"RewardCalendarWindow", "CloseWindow"},
                              {"MenuMngr", "GotoVehicleSelection", 2.5},
                              {"MenuMngr", "NextVehicle"}},
                             3.0, true},
                      Screen{"NotEnoughMoney", "Menu",
                             {{"RewardCalendarWindow", "CloseWindow"},
                              {"MenuMngr", "GotoVehicleSelection", 2.5},
                              {"MenuMngr", "NextVehicle"},
                              {"MenuMngr", "BuyVehicle"}},
                             3.0, true},
                      Screen{"ModePanel", "Menu",
                             {{"RewardCalendarWindow", "CloseWindow"},
                              {"MenuMngr", "GotoVehicleSelection", 2.5},
                              {"MenuMngr", "VehicleSelect", 8.0},
                              {"AdOverlay", "CloseAd", 0.5}},
                             3.0, true},
                      Screen{"Loading", "Menu",
                             {{"RewardCalendarWindow", "CloseWindow"}, {"MenuMngr", "GotoVehicleSelection", 0.5}}, 3.0,
                             true},
                      // The first message comes up once the level has faded in; closed, the road is the player's.
                      Screen{"Driving", "GameMenu", {{"CheckpointMngr", "HideCheckpointMessage"}}, 3.0, false, false, true},
                      Screen{"DrivingWithRefill", "GameMenu",
                             {{"CheckpointMngr", "HideCheckpointMessage"}, {"GameMngr", "FuelRefillButtonShow"}}, 3.0, false, false, true,
                             "RefillButton"},
                      // Upright the sound controls' drawer opened: its five controls under its button.
                      Screen{"DrivingSoundDrawerOpen", "GameMenu",
                             {{"CheckpointMngr", "HideCheckpointMessage"}, {"Drawer", "Open"}}, 3.0, false, false, true,
                             "HornButton"},
                      Screen{"DrivingWithRefillAndSoundDrawerOpen", "GameMenu",
                             {{"CheckpointMngr", "HideCheckpointMessage"}, {"GameMngr", "FuelRefillButtonShow"}, {"Drawer", "Open"}},
                             3.0, false, false, true, "RefillButton"},
                      Screen{"CheckpointMessage", "GameMenu", {}, 1.0, false, false, true},
                      Screen{"PausePanel", "GameMenu", {{"GameMngr", "LevelPause"}}},
                      Screen{"CompletePanel", "GameMenu", {{"GameMngr", "LevelComplete"}}},
                      Screen{"FailPanel", "GameMenu", {{"GameMngr", "LevelFail"}}},
                      // Rewind after two seconds of driving: its button on the pause and the fail
                      // panels, then the card that shows while the truck runs backwards (from the
                      // pause once the interstitial the pause brings up is closed: until then its
                      // loading cover lies over the pause panel and holds the taps).
                      Screen{"PausePanelRewind", "GameMenu",
                             {{"CheckpointMngr", "HideCheckpointMessage", 2.0}, {"GameMngr", "LevelPause", 8.0},
                              {"AdOverlay", "CloseAd"}},
                             3.0, false, false, false, "RewindButton", true},
                      Screen{"FailPanelRewind", "GameMenu",
                             {{"CheckpointMngr", "HideCheckpointMessage", 2.0}, {"GameMngr", "LevelFail"}},
                             3.0, false, false, false, "RewindButton", true},
                      Screen{"RewindCard", "GameMenu",
                             {{"CheckpointMngr", "HideCheckpointMessage", 2.0}, {"GameMngr", "LevelPause", 8.0},
                              {"AdOverlay", "CloseAd"}, {"TruckRewind", "Rewind", 0.8}},
                             3.0, false, false, false, "DriveOnButton", true},
                      Screen{"RewindCardFromFail", "GameMenu",
                             {{"CheckpointMngr", "HideCheckpointMessage", 2.0}, {"GameMngr", "LevelFail"},
                              {"TruckRewind", "Rewind", 0.8}},
                             3.0, false, false, false, "DriveOnButton", true},
                      Screen{"FreeDrive", "FreeMode", {}, 1.0, false, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
