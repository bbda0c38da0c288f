/*
 * Checks the menu's rating panel by tapping stars, closing it and pressing its rate button. The
 * fixture starts the menu and opens the panel before each test, so a test that closes it calls
 * menu->RateUs() to get it back. The row of stars is read as a short string, which lets one
 * comparison cover all five.
 */
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "game/menu/Rating.h"
#include "kits/tween/TweenAnimation.h"
#include "tests/game/menu/MenuTestSupport.h"

namespace game::test {
namespace {

class RatingTest : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        menu = &StartMenu();
        rating = menu->RateusPanel->GetComponent<Rating>();
        // A failed assertion in SetUp keeps the test body from running, so the bodies can use star
        // indices 0 to 4 unchecked.
        ASSERT_NE(rating, nullptr);
        ASSERT_EQ(rating->Stars.size(), 5u);
        menu->RateUs();
    }
    /// The stars as a picture string: 'X' filled, '.' empty.
    std::string Stars() const {
        std::string out;
        for (auto& star : rating->Stars)
            out += star->GetComponent<engine::Image>()->sprite == rating->filled->sprite ? 'X' : '.';
        return out;
    }
    bool DecorationShown(size_t star) const { return rating->Stars[star]->GetChild(0)->activeSelf(); }
    bool PromptAnimating() const { return rating->rateUs->GetComponent<engine::Animator>()->enabled(); }

    MenuMngr* menu = nullptr;
    Rating* rating = nullptr;
};

TEST_F(RatingTest, OpensWithTwoStarsAndNoRateButton) {
    EXPECT_TRUE(Active(menu->RateusPanel));
    EXPECT_EQ(Stars(), "XX...");
    EXPECT_FALSE(ActiveSelf(rating->rateUsButton));
    EXPECT_TRUE(PromptAnimating());
}

TEST_F(RatingTest, TappedStarFillsItselfAndEveryStarBeforeIt) {
    const std::pair<std::vector<int>, std::string> cases[] = {
        {{0}, "X...."}, {{0, 4}, "XXXXX"}, {{3, 1}, "XX..."}, {{4, 2}, "XXX.."}, {{2, 2}, "XXX.."}};
    for (const auto& [taps, expected] : cases) {
        // The taps of a case follow each other without a reset, and the last one decides: {3, 1}
        // fills four stars, then drops back to two.
        for (int star : taps) rating->StarSelected(star);
        EXPECT_EQ(Stars(), expected);
        EXPECT_TRUE(ActiveSelf(rating->rateUsButton));
        EXPECT_FALSE(PromptAnimating());
        for (size_t star = 2; star < 5; ++star) EXPECT_FALSE(DecorationShown(star));
        rating->CloseRateUs();
        menu->RateUs();
    }
}

TEST_F(RatingTest, RateButtonPlaysItsTweenWhenShown) {
    auto* tween = rating->rateUsButton->GetComponent<kits::TweenAnimation>();
    ASSERT_NE(tween, nullptr);
    rating->StarSelected(1);
    EXPECT_TRUE(tween->isPlaying());
    // Half the duration lands inside the tween. The full duration added below reaches 1.5
    // durations, past the end, where the scale must be exactly 1 again.
    e.RunFor(tween->duration / 2);
    EXPECT_GT(tween->scale(), 1.0f);
    e.RunFor(tween->duration);
    EXPECT_FALSE(tween->isPlaying());
    EXPECT_EQ(tween->scale(), 1.0f);
    rating->StarSelected(4);
    EXPECT_EQ(tween->playCount(), 2);
}

TEST_F(RatingTest, ClosingRestoresTheOpeningLook) {
    // Shown by hand first, so the check after closing proves that closing hides it.
    rating->Stars[3]->GetChild(0)->SetActive(true);
    rating->StarSelected(4);
    rating->CloseRateUs();
    EXPECT_FALSE(Active(menu->RateusPanel));
    EXPECT_FALSE(ActiveSelf(rating->rateUsButton));
    EXPECT_TRUE(PromptAnimating());
    EXPECT_EQ(Stars(), "XX...");
    EXPECT_FALSE(DecorationShown(3));
    menu->RateUs();
    EXPECT_EQ(Stars(), "XX...");
    EXPECT_FALSE(ActiveSelf(rating->rateUsButton));
}

TEST_F(RatingTest, RateButtonOpensTheStorePageWhateverTheStars) {
    e.platform().platform = engine::RuntimePlatform::Android;
    const std::string page =
        "https://play.google.com/store/apps/details?id=" + e.platform().applicationIdentifier;
    for (int star = 0; star < 5; ++star) {
        rating->StarSelected(star);
        rating->RateUs();
        EXPECT_FALSE(Active(menu->RateusPanel));
        // One address is added per press: 1 after star index 0, 5 after index 4, so low ratings
        // open the page too.
        ASSERT_EQ(e.platform().urls().opened().size(), static_cast<size_t>(star + 1));
        EXPECT_EQ(e.platform().urls().opened().back(), page);
        menu->RateUs();
    }
}

TEST_F(RatingTest, WithAnAdControllerTheStorePageAndTheAdGoThroughIt) {
    RecordingAds& ads = AddAds();
    // SetUp opened the panel before the ad controller existed, so this opening is the first it
    // records.
    menu->RateUs();
    EXPECT_EQ(ads.Count("ShowMREC"), 1);
    rating->StarSelected(2);
    rating->RateUs();
    EXPECT_EQ(ads.calls, (std::vector<std::string>{"ShowMREC", "HideMREC", "RateUs"}));
    EXPECT_TRUE(e.platform().urls().opened().empty());
}

}  // namespace
}  // namespace game::test
