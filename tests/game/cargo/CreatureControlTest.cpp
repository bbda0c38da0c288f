#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "game/cargo/AnimalAnimationController.h"
#include "game/cargo/CharacterLocomotion.h"
#include "game/cargo/CowController.h"
#include "kits/input/Joystick.h"
#include "tests/support/GameFixture.h"

namespace {

using engine::GameObject;

/// A yard on the ground plane with a main camera at the south end looking north (+z), a walker on a
/// capsule mover and a cow on a rigid body, each on its own stick.
class CreatureControlTest : public testing_support::GameFixture {
protected:
    void SetUp() override {
        e.SetBuildOrder({{"Yard", [this](engine::Scene& s) {
                              GameObject& camera = s.CreateObject("Camera");
                              camera.SetTag("MainCamera");
                              camera.AddComponent<engine::Camera>();
                              camera.transform().localPosition = {0, 10, -20};
                              camera.transform().localRotation = engine::EulerDegrees(25, 0, 0);
                              cameraObject = camera;

                              GameObject& walker = s.CreateObject("Walker");
                              walker.transform().localPosition = {0, 0.02f, 0};
                              walker.AddComponent<engine::CharacterController>();
                              auto& loco = walker.AddComponent<game::CharacterLocomotion>();
                              loco.animator = walker.AddComponent<engine::Animator>();
                              auto& stick = s.CreateObject("WalkerStick").AddComponent<kits::Joystick>();
                              loco.moveJoystick = stick;
                              walkerStick = stick;
                              locomotion = loco;

                              GameObject& cowObject = s.CreateObject("Cow");
                              cowObject.transform().localPosition = {20, 0.01f, 0};
                              auto& body = cowObject.AddComponent<engine::Rigidbody>();
                              body.mass = 450;
                              body.drag = 15;
                              body.freezeRotation = true;
                              cowObject.AddComponent<engine::BoxCollider>().size = {0.9f, 1.3f, 2.0f};
                              cowObject.GetComponent<engine::BoxCollider>()->center = {0, 0.65f, 0};
                              auto& c = cowObject.AddComponent<game::CowController>();
                              c._animator = cowObject.AddComponent<engine::Animator>();
                              auto& cowStick = s.CreateObject("CowStick").AddComponent<kits::Joystick>();
                              c.JoyStick = cowStick;
                              cowStickHandle = cowStick;
                              cow = c;
                          }}});
        Load("Yard");
        e.RunFrame();
    }

    GameObject& Walker() { return locomotion->gameObject(); }
    engine::Animator& WalkerAnimator() { return *locomotion->animator; }

    engine::Handle<GameObject> cameraObject;
    engine::Handle<kits::Joystick> walkerStick;
    engine::Handle<kits::Joystick> cowStickHandle;
    engine::Handle<game::CharacterLocomotion> locomotion;
    engine::Handle<game::CowController> cow;
};

TEST_F(CreatureControlTest, TheSquaredStickLengthDecidesWhetherTheCharacterWalks) {
    struct Case {
        float h, v;
        bool walks;
        float mag;
    };
    // Below about 0.316 on one axis h² + v² stays under the 0.1 threshold; above it the character
    // walks at the full 3 units a second whatever the push.
    const Case cases[] = {{0.3f, 0, false, 0.09f},   {0.32f, 0, true, 0.1024f}, {0, -0.3f, false, 0.09f},
                          {0, 0.32f, true, 0.1024f}, {1, 0, true, 1.0f},        {0.9f, 0.9f, true, 1.0f},
                          {0.2f, 0.2f, false, 0.08f}};
    for (const Case& c : cases) {
        Walker().SetPosition({0, 0.02f, 0});
        walkerStick->SetAxes(c.h, c.v);
        e.RunFor(1.0);
        const glm::vec3 p = Walker().position();
        const float walked = glm::length(glm::vec2(p.x, p.z));
        EXPECT_NEAR(locomotion->mag, c.mag, 1e-4f) << c.h << "," << c.v;
        EXPECT_FLOAT_EQ(WalkerAnimator().GetFloat("Forward"), locomotion->mag);
        if (c.walks)
            EXPECT_NEAR(walked, 3.0f, 0.1f) << c.h << "," << c.v;
        else
            EXPECT_LT(walked, 1e-3f) << c.h << "," << c.v;
        EXPECT_LT(p.y, 0.05f);  // pressed onto the ground, never sunk into it
        EXPECT_GT(p.y, -0.01f);
    }
}

TEST_F(CreatureControlTest, MovementIsRelativeToTheCameraHeadingAtSceneStartAndTheVisualFacesIt) {
    // Camera looks along +z: right on the stick walks +x and the walker faces +x.
    walkerStick->SetAxes(1, 0);
    e.RunFor(0.5);
    EXPECT_GT(Walker().position().x, 1.2f);
    EXPECT_NEAR(glm::distance(Walker().forward(), glm::vec3(1, 0, 0)), 0.0f, 1e-3f);
    // Turning the camera later changes nothing: `right` was taken when the scene started.
    cameraObject->SetRotation(engine::EulerDegrees(25, 90, 0));
    const float x = Walker().position().x;
    e.RunFor(0.5);
    EXPECT_GT(Walker().position().x - x, 1.2f);
    // A released stick leaves it where it is, facing the same way, with "Forward" at 0.
    walkerStick->Release();
    const glm::vec3 at = Walker().position();
    e.RunFor(0.5);
    EXPECT_LT(glm::distance(Walker().position(), at), 1e-3f);
    EXPECT_NEAR(glm::distance(Walker().forward(), glm::vec3(1, 0, 0)), 0.0f, 1e-3f);
    EXPECT_FLOAT_EQ(WalkerAnimator().GetFloat("Forward"), 0.0f);
}

TEST_F(CreatureControlTest, TheCharacterStopsAtAnObstacleAndIsNotPushedByBodies) {
    e.Build([&] {
        GameObject& wall = e.activeScene()->CreateObject("Wall");
        wall.transform().localPosition = {0, 0, 3};
        auto& box = wall.AddComponent<engine::BoxCollider>();
        box.size = {10, 3, 1};
        box.center = {0, 1.5f, 0};
    });
    e.RunFrame();
    walkerStick->SetAxes(0, 1);
    e.RunFor(3.0);
    EXPECT_LT(Walker().position().z, 2.5f - 0.4f + 0.05f);  // the capsule's radius short of the wall
    EXPECT_GT(Walker().position().z, 1.9f);
    EXPECT_FALSE(locomotion->characterController->detectCollisions());
}

TEST_F(CreatureControlTest, InStrafingModeTheVisualNeverTurnsAndForwardEasesTowardsTwo) {
    locomotion->canStrafe = true;
    walkerStick->SetAxes(0, 1);
    // Damped over 0.01 s, the parameter is on its way after one frame and there within a few.
    e.RunFrame();
    const float first = WalkerAnimator().GetFloat("Forward");
    EXPECT_GT(first, 0.5f);
    EXPECT_LT(first, 2.0f);
    e.RunFor(0.2);
    EXPECT_NEAR(WalkerAnimator().GetFloat("Forward"), 2.0f, 1e-3f);
    EXPECT_NEAR(WalkerAnimator().GetFloat("Strafe"), 0.0f, 1e-3f);
    EXPECT_FALSE(locomotion->lookToMovementDirection);
    EXPECT_NEAR(glm::distance(Walker().forward(), glm::vec3(0, 0, 1)), 0.0f, 1e-4f);
    // Sideways: "Strafe" goes to 2, "Forward" back to 0, still without turning.
    walkerStick->SetAxes(1, 0);
    e.RunFor(0.2);
    EXPECT_NEAR(WalkerAnimator().GetFloat("Strafe"), 2.0f, 1e-3f);
    EXPECT_NEAR(WalkerAnimator().GetFloat("Forward"), 0.0f, 1e-3f);
    EXPECT_NEAR(glm::distance(Walker().forward(), glm::vec3(0, 0, 1)), 0.0f, 1e-4f);
}

TEST_F(CreatureControlTest, TheCowRunsWhereTheCameraLooksAndStandsStillOnAReleasedStick) {
    GameObject& c = cow->gameObject();
    auto* anim = cow->_animator.Get();
    cowStickHandle->SetAxes(0, 1);
    e.RunFor(2.0);
    EXPECT_TRUE(anim->GetBool("Run"));
    const glm::vec3 v = c.GetComponent<engine::Rigidbody>()->velocity;
    EXPECT_GT(v.z, 2.0f);  // drag 15 against a push of 1 m/s a step: a walk of about 3 m/s
    EXPECT_LT(v.z, 4.0f);
    EXPECT_NEAR(glm::distance(c.forward(), glm::vec3(0, 0, 1)), 0.0f, 0.02f);
    // The camera is read afresh: turned to look along +x, the same stick now runs the cow along +x.
    cameraObject->SetRotation(engine::EulerDegrees(25, 90, 0));
    e.RunFor(2.0);
    EXPECT_GT(c.GetComponent<engine::Rigidbody>()->velocity.x, 2.0f);
    EXPECT_GT(glm::dot(c.forward(), glm::vec3(1, 0, 0)), 0.99f);
    // Released: no push, the rotation kept, "Run" false.
    cowStickHandle->Release();
    e.RunFor(0.5);
    const glm::quat kept = c.rotation();
    EXPECT_LT(glm::length(c.GetComponent<engine::Rigidbody>()->velocity), 0.05f);
    e.RunFor(1.0);
    EXPECT_GT(std::fabs(glm::dot(kept, c.rotation())), 0.99999f);
    EXPECT_FALSE(anim->GetBool("Run"));
}

TEST_F(CreatureControlTest, AnAnimalPlaysItsDeathClipOnceForThePlayerOnly) {
    GameObject* animalObject = nullptr;
    GameObject* visitorObject = nullptr;
    e.Build([&] {
        GameObject& a = e.activeScene()->CreateObject("Sheep");
        a.transform().localPosition = {-20, 0, 0};
        auto& box = a.AddComponent<engine::BoxCollider>();
        box.isTrigger = true;
        box.size = {3, 2, 3};
        box.center = {0, 1, 0};
        a.AddComponent<engine::Animation>().clip = "Graze";
        a.AddComponent<game::AnimalAnimationController>().deathAnim = "Death";
        animalObject = &a;
        GameObject& v = e.activeScene()->CreateObject("Visitor");
        v.transform().localPosition = {-20, 5, 10};
        v.AddComponent<engine::Rigidbody>().isKinematic = true;
        v.AddComponent<engine::BoxCollider>();
        visitorObject = &v;
    });
    GameObject& animal = *animalObject;
    GameObject& visitor = *visitorObject;
    auto& volume = *animal.GetComponent<engine::BoxCollider>();
    auto& player = *animal.GetComponent<engine::Animation>();
    player.Play();
    e.RunFrame();
    // Something not tagged "Player" walks through: nothing.
    visitor.SetPosition({-20, 1, 0});
    e.RunFor(0.1);
    EXPECT_EQ(player.clip, "Graze");
    EXPECT_EQ(player.playCount(), 1);
    visitor.SetPosition({-20, 5, 10});
    e.RunFor(0.1);
    // The truck drives in: the death clip plays and the trigger is off, so a second entry does nothing.
    visitor.SetTag("Player");
    visitor.SetPosition({-20, 1, 0});
    e.RunFor(0.1);
    EXPECT_EQ(player.clip, "Death");
    EXPECT_TRUE(player.isPlaying());
    EXPECT_EQ(player.playCount(), 2);
    EXPECT_FALSE(volume.enabled());
    visitor.SetPosition({-20, 5, 10});
    e.RunFor(0.1);
    visitor.SetPosition({-20, 1, 0});
    e.RunFor(0.1);
    EXPECT_EQ(player.playCount(), 2);
}

}  // namespace
