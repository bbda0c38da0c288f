/*
 * Runs scene props through whole engine frames: the parked-truck selector, a truck's start-up
 * component, wheel visuals, spinning obstacles and a camera that keeps facing a target. A test
 * either loads the GameMenu scene from values it has put in the store, or registers a small scene
 * of its own, then runs time and reads back transforms, handles and log lines. Store values have
 * to be written before the load, because the scene picks its level and truck from them as it
 * starts.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "game/cargo/CameraLookAt.h"
#include "game/cargo/Car_Manager.h"
#include "game/cargo/CustomWheel.h"
#include "game/cargo/PlayerOnEnable.h"
#include "game/cargo/moveObstacle.h"
#include "game/gameplay/GameMngr.h"
#include "game/scenes/TruckTemplates.h"
#include "kits/vehicle/WheelCollider.h"
#include "tests/support/GameFixture.h"

namespace {

using engine::GameObject;

class ScenePropsTest : public testing_support::GameFixture {
protected:
    // The vehicle index is stored exactly as given, so a test can pass one that lies outside the
    // truck list. The extra frame lets the scene's start-up code run before anything is checked.
    void StartCowLevel(int selectedVehicle) {
        store().SetInt("CurrentMode", 0);
        store().SetInt("SelectedLevel", 5);
        store().SetInt("UnlockedLevelsGame", 5);
        store().SetInt("SelectedVehicle", selectedVehicle);
        Load("GameMenu");
        e.RunFrame();
    }
    /// A scene of its own, built by `build`.
    void Stage(std::function<void(engine::Scene&)> build) {
        // Works on a copy of the current build order and appends to it, so the game's own scenes
        // stay loadable. The order must be set before Load, which looks the scene up by name.
        auto order = e.buildOrder();
        order.push_back({"Stage", std::move(build)});
        e.SetBuildOrder(order);
        Load("Stage");
    }
    int ErrorsStartingWith(const std::string& prefix) {
        int n = 0;
        // With start position 0, rfind can match only at index 0, which makes this a starts-with
        // test and not a search through the line.
        for (const auto& line : e.log().Lines())
            if (line.level == engine::LogLevel::Error && line.text.rfind(prefix, 0) == 0) ++n;
        return n;
    }
};

TEST_F(ScenePropsTest, TheSelectorShowsTheSavedTrucksParkedModel) {
    StartCowLevel(2);
    game::PlayerOnEnable* selector = game::PlayerOnEnable::instance.Get();
    ASSERT_NE(selector, nullptr);
    EXPECT_EQ(selector->TruckNo, 2);
    // Stops on a mismatch, so the loop below is known to cover one parked model for each playable
    // vehicle.
    ASSERT_EQ(selector->Trucks.size(), game::GameMngr::instance->playerVehicles.size());
    for (size_t i = 0; i < selector->Trucks.size(); ++i)
        EXPECT_EQ(selector->Trucks[i]->activeSelf(), i == 2) << i;
    EXPECT_EQ(ErrorsStartingWith("PlayerOnEnable"), 0);
}

TEST_F(ScenePropsTest, ASavedTruckOutsideTheListLogsOnceAndShowsTruckZero) {
    for (int saved : {7, -1}) {
        // Both rounds share one engine and its log, so the lines of the first round must go before
        // the second can expect exactly one error.
        e.log().Clear();
        StartCowLevel(saved);
        game::PlayerOnEnable* selector = game::PlayerOnEnable::instance.Get();
        ASSERT_NE(selector, nullptr);
        EXPECT_EQ(selector->TruckNo, 0);
        EXPECT_TRUE(selector->Trucks[0]->activeSelf());
        EXPECT_EQ(ErrorsStartingWith("PlayerOnEnable: saved truck index " + std::to_string(saved)), 1);
        // The loading phase still has its parked truck to work on.
        EXPECT_EQ(selector->ParkedTruck(), selector->Trucks[0].Get());
    }
}

TEST_F(ScenePropsTest, ATrucksStartUpComponentRestoresNormalSpeedAndTakesItsMirror) {
    // An empty scene is enough, since the truck is instantiated straight from its template below.
    Stage([](engine::Scene&) {});
    e.time().SetTimeScale(0);  // what a paused scene left behind
    GameObject& truck = e.Instantiate(game::scenes::TruckTemplates()[0], engine::Pose{});
    e.RunFrame();
    game::Car_Manager* manager = game::Car_Manager::instance.Get();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(&manager->gameObject(), &truck);
    EXPECT_DOUBLE_EQ(e.time().timeScale(), 1.0);
    ASSERT_TRUE(manager->mirror);
    // The mirror is tied to child position 4 as well as to its name, so reordering the template's
    // children fails here.
    EXPECT_EQ(manager->mirror.Get(), truck.GetChild(4));
    EXPECT_EQ(manager->mirror->name(), "Mirror");
}

TEST_F(ScenePropsTest, WheelVisualsFollowTheirSimulatedWheelsButNotWithoutChildren) {
    store().SetInt("CurrentMode", 0);
    store().SetInt("SelectedLevel", 0);
    Load("GameMenu");
    Run(1.0);
    GameObject* truck = game::GameMngr::instance->playerClone.Get();
    ASSERT_NE(truck, nullptr);
    auto wheels = truck->GetComponentsInChildren<kits::WheelCollider>();
    ASSERT_EQ(wheels.size(), 6u);
    for (kits::WheelCollider* w : wheels) {
        // The simulated pose is the reference and the visual has to land within 0.001 units of it,
        // so a visual that lags behind a moving wheel shows up too.
        const auto pose = w->GetWorldPose();
        ASSERT_TRUE(pose.has_value());
        auto* custom = w->gameObject().GetComponent<game::CustomWheel>();
        ASSERT_NE(custom, nullptr);
        EXPECT_LT(glm::distance(custom->wheel->position(), pose->position), 1e-3f);
    }
    // A wheel whose object has no children leaves the visual where it is.
    GameObject& loose = e.activeScene()->CreateObject("Loose");
    // Far away from the truck, so a single frame of following would move the object by a distance
    // that the 1e-6 tolerance cannot hide.
    loose.transform().localPosition = {1000, 5, 1000};
    kits::WheelCollider* bare = wheels[0];
    GameObject& bareObject = bare->gameObject();
    GameObject* tyre = bareObject.GetChild(0);
    auto* custom = bareObject.GetComponent<game::CustomWheel>();
    // The visual is redirected before the tyre is destroyed, so the component still has a live
    // object to move and only the missing child can hold it back. No frame runs between the two
    // steps, so the loose object is not moved while the tyre exists.
    custom->wheel = loose;
    e.DestroyImmediate(*tyre);
    e.RunFrame();
    e.RunFrame();
    ASSERT_EQ(bareObject.childCount(), 0u);
    Run(0.2);
    EXPECT_LT(glm::distance(loose.position(), glm::vec3(1000, 5, 1000)), 1e-6f);
}

TEST_F(ScenePropsTest, ObstaclesSpinAtTheirSpeedAndCamerasKeepLooking) {
    // The handles are declared outside the builder, which fills them through its reference
    // captures while Stage loads the scene.
    engine::Handle<GameObject> still, forwards, backwards, camera, target;
    Stage([&](engine::Scene& s) {
        const float speeds[] = {0, 90, -90};
        engine::Handle<GameObject>* out[] = {&still, &forwards, &backwards};
        for (int i = 0; i < 3; ++i) {
            GameObject& g = s.CreateObject("Obstacle" + std::to_string(i));
            g.AddComponent<game::moveObstacle>().speed = speeds[i];
            *out[i] = g;
        }
        GameObject& cam = s.CreateObject("Camera");
        cam.SetTag("MainCamera");
        cam.AddComponent<engine::Camera>();
        camera = cam;
        GameObject& point = s.CreateObject("Point");
        point.transform().localPosition = {10, 0, 0};
        target = point;
        // The look-at component sits on an object of its own and is given only the target, so it
        // has to find the camera itself, here one tagged MainCamera.
        s.CreateObject("Look").AddComponent<game::CameraLookAt>().lookAtPos = point;
    });
    Run(1.0);
    EXPECT_NEAR(engine::YawDegrees(still->rotation()), 0.0f, 1e-3f);
    // 90 degrees per second for one second gives 90 degrees. The tolerance of 2 degrees equals
    // about 0.022 s of turning, which allows for the run not ending exactly on the second.
    EXPECT_NEAR(engine::YawDegrees(forwards->rotation()), 90.0f, 2.0f);
    EXPECT_NEAR(engine::YawDegrees(backwards->rotation()), -90.0f, 2.0f);
    EXPECT_NEAR(glm::distance(camera->forward(), glm::vec3(1, 0, 0)), 0.0f, 1e-4f);
    // Moving the target after the first check proves that the direction is worked out again while
    // running: from the origin, (0, 0, -10) turns forward from (1, 0, 0) to (0, 0, -1) within one
    // frame.
    target->SetPosition({0, 0, -10});
    e.RunFrame();
    EXPECT_NEAR(glm::distance(camera->forward(), glm::vec3(0, 0, -1)), 0.0f, 1e-4f);
}

}  // namespace
