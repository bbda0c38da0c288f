#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/cargo/PlayerOnEnable.h"
#include "game/cargo/pickCows.h"
#include "game/gameplay/GameMngr.h"
#include "tests/support/GameFixture.h"

namespace {

using engine::GameObject;

/// The cow level as the game builds it; cows are put into the loading trigger by hand.
class CowLoadingTest : public testing_support::GameFixture {
protected:
    void SetUp() override {
        store().SetInt("CurrentMode", 0);
        store().SetInt("SelectedLevel", 5);
        store().SetInt("UnlockedLevelsGame", 5);
        store().SetInt("SelectedVehicle", 1);
        Load("GameMenu");
        e.RunFrame();
        loader = dynamic_cast<game::pickCows*>(e.FindComponentByType("pickCows"));
        ASSERT_NE(loader, nullptr);
        gm = game::GameMngr::instance.Get();
        ASSERT_NE(gm, nullptr);
        truck = game::PlayerOnEnable::instance->ParkedTruck();
        ASSERT_NE(truck, nullptr);
        set = truck->GetChild(0);
        ASSERT_NE(set, nullptr);
        ASSERT_GE(set->childCount(), 5u);
    }
    GameObject& Cow(size_t i) { return *loader->playerCows[i]; }
    GameObject& View(size_t i) { return *loader->VClook[i]; }
    bool Shown(size_t setChild) { return set->GetChild(setChild)->activeSelf(); }
    bool Walking(GameObject& cow) { return cow.GetChild(0)->GetChild(0)->activeSelf(); }
    /// Puts `cow` into the trigger (or well away from it) and lets one physics step see it.
    void Place(GameObject& cow, bool inside) {
        const glm::vec3 at = loader->gameObject().position();
        cow.SetPosition(inside ? at : at + glm::vec3(0, 0, 25));
        Run(0.05);
    }

    game::pickCows* loader = nullptr;
    game::GameMngr* gm = nullptr;
    GameObject* truck = nullptr;
    GameObject* set = nullptr;
};

TEST_F(CowLoadingTest, TheLevelStartsWithTheFirstCowOnTheWayToTheChosenTrucksModel) {
    EXPECT_EQ(game::PlayerOnEnable::instance->TruckNo, 1);
    EXPECT_TRUE(truck->activeInHierarchy());
    EXPECT_TRUE(Cow(0).activeInHierarchy());
    EXPECT_FALSE(Cow(1).activeInHierarchy());
    EXPECT_TRUE(Shown(3));
    for (size_t c : {0u, 1u, 4u}) EXPECT_FALSE(Shown(c)) << c;
    EXPECT_FALSE(gm->playerClone->activeSelf());
    EXPECT_TRUE(gm->CanvesJoystick->activeSelf());
}

TEST_F(CowLoadingTest, BothCowsWalkInAndTheDrivableTruckTakesOverOnTime) {
    Place(Cow(0), true);
    // At once: the walking cow's looks go, its view and the cow in the truck show.
    EXPECT_FALSE(Walking(Cow(0)));
    EXPECT_TRUE(View(0).activeSelf());
    EXPECT_TRUE(Shown(0));
    EXPECT_TRUE(Shown(3));
    Run(1.9);
    EXPECT_TRUE(Cow(0).activeSelf());
    EXPECT_FALSE(Cow(1).activeSelf());
    Run(0.1);
    // 2 s after the arrival: the second cow's turn.
    EXPECT_FALSE(View(0).activeSelf());
    EXPECT_FALSE(Shown(3));
    EXPECT_TRUE(Shown(4));
    EXPECT_FALSE(Cow(0).activeSelf());
    EXPECT_TRUE(Cow(1).activeSelf());

    Place(Cow(1), true);
    // In the same step: child 4 off, the second cow in the truck, its view shown.
    EXPECT_FALSE(Shown(4));
    EXPECT_TRUE(Shown(1));
    EXPECT_TRUE(View(1).activeSelf());
    EXPECT_FALSE(Walking(Cow(1)));
    EXPECT_FALSE(gm->playerClone->activeSelf());
    Run(0.9);
    EXPECT_FALSE(gm->playerClone->activeSelf());
    Run(0.1);
    EXPECT_FALSE(View(1).activeSelf());
    EXPECT_FALSE(Cow(1).activeSelf());
    EXPECT_TRUE(gm->playerClone->activeInHierarchy());
    EXPECT_TRUE(gm->CameraDrive->activeSelf());
    EXPECT_TRUE(gm->CanvesDrive->activeSelf());
    EXPECT_FALSE(gm->CanvesJoystick->activeSelf());
    EXPECT_FALSE(truck->activeSelf());
}

TEST_F(CowLoadingTest, ReenteringStartsASecondRoutineThatRepeatsTheChangesLater) {
    Place(Cow(0), true);
    Run(0.9);
    Place(Cow(0), false);
    Place(Cow(0), true);  // about 1 s after the first entry
    Run(1.0);
    EXPECT_TRUE(Cow(1).activeSelf());  // the first routine is done
    // Undo what it did; the second routine, 2 s after the re-entry, does it again.
    Cow(1).SetActive(false);
    set->GetChild(3)->SetActive(true);
    Run(0.5);
    EXPECT_FALSE(Cow(1).activeSelf());
    Run(0.6);
    EXPECT_TRUE(Cow(1).activeSelf());
    EXPECT_FALSE(Shown(3));
}

TEST_F(CowLoadingTest, OtherCollidersChangeNothing) {
    GameObject* made = nullptr;
    e.Build([&] {
        made = &e.activeScene()->CreateObject("Stranger");
        made->SetTag("Player");
        made->AddComponent<engine::Rigidbody>().isKinematic = true;
        made->AddComponent<engine::BoxCollider>();
    });
    Place(*made, true);
    Run(3.0);
    EXPECT_FALSE(View(0).activeSelf());
    EXPECT_TRUE(Shown(3));
    EXPECT_FALSE(Shown(0));
    EXPECT_TRUE(Cow(0).activeSelf());
    EXPECT_FALSE(Cow(1).activeSelf());
}

}  // namespace
