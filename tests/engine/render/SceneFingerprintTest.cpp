/*
 * Builds one small scene by hand and checks when its fingerprint stays the same and when it moves.
 * A helper fills a scene passed to it, and a second wraps that to return a fresh one. The test
 * takes the fresh scene's fingerprint as its baseline, compares it with a scene gathered twice,
 * then with fresh scenes that each had a single edit.
 */
#include "engine/render/SceneFingerprint.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

/// Gathers a small yard into `scene` as the gatherer would: into the lists it keeps.
void GatherYard(engine::RenderScene& scene) {
    // Without this a second gathering would append to the first, leaving two suns and two boxes.
    scene.Clear();
    scene.sky.name = "day";
    scene.lights.push_back({{0.3f, -0.8f, 0.2f}, glm::vec3(1.0f)});
    scene.spotLights.push_back({{0, 1, 2}, {0, 0, 1}, glm::vec3(0.8f), 40.0f, 50.0f});
    scene.camera.position = {0, 4, -10};
    scene.cameraPlaced = true;
    scene.boxes.push_back({{1, 0.5f, 2}, {1, 0, 0, 0}, {2, 1, 2}, {0.5f, 0.5f, 0.5f, 1.0f}, false});
    // The truck must be added before the tree: the edits below reach them as models[0] and
    // models[1].
    engine::RenderModel& truck = scene.AddModel();
    truck.model = "truck";
    truck.position = {0, 0, 3};
    truck.wheels.push_back({{-0.8f, 0.3f, 1.2f}, 0.1f, 0.4f});
    scene.AddModel().model = "tree_pine";
}

engine::RenderScene Yard() {
    engine::RenderScene scene;
    GatherYard(scene);
    return scene;
}

// Every field the renderer draws changes the fingerprint; the same world gathered again (its lists
// cleared and refilled) keeps it, and what only the gatherer keeps (claimed objects) does not count.
TEST(SceneFingerprintTest, ChangesWithEverythingDrawnAndOnlyWithThat) {
    const uint64_t yard = engine::SceneFingerprint(Yard());
    engine::RenderScene again = Yard();
    // Moves the truck from x = 0 to 5 first, so anything left over from the earlier gathering
    // would show in the fingerprint.
    again.models[0].position.x = 5.0f;
    GatherYard(again);
    EXPECT_EQ(engine::SceneFingerprint(again), yard);
    again.claimed.push_back(nullptr);
    EXPECT_EQ(engine::SceneFingerprint(again), yard);

    // Each edit must leave a value that differs from the yard's, or its check fails. Some are
    // tiny, such as z from 3 to 3.01, so small movements must count too; the swap keeps the same
    // models and changes only their order.
    const std::vector<std::pair<std::string, std::function<void(engine::RenderScene&)>>> changes = {
        {"sky name", [](auto& s) { s.sky.name = "night"; }},
        {"sky colour", [](auto& s) { s.sky.horizon.r += 0.01f; }},
        {"night", [](auto& s) { s.sky.night = true; }},
        {"light", [](auto& s) { s.lights[0].color.g = 0.9f; }},
        {"another light", [](auto& s) { s.lights.push_back({}); }},
        {"cone", [](auto& s) { s.spotLights[0].angle = 60.0f; }},
        {"cone range", [](auto& s) { s.spotLights[0].range = 30.0f; }},
        {"ambient", [](auto& s) { s.ambient.b = 0.5f; }},
        {"ground", [](auto& s) { s.groundHeight = 0.1f; }},
        {"camera", [](auto& s) { s.camera.target.x = 0.001f; }},
        {"field of view", [](auto& s) { s.camera.fieldOfView = 50.0f; }},
        {"camera placed", [](auto& s) { s.cameraPlaced = false; }},
        {"box colour", [](auto& s) { s.boxes[0].color.a = 0.5f; }},
        {"box turned", [](auto& s) { s.boxes[0].rotation = glm::angleAxis(0.1f, glm::vec3(0, 1, 0)); }},
        {"lamp", [](auto& s) { s.boxes[0].lamp = true; }},
        {"model file", [](auto& s) { s.models[1].model = "tree_round"; }},
        {"model moved", [](auto& s) { s.models[0].position.z = 3.01f; }},
        {"model scaled", [](auto& s) { s.models[1].scale = glm::vec3(1.1f); }},
        {"paint", [](auto& s) { s.models[0].paint = {1, 0, 0}; }},
        {"shadow", [](auto& s) { s.models[1].castsShadow = false; }},
        {"wheel rolled", [](auto& s) { s.models[0].wheels[0].spin = 0.5f; }},
        {"wheel steered", [](auto& s) { s.models[0].wheels[0].steer = 0.0f; }},
        {"models swapped", [](auto& s) { std::swap(s.models[0], s.models[1]); }},
        {"model gone", [](auto& s) { s.models.pop_back(); }},
        {"rain", [](auto& s) { s.rain = 0.2f; }},
    };
    for (const auto& [name, change] : changes) {
        // A fresh yard for each edit, since in a shared one an earlier edit would hide a later one
        // that has no effect.
        engine::RenderScene scene = Yard();
        change(scene);
        EXPECT_NE(engine::SceneFingerprint(scene), yard) << name;
    }
}

}  // namespace
