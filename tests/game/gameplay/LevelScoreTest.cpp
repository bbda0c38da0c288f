#include <gtest/gtest.h>

#include "game/gameplay/GameMngr.h"
#include "game/gameplay/LevelScore.h"
#include "game/menu/LevelTileStars.h"
#include "game/menu/MenuMngr.h"
#include "kits/vehicle/VehicleController.h"
#include "tests/support/GameFixture.h"

namespace {

using game::LevelScore;

TEST(LevelScoreRule, StarsFollowTheTimeAgainstParAndTheFuelBurnt) {
    struct Case {
        double seconds, par;
        float burnt, tank;
        int stars;
    };
    const Case cases[] = {
        {300, 120, 10, 100, 1},   // finished, over par
        {120.5, 120, 10, 100, 1}, // half a second over
        {120, 120, 51, 100, 2},   // at par, more than half a tank burnt
        {90, 120, 50, 100, 3},    // under par, exactly half a tank
        {90, 120, 60, 140, 3},    // a bigger tank spares more
        {90, 120, 70.5f, 140, 2},
        {10, 0, 0, 100, 1},       // a level without a par
        {10, 120, 0, 0, 2},       // a truck without a tank size has nothing to spare
    };
    for (const Case& c : cases)
        EXPECT_EQ(LevelScore::Stars(c.seconds, c.par, c.burnt, c.tank), c.stars)
            << c.seconds << " s against " << c.par << ", " << c.burnt << " of " << c.tank;
    EXPECT_EQ(LevelScore::Clock(0), "0:00");
    EXPECT_EQ(LevelScore::Clock(64.2), "1:05");
    EXPECT_EQ(LevelScore::Clock(600), "10:00");
}

class LevelScoreTest : public testing_support::GameFixture {
protected:
    game::GameMngr& StartLevel(int level) {
        store().SetInt("CurrentMode", 0);
        store().SetInt("SelectedLevel", level);
        store().SetInt("UnlockedLevelsGame", level);
        Load("GameMenu");
        e.RunFrame();
        return *game::GameMngr::instance.Get();
    }
    LevelScore& Score(game::GameMngr& gm) { return *gm.gameObject().GetComponent<LevelScore>(); }
    std::string Sprites(const LevelScore& score) {
        std::string out;
        for (const auto& star : score.stars) out += star->sprite == "icon:star" ? '*' : '.';
        return out;
    }
};

TEST_F(LevelScoreTest, ARunIsTimedAndScoredOnTheResultPanelAndOnlyABetterOneIsKept) {
    struct Attempt {
        int level;
        double extraSeconds;  // added to the run's clock, as if it had taken that much longer
        float burnt;          // fuel taken from the tank during the run
        int stars, best;
    };
    // Level 2's par is 2:00; the truck's tank holds 100.
    const Attempt runs[] = {
        {2, 0, 20, 3, 3},
        {2, 200, 20, 1, 3},  // a worse run leaves the best as it was
        {3, 0, 70, 2, 2},
        {3, 0, 10, 3, 3},
    };
    for (const Attempt& r : runs) {
        game::GameMngr& gm = StartLevel(r.level);
        LevelScore& score = Score(gm);
        Run(4.0);
        EXPECT_NEAR(score.seconds, 4.0, 0.1) << "the clock runs with the game";
        auto* vehicle = gm.playerClone->GetComponent<kits::VehicleController>();
        ASSERT_NE(vehicle, nullptr);
        score.seconds += r.extraSeconds;
        score.fuelBurnt = 0;
        vehicle->fuelTank -= r.burnt;
        e.RunFrame();
        gm.LevelComplete();
        e.RunFrame();
        EXPECT_EQ(score.earned, r.stars) << "level " << r.level;
        EXPECT_EQ(Sprites(score), std::string(static_cast<size_t>(r.stars), '*') + std::string(static_cast<size_t>(3 - r.stars), '.'));
        EXPECT_EQ(store().GetInt("LevelStars" + std::to_string(r.level)), r.best);
        EXPECT_NE(score.timeText->text.find(" \u00b7  par " + LevelScore::Clock(score.pars[static_cast<size_t>(r.level)])),
                  std::string::npos)
            << score.timeText->text;
        // The panel stays: the score does not change after it is given.
        Run(1.0);
        EXPECT_EQ(score.earned, r.stars);
    }
}

TEST_F(LevelScoreTest, PausedTimeDoesNotCountAndFreeDriveIsNotScored) {
    game::GameMngr& gm = StartLevel(0);
    LevelScore& score = Score(gm);
    Run(2.0);
    gm.LevelPause();
    Run(5.0);
    gm.LevelResume();
    Run(1.0);
    EXPECT_NEAR(score.seconds, 3.0, 0.1);

    store().SetInt("CurrentMode", 1);
    Load("FreeMode");
    e.RunFrame();
    game::GameMngr& free = *game::GameMngr::instance.Get();
    Run(2.0);
    EXPECT_EQ(Score(free).seconds, 0.0);
}

TEST_F(LevelScoreTest, LevelTilesShowTheBestStarsOfOpenLevels) {
    store().SetInt("UnlockedLevelsGame", 3);
    store().SetInt("LevelStars0", 3);
    store().SetInt("LevelStars1", 1);
    store().SetInt("LevelStars5", 2);  // a locked level shows none, whatever is saved
    Load("Menu");
    e.RunFrame();
    game::MenuMngr* menu = game::MenuMngr::instance.Get();
    ASSERT_NE(menu, nullptr);
    menu->GotoLevelSelection();
    Run(0.5);
    const char* expected[] = {"***", "*..", "...", "...", "", ""};
    for (int i = 0; i < 6; ++i) {
        auto* tile = menu->levels[static_cast<size_t>(i)]->GetComponent<game::LevelTileStars>();
        ASSERT_NE(tile, nullptr);
        std::string shown;
        for (const auto& star : tile->stars)
            if (star->enabled()) shown += star->sprite == "icon:star" ? '*' : '.';
        EXPECT_EQ(shown, expected[i]) << "level " << i;
    }
}

}  // namespace
