/*
 * Builds the cow level through the real scene and checks how its farmyard and roadside animals
 * look. The fixture selects the level, loads it and finds the two root objects that the tests
 * search. The tests compare model names with the art on disk, gather a frame's drawables to see
 * that no collider shows up as a plain box, and play an animal's fall while following the
 * direction of its model.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <glm/geometric.hpp>
#include <set>
#include <string>

#include "engine/anim/Animation.h"
#include "engine/physics/BoxCollider.h"
#include "engine/platform/AssetFolder.h"
#include "engine/render/ModelRenderer.h"
#include "engine/render/SceneGatherer.h"
#include "kits/vehicle/VehicleBody.h"
#include "kits/vehicle/VehicleDrawables.h"
#include "tests/support/GameFixture.h"

namespace {

using engine::GameObject;

/// The cow level as the game builds it, looked at as the window build draws it.
class CowYardTest : public testing_support::GameFixture {
protected:
    // The store is filled before Load so that the scene comes up with level 5, and one frame runs
    // before the roots are looked up. A failed ASSERT here keeps the test body from running with
    // null roots.
    void SetUp() override {
        store().SetInt("CurrentMode", 0);
        store().SetInt("SelectedLevel", 5);
        store().SetInt("UnlockedLevelsGame", 5);
        Load("GameMenu");
        e.RunFrame();
        yard = e.Find("Farmyard");
        roadside = e.Find("RoadsideAnimals");
        ASSERT_NE(yard, nullptr);
        ASSERT_NE(roadside, nullptr);
    }
    // Gathers the scene as it stands at the moment of the call, so call it again after changing
    // anything. The vehicle contributor has to be added to each new gatherer.
    engine::RenderScene Gather() {
        engine::SceneGatherer gatherer;
        gatherer.AddContributor(kits::VehicleDrawables::Contribute);
        return gatherer.Gather(e);
    }
    /// Whether a drawn box has the centre and size of `box`'s collider.
    static bool DrawnAsBox(const engine::RenderScene& scene, const engine::BoxCollider& box) {
        const GameObject& g = box.gameObject();
        // The collider's centre is local: scaled, then rotated, then moved. With centre (0, 1, 0),
        // scale 2, no rotation and position (5, 0, 3) it lands at (5, 2, 3).
        const glm::vec3 center = g.position() + g.rotation() * (box.center * g.lossyScale());
        // The absolute value keeps a mirrored object, with a negative scale, comparable with a
        // drawn size.
        const glm::vec3 size = glm::abs(box.size * g.lossyScale());
        for (const auto& b : scene.boxes)
            if (glm::length(b.center - center) < 0.01f && glm::length(b.size - size) < 0.01f) return true;
        return false;
    }

    GameObject* yard = nullptr;
    GameObject* roadside = nullptr;
};

TEST_F(CowYardTest, EveryModelTheYardNamesIsInTheGamesArt) {
    std::set<std::string> models;
    for (GameObject* root : {yard, roadside}) {
        for (auto* look : root->GetComponentsInChildren<engine::ModelRenderer>(true))
            if (!look->model.empty()) models.insert(look->model);
        for (auto* body : root->GetComponentsInChildren<kits::VehicleBody>(true)) models.insert(body->model);
    }
    for (const char* expected : {"cow", "barn", "fence", "hay_bales", "windmill", "windmill_sails",
                                 "turnstile", "turnstile_arm", "farmer", "sheep", "goat"})
        EXPECT_EQ(models.count(expected), 1u) << expected;
    for (const std::string& m : models)
        EXPECT_TRUE(std::filesystem::exists(engine::AssetFolder::Resolve("models/" + m + ".glb"))) << m;
}

TEST_F(CowYardTest, NoPropIsDrawnAsABoxEvenWhileTheWalkingCowsModelIsHidden) {
    // The walking cow hides its model when it steps into the loading trigger; its hull stays undrawn.
    GameObject* cow = yard->FindChild("Cow1");
    ASSERT_NE(cow, nullptr);
    for (bool hidden : {false, true}) {
        // The model sits two levels below the cow, so switching it off leaves the cow object
        // itself active.
        cow->GetChild(0)->GetChild(0)->SetActive(!hidden);
        const engine::RenderScene scene = Gather();
        size_t checked = 0;
        for (GameObject* root : {yard, roadside})
            for (auto* box : root->GetComponentsInChildren<engine::BoxCollider>()) {
                EXPECT_FALSE(DrawnAsBox(scene, *box))
                    << box->gameObject().name() << (hidden ? " (cow hidden)" : "");
                ++checked;
            }
        // Keeps the test from passing on an empty search: the listed props add up to 14 colliders,
        // counted anew in each pass.
        EXPECT_GE(checked, 14u) << "barn, three fences, two bales, windmill, two turnstile arms, cow, three "
                                   "animals, the loading trigger";
    }
}

TEST_F(CowYardTest, ARoadsideAnimalTipsOverOntoItsSideAwayFromTheRoad) {
    // Sheep0 has the road on its -z side, Sheep1 on its +z side.
    for (const auto& [name, towardsRoad] : {std::pair{"Sheep0", -1.0f}, std::pair{"Sheep1", 1.0f}}) {
        // The animation player sits on the animal, while the turning is read from its first child,
        // which carries the model.
        GameObject* animal = roadside->FindChild(name);
        ASSERT_NE(animal, nullptr) << name;
        GameObject* model = animal->GetChild(0);
        ASSERT_NE(model, nullptr) << name;
        ASSERT_NE(model->GetComponent<engine::ModelRenderer>(), nullptr) << name;
        // The model's own up direction in world space: y near 1 means standing, y near 0 lying
        // down.
        const glm::vec3 standing = model->rotation() * glm::vec3(0, 1, 0);
        EXPECT_GT(standing.y, 0.99f) << name;
        auto* player = animal->GetComponent<engine::Animation>();
        player->clip = "Death";
        player->Play();
        Run(0.4);
        const glm::vec3 falling = model->rotation() * glm::vec3(0, 1, 0);
        EXPECT_LT(falling.y, 0.99f) << name << ": half way through it is on its way down";
        EXPECT_GT(falling.y, 0.1f) << name;
        Run(1.0);
        const glm::vec3 lying = model->rotation() * glm::vec3(0, 1, 0);
        EXPECT_NEAR(lying.y, 0.0f, 0.02f) << name << ": it lies on its side";
        // The up direction ends pointing away from the road: for Sheep0, with the road at -z, z
        // must come out near +1.
        EXPECT_NEAR(lying.z, -towardsRoad, 0.02f) << name << ": its back is away from the road";
        EXPECT_GE(model->position().y, 0.0f) << name << ": it lies on the ground, not in it";
    }
}

}  // namespace
