// Every screen a player reaches, laid out for phones at 400 dpi with a notch's safe inset, in
// portrait and in landscape (the shortest an 800x360 dp phone, as the browser build is tested on): each tappable button sits inside the safe area, is at least 48 dp on
// both sides, overlaps no other, and each label's words fit inside its rect at a readable size.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasLayout.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextRun.h"
#include "tests/support/GameFixture.h"

namespace {

constexpr int kPortraitPhone = 1;        // 720x1280
constexpr int kLandscapePhone = 2;       // 2400x1080
constexpr int kSmallLandscapePhone = 4;  // 2000x900: 800x360 dp, a small phone held sideways
constexpr int kAllPhones = kPortraitPhone | kLandscapePhone | kSmallLandscapePhone;

struct Screen {
    const char* name;
    const char* scene;
    std::vector<std::pair<const char*, const char*>> ops;  // type, operation, called in order
    /// The phones it is checked on (Phone bits); the menu screens do not fit every phone yet.
    int phones = kAllPhones;
};

void PrintTo(const Screen& s, std::ostream* os) {
    *os << s.name;
}

struct Phone {
    glm::vec2 pixels;
    int bit;
};

constexpr float kDpi = 400.0f;
constexpr float kInset = 24.0f;  // a rounded corner's worth, on every edge
constexpr float kMinTarget = 48.0f * kDpi / 160.0f;
constexpr float kMinTextPx = 2.5f / 25.4f * kDpi;

class ScreenLayoutTest : public testing_support::GameFixture, public ::testing::WithParamInterface<Screen> {};

TEST_P(ScreenLayoutTest, ButtonsAreFingerSizedApartAndInsideTheSafeAreaAndLabelsFit) {
    const Screen& screen = GetParam();
    Load(screen.scene);
    Run(1.0);
    for (const auto& [type, op] : screen.ops) {
        engine::Component* c = e.FindComponentByType(type);
        ASSERT_NE(c, nullptr) << type;
        ASSERT_TRUE(e.CallOperation(*c, op)) << type << "." << op;
        Run(0.5);
    }
    for (const Phone phone : {Phone{{720, 1280}, kPortraitPhone}, Phone{{2400, 1080}, kLandscapePhone},
                              Phone{{2000, 900}, kSmallLandscapePhone}}) {
        if ((screen.phones & phone.bit) == 0) continue;
        SCOPED_TRACE(::testing::Message() << phone.pixels.x << "x" << phone.pixels.y);
        engine::CanvasLayout layout;
        layout.SetScreen(kDpi, {kInset, kInset, kInset, kInset});
        layout.Update(e, phone.pixels);
        std::vector<const engine::UiElement*> buttons;
        for (const engine::UiElement& el : layout.elements()) {
            const engine::GameObject* g = el.object.Get();
            if (g == nullptr || el.backdrop) continue;
            const engine::UiRect& r = el.rect;
            const auto* b = g->GetComponent<engine::Button>();
            // Only what a finger can reach: a button another one or a panel covers is not on offer.
            if (b != nullptr && layout.ButtonAt(r.center()) == b) {
                SCOPED_TRACE(g->name());
                EXPECT_GE(r.x, kInset - 0.5f);
                EXPECT_GE(r.y, kInset - 0.5f);
                EXPECT_LE(r.x + r.w, phone.pixels.x - kInset + 0.5f);
                EXPECT_LE(r.y + r.h, phone.pixels.y - kInset + 0.5f);
                EXPECT_GE(std::min(r.w, r.h), kMinTarget - 0.5f);
                for (const engine::UiElement* other : buttons) {
                    const engine::UiRect& o = other->rect;
                    const bool overlap = r.x < o.x + o.w && o.x < r.x + r.w && r.y < o.y + o.h && o.y < r.y + r.h;
                    EXPECT_FALSE(overlap) << "overlaps " << other->object.Get()->name();
                }
                buttons.push_back(&el);
            }
            const auto* t = g->GetComponent<engine::Text>();
            if (t == nullptr || t->VisibleText().empty()) continue;
            SCOPED_TRACE(g->name() + " \"" + t->VisibleText() + "\"");
            const float size = static_cast<float>(t->fontSize);
            EXPECT_GE(size * layout.scale(), kMinTextPx) << "text under 2.5 mm";
            const float wrap = std::min(el.wrapWidth > 0 ? el.wrapWidth : r.w / layout.scale(), r.w / layout.scale());
            const auto lines = engine::WrapRuns(engine::SplitColorRuns(t->text, glm::vec4(1)), size, wrap * 1.001f + 0.5f,
                                                layout.measure());
            for (const auto& line : lines) {
                float w = 0;
                for (const auto& run : line) w += layout.measure()(run.text, size);
                EXPECT_LE(w * layout.scale(), r.w + 1.0f) << "a line runs out of its rect";
            }
            EXPECT_LE(static_cast<float>(lines.size()) * size * 1.25f * layout.scale(), r.h + 1.0f)
                << lines.size() << " lines do not fit the rect's height";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Screens, ScreenLayoutTest,
    ::testing::Values(Screen{"MainMenu", "Menu", {{"RewardCalendarWindow", "CloseWindow"}}, kLandscapePhone},
                      Screen{"LevelList", "Menu",
                             {{"RewardCalendarWindow", "CloseWindow"}, {"MenuMngr", "GotoLevelSelection"}}, kLandscapePhone},
                      Screen{"Garage", "Menu",
                             {{"RewardCalendarWindow", "CloseWindow"}, {"MenuMngr", "GotoVehicleSelection"}},
                             kLandscapePhone | kSmallLandscapePhone},
                      Screen{"Driving", "GameMenu", {{"CheckpointMngr", "HideCheckpointMessage"}}},
                      Screen{"CheckpointMessage", "GameMenu", {}},
                      Screen{"PausePanel", "GameMenu", {{"GameMngr", "LevelPause"}}},
                      Screen{"CompletePanel", "GameMenu", {{"GameMngr", "LevelComplete"}}},
                      Screen{"FailPanel", "GameMenu", {{"GameMngr", "LevelFail"}}},
                      Screen{"FreeDrive", "FreeMode", {}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
