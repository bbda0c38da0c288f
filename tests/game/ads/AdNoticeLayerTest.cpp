// The ad's notices ("Loading ad...", "No ad available") and the reward popup come up from a result
// panel's buttons, so they must lie over that modal panel: drawn after it, and the only thing a tap
// reaches while they are up.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasLayout.h"
#include "game/ads/AdsManager.h"
#include "game/ads/RewardPopup.h"
#include "tests/support/GameFixture.h"

namespace {

class AdNoticeLayerTest : public testing_support::GameFixture {
protected:
    /// A level won, its result panel up (a modal panel on its veil).
    void SetUp() override {
        Load("GameMenu");
        Run(1.0);
        engine::Component* mngr = e.FindComponentByType("GameMngr");
        ASSERT_NE(mngr, nullptr);
        ASSERT_TRUE(e.CallOperation(*mngr, "LevelComplete", {}));
        Run(1.0);
    }

    /// Index of the first element drawn for an object under `root` (or `root` itself), or -1.
    static int FirstOf(const engine::CanvasLayout& layout, const engine::GameObject& root) {
        const auto& els = layout.elements();
        for (size_t i = 0; i < els.size(); ++i)
            for (const engine::GameObject* g = els[i].object.Get(); g != nullptr; g = g->parent())
                if (g == &root) return static_cast<int>(i);
        return -1;
    }
};

TEST_F(AdNoticeLayerTest, NoticesAndThePopupLieOverTheResultPanel) {
    game::AdsManager* ads = game::AdsManager::instance.Get();
    ASSERT_NE(ads, nullptr);
    auto* popup = dynamic_cast<game::RewardPopup*>(e.FindComponentByType("RewardPopup"));
    ASSERT_NE(popup, nullptr);
    struct Case {
        const char* what;
        engine::GameObject* panel;
    };
    const Case cases[] = {{"loading notice", ads->loadingAdPanel.Get()},
                          {"no-ad notice", ads->noAdAvailablePanel.Get()},
                          {"reward popup", popup->PopupPanel.Get()}};
    for (const glm::vec2 pixels : {glm::vec2(2400, 1080), glm::vec2(720, 1280), glm::vec2(1280, 720)})
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.what << " at " << pixels.x << "x" << pixels.y);
        ASSERT_NE(c.panel, nullptr);
        c.panel->SetActive(true);
        engine::CanvasLayout layout;
        layout.SetScreen(400, {24, 24, 24, 24});
        layout.Update(e, pixels);
        const int notice = FirstOf(layout, *c.panel);
        ASSERT_GE(notice, 0) << "not drawn";
        // Every other veil (the result panel's) is drawn before the notice's own card.
        const auto& els = layout.elements();
        int veils = 0;
        for (size_t i = 0; i < els.size(); ++i) {
            if (!els[i].scrim || els[i].object.Get() == c.panel) continue;
            ++veils;
            EXPECT_LT(static_cast<int>(i), notice) << "a modal panel is drawn over it";
        }
        EXPECT_GT(veils, 0) << "the result panel is not up: the test would check nothing";
        // A tap anywhere reaches only the notice's own buttons.
        auto own = [&](const engine::GameObject* g) {
            for (const engine::GameObject* p = g; p != nullptr; p = p->parent())
                if (p == c.panel) return true;
            return false;
        };
        for (const engine::UiElement& el : els) {
            const engine::GameObject* g = el.object.Get();
            const auto* b = g != nullptr && !el.backdrop ? g->GetComponent<engine::Button>() : nullptr;
            if (b == nullptr) continue;
            const engine::Button* hit = layout.ButtonAt(el.rect.center());
            if (own(g)) EXPECT_EQ(hit, b) << g->name() << " is covered";
            else EXPECT_TRUE(hit == nullptr || own(&hit->gameObject())) << g->name() << " takes taps under it";
        }
        c.panel->SetActive(false);
    }
}

}  // namespace
