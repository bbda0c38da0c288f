#include <gtest/gtest.h>

#include <fstream>
#include <vector>

#include "engine/platform/AssetFolder.h"
#include "engine/render/model/ModelData.h"

namespace {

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
    for (const auto& v : model->parts[0].vertices) painted |= v.color.a == 0.0f;
    EXPECT_TRUE(painted);
    // Upright, about eight metres long, forward along +z.
    EXPECT_NEAR(model->boundsMin.y, 0.0f, 0.05f);
    EXPECT_GT(model->boundsMax.z - model->boundsMin.z, 7.5f);
    EXPECT_GT(model->boundsMax.y, 3.0f);
}

TEST(ModelFileTest, BadFilesAreOneLineErrorsNeverACrash) {
    const std::vector<unsigned char> truck = Truck();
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
    for (size_t i = 30; i < 120; ++i) garbled[i] = '{';
    cases.push_back({"garbled JSON", garbled});
    std::vector<unsigned char> lying = truck;
    lying[8] = 0xFF;  // the total length
    lying[9] = 0xFF;
    lying[10] = 0xFF;
    cases.push_back({"wrong length", lying});
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(engine::ModelFile::Parse(c.bytes, error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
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
    EXPECT_NE(error.find("/nonexistent/model.glb"), std::string::npos) << error;
}

}  // namespace
