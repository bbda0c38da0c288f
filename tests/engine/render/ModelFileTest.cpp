/*
 * Checks reading of binary glTF models, from the parsed data to the drawn picture. The shipped
 * truck is parsed and its parts, paint marks, lamps and size are compared with what the game
 * expects. Damaged copies of the same bytes must fail with a one-line error. The last test puts
 * broken and good files in a temporary asset folder, draws them in an offscreen window and looks
 * at the errors, the triangle count and the pixels.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <fstream>
#include <glm/geometric.hpp>
#include <vector>

#include "engine/platform/AssetFolder.h"
#include "engine/render/gl/FrameCapture.h"
#include "engine/render/gl/SceneRenderer.h"
#include "engine/render/model/ModelData.h"
#include "engine/render/sdl/GameWindow.h"
#include "tests/support/TempFolder.h"

namespace {

// A file that cannot be opened gives an empty vector and no error, so callers have to check the
// size or the parse result.
std::vector<unsigned char> Bytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<unsigned char> Truck() {
    return Bytes(engine::AssetFolder::Resolve("models/truck_titan.glb"));
}

TEST(ModelFileTest, ReadsATruckWithItsWheelsApartAndItsPaint) {
    std::string error;
    const auto model = engine::ModelFile::Parse(Truck(), error);
    ASSERT_TRUE(model) << error;
    EXPECT_FALSE(model->standIn);
    ASSERT_GE(model->parts.size(), 2u);
    EXPECT_FALSE(model->parts[0].wheel);
    size_t wheels = 0;
    for (const auto& p : model->parts) {
        if (!p.wheel) continue;
        ++wheels;
        // A wheel's origin is its hub, half a metre up, beside the truck.
        const glm::vec3 hub(p.transform[3]);
        EXPECT_NEAR(hub.y, 0.5f, 0.01f) << p.name;
        EXPECT_GT(std::abs(hub.x), 0.8f) << p.name;
    }
    EXPECT_EQ(wheels, 8u);  // the twin-steer heavy
    // Blue paint, and some vertices marked as paint.
    EXPECT_GT(model->paint.b, model->paint.r);
    bool painted = false;
    // Vertex alpha is a tag here, not transparency: 0 marks paint and kLampAlpha marks lamp glass.
    for (const auto& v : model->parts[0].vertices) painted |= v.color.a == 0.0f;
    EXPECT_TRUE(painted);
    // The head and tail lights' glass is marked to glow at night: pale yellow in front, red behind.
    bool headlight = false, taillight = false;
    for (const auto& v : model->parts[0].vertices) {
        if (v.color.a != engine::ModelVertex::kLampAlpha) continue;
        // Forward is +z, so the lamps are told apart by which end of the truck they are on. Green
        // separates the colours: pale yellow has much of it, red almost none.
        headlight |= v.position.z > 3.5f && v.color.g > 0.8f;
        taillight |= v.position.z < -3.5f && v.color.r > 0.7f && v.color.g < 0.2f;
    }
    EXPECT_TRUE(headlight);
    EXPECT_TRUE(taillight);
    // Upright, about eight metres long, forward along +z.
    EXPECT_NEAR(model->boundsMin.y, 0.0f, 0.05f);
    EXPECT_GT(model->boundsMax.z - model->boundsMin.z, 7.5f);
    EXPECT_GT(model->boundsMax.y, 3.0f);
}

TEST(ModelFileTest, BadFilesAreOneLineErrorsNeverACrash) {
    const std::vector<unsigned char> truck = Truck();
    // The cases below cut and overwrite at fixed offsets up to 200. With a missing or tiny file
    // those iterators would run past the end.
    ASSERT_GT(truck.size(), 1000u);
    struct Case {
        const char* what;
        std::vector<unsigned char> bytes;
    };
    std::vector<Case> cases = {
        {"empty", {}},
        {"text", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'}},
        {"truncated header", {truck.begin(), truck.begin() + 10}},
        {"truncated in the JSON", {truck.begin(), truck.begin() + 200}},
        {"truncated in the buffer", {truck.begin(), truck.begin() + static_cast<long>(truck.size() * 3 / 4)}},
    };
    // Malformed: the JSON chunk garbled in place, and the binary chunk's length made a lie.
    std::vector<unsigned char> garbled = truck;
    // A GLB starts with a 12-byte file header and an 8-byte chunk header, so the JSON text begins
    // at byte 20. Filling bytes 30 to 119 spoils the text and leaves both headers whole.
    std::fill(garbled.begin() + 30, garbled.begin() + 120, static_cast<unsigned char>('{'));
    cases.push_back({"garbled JSON", garbled});
    std::vector<unsigned char> lying = truck;
    // Bytes 8 to 11 of the file header hold the length in little-endian order. Setting the lower
    // three to 0xFF makes it claim at least 16,777,215 bytes.
    lying[8] = 0xFF;  // the total length
    lying[9] = 0xFF;
    lying[10] = 0xFF;
    cases.push_back({"wrong length", lying});
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(engine::ModelFile::Parse(c.bytes, error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
        // The error is meant to be logged as one line, so a line break inside it counts as a
        // failure.
        EXPECT_EQ(error.find('\n'), std::string::npos) << c.what << ": " << error;
    }
}

TEST(ModelFileTest, TheStandInIsAVisibleCrate) {
    const engine::ModelData crate = engine::ModelFile::StandIn();
    EXPECT_TRUE(crate.standIn);
    EXPECT_EQ(crate.TriangleCount(), 48u);
    EXPECT_NEAR(crate.boundsMax.y - crate.boundsMin.y, 2.0f, 1e-4f);
    std::string error;
    EXPECT_FALSE(engine::ModelFile::Load("/nonexistent/model.glb", error));
    // The path has to be in the message, so that a log line tells which model is missing.
    EXPECT_NE(error.find("/nonexistent/model.glb"), std::string::npos) << error;
}

/// Drawn for real: a truncated and a malformed model each give one error line however many frames
/// name them, and show as the magenta crate, while a good model beside them draws as itself.
TEST(ModelFileTest, UnreadableModelsDrawAsAStandInWithOneErrorLineEach) {
    testing_support::TempFolder assets;
    std::filesystem::create_directories(assets.path() / "models");
    const std::vector<unsigned char> truck = Truck();
    {
        // The inner scope closes both streams, so their contents are flushed to disk before the
        // renderer reads the files.
        std::ofstream cut(assets.path() / "models" / "cut.glb", std::ios::binary);
        cut.write(reinterpret_cast<const char*>(truck.data()),
                  static_cast<std::streamsize>(truck.size() / 2));
        std::ofstream bad(assets.path() / "models" / "bad.glb", std::ios::binary);
        bad << "glTF but not really";
    }
    // Resolved before the variable below is set, while the name still leads to the real assets.
    std::filesystem::copy_file(engine::AssetFolder::Resolve("models/truck_titan.glb"),
                               assets.path() / "models" / "good.glb");
    setenv("HAULROAD_ASSETS", assets.path().c_str(), 1);

    engine::WindowConfig config;
    config.offscreen = true;
    config.vsync = false;
    config.width = 320;
    config.height = 180;
    std::string error;
    auto window = engine::GameWindow::Open(config, error);
    if (window == nullptr) {
        // The variable belongs to the whole process and GTEST_SKIP returns at once, so it is
        // cleared first; otherwise later tests would look in a deleted folder.
        unsetenv("HAULROAD_ASSETS");
        GTEST_SKIP() << "no GL ES 3.0 context can be made here: " << error;
    }
    std::vector<uint8_t> pixels;
    std::vector<std::string> errors;
    {
        // The renderer lives in an inner scope, so its GL objects are released while the window
        // and its context still exist.
        engine::SceneRenderer renderer;
        ASSERT_TRUE(renderer.Init(error)) << error;
        engine::RenderScene scene;
        scene.camera.position = {0, 3, -9};
        scene.camera.target = {0, 1, 0};
        scene.cameraPlaced = true;
        scene.lights.push_back({glm::normalize(glm::vec3(0.3f, -1.0f, 0.5f)), glm::vec3(1.0f)});
        for (const auto& [name, x] : {std::pair{"cut", -3.0f}, {"bad", 3.0f}, {"good", 0.0f}}) {
            engine::RenderModel m;
            m.model = name;
            // Only the good truck has x 0, which puts it at z 8, behind and between the two crates
            // as the camera sees them.
            m.position = {x, 0, x == 0.0f ? 8.0f : 0.0f};
            scene.models.push_back(m);
        }
        // With this, "cut" is met six times in three frames and "bad" three times, yet one error
        // each is expected.
        scene.models.push_back(scene.models[0]);  // named twice in one frame
        const auto sink = [&errors](const std::string& line) { errors.push_back(line); };
        for (int frame = 0; frame < 3; ++frame) renderer.Draw(scene, window->drawableSize(), sink);
        EXPECT_GT(renderer.lastStats().triangles, 48u * 3) << "the good truck is drawn too";
        pixels = engine::FrameCapture::ReadPixels(window->drawableSize());
    }
    unsetenv("HAULROAD_ASSETS");

    ASSERT_EQ(errors.size(), 2u);
    for (const std::string& line : errors) {
        EXPECT_EQ(line.find('\n'), std::string::npos) << line;
        EXPECT_NE(line.find("stand-in"), std::string::npos) << line;
    }
    // The errors come in the order in which the scene names the models.
    EXPECT_NE(errors[0].find("\"cut\""), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find("\"bad\""), std::string::npos) << errors[1];
    // Counts RGBA pixels with strong red and blue but little green. The limits are loose because
    // lighting changes the crate's shade.
    size_t magenta = 0;
    for (size_t i = 0; i + 3 < pixels.size(); i += 4)
        if (pixels[i] > 120 && pixels[i + 2] > 120 && pixels[i + 1] < 70) ++magenta;
    EXPECT_GT(magenta, 200u) << "the stand-ins show";
}

}  // namespace
