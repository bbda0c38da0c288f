/*
 * Loads the cow level, puts the cows on the loading place one after the other and counts the
 * guidance beacons standing there at each step. The guidance is gathered afresh for each count, so
 * it follows the state left by the last frames run. Time has to pass between the steps before the
 * next cow, and later the truck, is expected to be active.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "app/GuidanceOverlays.h"
#include "game/cargo/pickCows.h"
#include "game/gameplay/GameMngr.h"
#include "tests/support/GameFixture.h"

namespace {

using engine::GameObject;

/// The cow level as the game builds it, with the guidance the window build draws over it.
class CowGuidanceTest : public testing_support::GameFixture {
protected:
    void SetUp() override {
        // These values go into the store before the scene loads, so the level starts from them.
        store().SetInt("CurrentMode", 0);
        store().SetInt("SelectedLevel", 5);
        store().SetInt("UnlockedLevelsGame", 5);
        Load("GameMenu");
        e.RunFrame();
        loader = dynamic_cast<game::pickCows*>(e.FindComponentByType("pickCows"));
        ASSERT_NE(loader, nullptr);
    }
    /// The beacons standing on the loading place.
    size_t BeaconsAtTheRamp() {
        const glm::vec3 at = loader->gameObject().position();
        size_t n = 0;
        // Height is left out: a beacon counts when its centre lies within 0.01 of the loader on
        // the ground plane.
        for (const auto& b : app::GatherGuidance(e, 0).beacons)
            n += glm::length(glm::vec2(b.center.x - at.x, b.center.z - at.z)) < 0.01f ? 1 : 0;
        return n;
    }
    void Place(GameObject& cow, bool inside) {
        const glm::vec3 at = loader->gameObject().position();
        cow.SetPosition(inside ? at : at + glm::vec3(0, 0, 25));
        Run(0.05);
    }

    game::pickCows* loader = nullptr;
};

TEST_F(CowGuidanceTest, ABeaconMarksTheRampWhileACowIsWalkedThereAndGoesWithTheLastCow) {
    GameObject& first = *loader->playerCows[0];
    GameObject& second = *loader->playerCows[1];
    EXPECT_EQ(BeaconsAtTheRamp(), 1u) << "the first cow on its way";
    Place(first, true);
    EXPECT_EQ(BeaconsAtTheRamp(), 0u) << "the first cow is being loaded";
    Run(2.1);
    ASSERT_TRUE(second.activeInHierarchy());
    EXPECT_EQ(BeaconsAtTheRamp(), 1u) << "the second cow on its way";
    Place(second, true);
    Run(1.1);
    const game::GameMngr* gm = game::GameMngr::instance.Get();
    ASSERT_NE(gm, nullptr);
    ASSERT_TRUE(gm->playerClone->activeInHierarchy()) << "the truck has taken over";
    EXPECT_EQ(BeaconsAtTheRamp(), 0u);
}

}  // namespace
