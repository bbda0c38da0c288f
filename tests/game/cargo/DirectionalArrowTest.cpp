/*
 * Checks how the arrow turns towards its target and how it is shown and hidden. The fixture builds
 * a scene with an arrow and two targets at right angles to each other; the tests set the target
 * and the tracking flag, run a frame and compare the arrow's forward axis with the expected
 * direction. Visibility belongs to a child object and tracking to a flag, so the two are tested as
 * independent states.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/scene/Scene.h"
#include "game/cargo/DirectionalArrow.h"
#include "tests/support/GameFixture.h"

namespace {

using game::DirectionalArrow;

class DirectionalArrowTest : public testing_support::GameFixture {
protected:
    void SetUp() override {
        e.SetBuildOrder({{"Arrow", [this](engine::Scene& s) {
                              engine::GameObject& holder = s.CreateObject("ArrowsDric");
                              holder.transform().localPosition = {10, 3, 10};
                              DirectionalArrow& a = holder.AddComponent<DirectionalArrow>();
                              engine::GameObject& shown = holder.CreateChild("Arrow");
                              shown.SetActive(false);
                              a.targetObject = shown;
                              arrow = a;
                              east = &s.CreateObject("East");
                              // Both targets share the arrow's height, which makes the expected
                              // headings exact: East is 100 units away along x, giving (1, 0, 0),
                              // and North 50 along z, giving (0, 0, 1).
                              east->transform().localPosition = {110, 3, 10};
                              north = &s.CreateObject("North");
                              north->transform().localPosition = {10, 3, 60};
                          }}});
        Load("Arrow");
    }
    /// Where the arrow's forward axis points, flattened to the ground.
    glm::vec3 Heading() { return glm::normalize(arrow->gameObject().forward()); }

    engine::Handle<DirectionalArrow> arrow;
    engine::GameObject* east = nullptr;
    engine::GameObject* north = nullptr;
};

TEST_F(DirectionalArrowTest, TheLastArrowCreatedIsTheInstance) {
    EXPECT_EQ(DirectionalArrow::instance, arrow);
    auto& second = e.activeScene()->CreateObject("Second").AddComponent<DirectionalArrow>();
    EXPECT_EQ(DirectionalArrow::instance.Get(), &second);
}

TEST_F(DirectionalArrowTest, WithUpdateOffItDoesNotTurn) {
    // The target lies to the east, yet the heading stays at the unrotated +z because the flag was
    // not set.
    arrow->target = *east;
    e.RunFrame();
    EXPECT_NEAR(glm::distance(Heading(), glm::vec3(0, 0, 1)), 0.0f, 1e-4f);
}

TEST_F(DirectionalArrowTest, ItPointsAtANewTargetInTheSameFramesLateStep) {
    arrow->target = *east;
    arrow->updateOn = true;
    e.RunFrame();
    EXPECT_NEAR(glm::distance(Heading(), glm::vec3(1, 0, 0)), 0.0f, 1e-4f);
    arrow->target = *north;
    e.RunFrame();
    EXPECT_NEAR(glm::distance(Heading(), glm::vec3(0, 0, 1)), 0.0f, 1e-4f);
    // Up stays up, even for a target below the arrow.
    north->transform().localPosition = {10, -40, 60};
    e.RunFrame();
    // The target is now 43 below and 50 ahead, a distance of about 65.9. The forward axis gets y =
    // -43 / 65.9, about -0.65, and the up axis y = 50 / 65.9, about 0.76, so both bounds hold
    // without a roll.
    EXPECT_GT(glm::dot(arrow->gameObject().rotation() * glm::vec3(0, 1, 0), glm::vec3(0, 1, 0)), 0.5f);
    EXPECT_LT(Heading().y, -0.5f);
}

TEST_F(DirectionalArrowTest, OffHidesItAndLeavesTrackingOnOnShowsItAgain) {
    arrow->target = *east;
    arrow->updateOn = true;
    arrow->ArrowOn();
    EXPECT_TRUE(arrow->targetObject->activeInHierarchy());
    arrow->ArrowOff();
    EXPECT_FALSE(arrow->targetObject->activeInHierarchy());
    EXPECT_TRUE(arrow->updateOn);
    // The target changes while the arrow is hidden; one frame after it is shown again it must
    // already point north.
    arrow->target = *north;
    arrow->ArrowOn();
    e.RunFrame();
    EXPECT_TRUE(arrow->targetObject->activeInHierarchy());
    EXPECT_NEAR(glm::distance(Heading(), glm::vec3(0, 0, 1)), 0.0f, 1e-4f);
}

TEST_F(DirectionalArrowTest, ATargetStraightAboveKeepsTheLastHeading) {
    arrow->target = *east;
    arrow->updateOn = true;
    e.RunFrame();
    // Same x and z as the arrow, so no horizontal offset is left to take a heading from; the +x of
    // the frame before must remain.
    east->transform().localPosition = {10, 50, 10};
    e.RunFrame();
    EXPECT_NEAR(glm::distance(Heading(), glm::vec3(1, 0, 0)), 0.0f, 1e-4f);
}

}  // namespace
