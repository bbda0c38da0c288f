#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <glm/geometric.hpp>
#include <string>

#include "engine/core/Engine.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/platform/AssetFolder.h"
#include "engine/render/model/ModelData.h"
#include "engine/scene/Scene.h"
#include "game/gameplay/LevelFailWatch.h"
#include "game/scenes/CareerFile.h"
#include "game/scenes/RoadSurface.h"
#include "game/scenes/TruckTemplates.h"
#include "kits/vehicle/VehicleController.h"
#include "tests/support/CareerFixture.h"
#include "tests/support/TempFolder.h"

namespace {

/// A ground model that rises from z = `foot` to `top` metres high at z = `crest`, then stays up to
/// z = 1000, 60 m wide: the ground of a hill as the art tools draw it (upward faces).
engine::ModelData Slope(float foot, float crest, float top) {
    engine::ModelData m;
    engine::ModelPart part;
    part.name = "Tile0_0";
    auto quad = [&](float z0, float y0, float z1, float y1) {
        const glm::vec3 a{-30, y0, z0}, b{30, y0, z0}, c{30, y1, z1}, d{-30, y1, z1};
        for (const glm::vec3& p : {a, d, c, a, c, b}) part.vertices.push_back({p, {0, 1, 0}, glm::vec4(1)});
    };
    quad(foot - 20, 0, foot, 0);
    quad(foot, 0, crest, top);
    quad(crest, top, 1000, top);
    m.parts.push_back(std::move(part));
    m.boundsMin = {-30, 0, foot - 20};
    m.boundsMax = {30, top, 1000};
    return m;
}

/// A flat world with the first garage truck at the origin facing +z, engine running; what a case
/// puts in its way stands from z = 30 on.
class SolidWorldTest : public ::testing::Test {
protected:
    SolidWorldTest() {
        e.AddSystem(std::make_unique<engine::PhysicsWorld>(e));
        e.SetBuildOrder({{"Flat", nullptr}});
        e.LoadSceneNow("Flat");
    }

    void StartTruck() {
        truck = &e.Instantiate(game::scenes::TruckTemplates()[0], engine::Pose{});
        v = truck->GetComponent<kits::VehicleController>();
        e.RunFor(1.0);  // start-up delay and the suspension settling
    }

    /// Sends the truck straight ahead at 40 km/h with the gas held, for `seconds`; returns the
    /// furthest it got along z and the highest its middle rose.
    glm::vec2 SendAt40(double seconds) {
        if (auto* body = truck->GetComponent<engine::Rigidbody>()) body->velocity = {0, 0, 40.0f / 3.6f};
        v->input.throttle = 1;
        glm::vec2 furthest{truck->position().z, truck->position().y};
        for (double t = 0; t < seconds; t += 1.0 / 60.0) {
            e.RunFrame();
            furthest = glm::max(furthest, glm::vec2(truck->position().z, truck->position().y));
        }
        return furthest;
    }

    engine::GameObject& Building(const std::string& model, float z, float yaw) {
        engine::GameObject& g = e.activeScene()->CreateObject(model);
        g.SetActive(false);  // a collider reads its fields when it joins the world
        g.SetPosition({0, 0, z});
        g.SetRotation(engine::EulerDegrees(0, yaw, 0));
        g.AddComponent<engine::MeshCollider>().model = model;
        g.SetActive(true);
        return g;
    }

    testing_support::TempFolder folder;
    engine::Engine e{engine::EngineConfig{folder.path(), true}};
    engine::GameObject* truck = nullptr;
    kits::VehicleController* v = nullptr;
};

// A house, a fence and a fuel station's pillar, each from its own model, stop a truck driven into
// them at 40 km/h: its middle never gets to the near side of what it hit.
TEST_F(SolidWorldTest, BuildingsStopATruckAt40) {
    struct Case {
        const char* model;
        float yaw;
    };
    for (const Case c : {Case{"town_house_a", 90}, Case{"town_house_b", 0}, Case{"fence", 0}}) {
        SCOPED_TRACE(c.model);
        std::string error;
        const auto model = engine::ModelFile::Load(engine::AssetFolder::Resolve(std::string("models/") + c.model + ".glb"), error);
        ASSERT_TRUE(model) << error;
        e.LoadSceneNow("Flat");
        engine::GameObject& g = Building(c.model, 40, c.yaw);
        StartTruck();
        // The near side of the model's footprint (below the truck's roof), turned as it stands.
        float near = 1e9f, left = 1e9f, right = -1e9f;
        for (const engine::ModelPart& part : model->parts)
            for (const engine::ModelVertex& vert : part.vertices) {
                const glm::vec3 p = g.rotation() * glm::vec3(part.transform * glm::vec4(vert.position, 1.0f));
                if (p.y > 4.0f) continue;
                near = std::min(near, 40 + p.z);
                left = std::min(left, p.x);
                right = std::max(right, p.x);
            }
        ASSERT_LT(left, -1.5f) << "the model stands across the truck's way";
        ASSERT_GT(right, 1.5f) << "the model stands across the truck's way";
        const float furthest = SendAt40(8).x;
        EXPECT_LT(furthest, near) << "the truck's middle got into the " << c.model;
        EXPECT_GT(furthest, near - 12.0f) << "the truck never got near the " << c.model;
    }
}

// The ground of a hill from its model: the truck climbs a gentle one (8 %) and is held by a steep
// one (50°).
TEST_F(SolidWorldTest, TruckClimbsAGentleHillAndNotASteepOne) {
    struct Case {
        const char* name;
        float crest;  // the slope runs from z = 30 to here
        float top;
        bool climbs;
    };
    for (const Case c : {Case{"gentle", 130, 8, true}, Case{"steep", 40, 12, false}}) {
        SCOPED_TRACE(c.name);
        e.LoadSceneNow("Flat");
        engine::PhysicsWorld::Of(e)->ProvideModel(std::string("hill_") + c.name, Slope(30, c.crest, c.top));
        engine::GameObject& hill = e.activeScene()->CreateObject("Hill");
        hill.SetActive(false);
        hill.AddComponent<engine::TerrainCollider>().model = std::string("hill_") + c.name;
        hill.SetActive(true);
        StartTruck();
        const glm::vec2 furthest = SendAt40(30);
        if (c.climbs) {
            EXPECT_GT(furthest.x, c.crest + 20) << "over the crest";
            EXPECT_NEAR(truck->position().y, c.top, 1.0f) << "on the hilltop, not in it";
        } else {
            EXPECT_LT(furthest.y, c.top * 0.5f) << "the truck climbed the steep face";
            EXPECT_LT(furthest.x, c.crest);
        }
    }
}

/// A straight road north from z = -20: level to z = 20, up 8 m to z = 140, level to z = 180, a bridge
/// over a stream to z = 240, down to the ground at z = 360 and on to z = 420.
struct HillRoad {
    kits::RoadGraph graph;
    std::size_t bridge = 0;
    HillRoad() {
        const glm::vec3 points[] = {{0, 0, -20}, {0, 0, 20}, {0, 8, 140}, {0, 8, 180}, {0, 8, 240}, {0, 0, 360}, {0, 0, 420}};
        kits::RoadGraph::NodeId previous = graph.AddNode(points[0]);
        for (size_t i = 1; i < std::size(points); ++i) {
            const kits::RoadGraph::NodeId n = graph.AddNode(points[i]);
            graph.AddRoad(previous, n, i == 4);
            previous = n;
        }
        bridge = 3;
    }
    /// The height of the road's surface under `p`.
    float SurfaceAt(const glm::vec3& p) const {
        return graph.Nearest(p).point.y + game::scenes::RoadSurface::kTop;
    }
};

// The road's surface is where the truck drives: over a hill, a bridge and down again, every wheel
// rests on the asphalt (its hub a wheel's radius over the road under it, give or take the springs),
// the truck never sinks into the road, and it gets to the far end.
TEST_F(SolidWorldTest, TheWheelsRestOnAHillRoadGoingUpAndDownAndOverABridge) {
    const HillRoad road;
    engine::GameObject& map = e.activeScene()->CreateObject("Map");
    map.SetActive(false);
    game::scenes::RoadSurface::Build(map, road.graph, {road.bridge});
    map.SetActive(true);
    StartTruck();
    v->input.throttle = 1;
    float highest = 0, worstRest = 0, climbed = 0, descended = 0;
    glm::vec3 last = truck->position();
    for (double t = 0; t < 60 && truck->position().z < 400; t += 1.0 / 60.0) {
        // A gentle driver: no faster than 40 km/h.
        v->input.throttle = v->speed < 40.0f ? 1.0f : 0.0f;
        v->input.brake = v->speed > 45.0f ? 0.5f : 0.0f;
        e.RunFrame();
        const glm::vec3 at = truck->position();
        highest = std::max(highest, at.y);
        if (at.y > last.y) climbed += at.y - last.y;
        else descended += last.y - at.y;
        last = at;
        ASSERT_EQ(v->wheelsOnGround(), static_cast<int>(v->wheels.size())) << "a wheel in the air at z = " << at.z;
        for (int w = 0; w < static_cast<int>(v->wheels.size()); ++w) {
            const auto pose = v->WheelWorldPose(w);
            ASSERT_TRUE(pose);
            const float rest = pose->position.y - road.SurfaceAt(pose->position) - v->wheels[static_cast<size_t>(w)].radius;
            worstRest = std::max(worstRest, std::abs(rest));
            ASSERT_LT(std::abs(rest), 0.3f) << "wheel " << w << " at z = " << pose->position.z;
        }
    }
    EXPECT_GT(truck->position().z, 400.0f) << "the truck got over the hill and the bridge";
    EXPECT_GT(highest, 7.5f) << "it drove on the hilltop and the deck";
    EXPECT_GT(climbed, 7.5f);
    EXPECT_GT(descended, 7.5f);
}

// The bridge's rails stop a truck steered at them: driven across the deck at 40 km/h towards its
// edge, it stays on the deck, upright, and does not get past the rail.
TEST_F(SolidWorldTest, ABridgesRailsKeepATruckOnItsDeck) {
    const HillRoad road;
    engine::GameObject& map = e.activeScene()->CreateObject("Map");
    map.SetActive(false);
    game::scenes::RoadSurface::Build(map, road.graph, {road.bridge});
    map.SetActive(true);
    for (const float yaw : {40.0f, -40.0f}) {
        SCOPED_TRACE(yaw);
        if (truck != nullptr) e.DestroyImmediate(*truck);
        truck = &e.Instantiate(game::scenes::TruckTemplates()[0],
                               engine::Pose{{0, 8.6f, 195}, engine::EulerDegrees(0, yaw, 0)});
        v = truck->GetComponent<kits::VehicleController>();
        e.RunFor(1.0);
        ASSERT_NEAR(truck->position().y, 8.0f, 0.3f) << "the deck holds the truck";
        if (auto* body = truck->GetComponent<engine::Rigidbody>())
            body->velocity = truck->rotation() * glm::vec3(0, 0, 40.0f / 3.6f);
        v->input.throttle = 1;
        float widest = 0;
        for (double t = 0; t < 5; t += 1.0 / 60.0) {
            e.RunFrame();
            widest = std::max(widest, std::abs(truck->position().x));
        }
        EXPECT_LT(widest, game::scenes::RoadSurface::kWidth * 0.5f) << "the truck's middle got past the rail";
        EXPECT_GT(truck->position().y, 7.5f) << "the truck fell off the deck";
        EXPECT_GT((truck->rotation() * glm::vec3(0, 1, 0)).y, 0.7f) << "the truck is upright";
    }
}

using CareerMapTest = testing_support::CareerFixture;

/// Whether `p` lies within the banks of a road that leaves the ground (as wide as the highest bank).
bool UnderARaisedRoad(const kits::RoadGraph& roads, const glm::vec3& p) {
    for (size_t i = 0; i < roads.edges().size(); ++i) {
        if (!roads.Raised(i)) continue;
        const auto& edge = roads.edges()[i];
        const float top = std::max(roads.node(edge.a).y, roads.node(edge.b).y);
        const glm::vec3 a = roads.node(edge.a), b = roads.node(edge.b);
        const glm::vec2 ab{b.x - a.x, b.z - a.z}, ap{p.x - a.x, p.z - a.z};
        const float t = std::clamp(glm::dot(ap, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
        const float reach = game::scenes::RoadSurface::kWidth + game::scenes::RoadSurface::kBankRun * top + 2.0f;
        if (glm::length(ap - ab * t) < reach) return true;
    }
    return false;
}

// The career map as built: every corner of the drawn hills within reach of a truck is solid ground
// at the drawn height, and every building there has its collider in the world.
TEST_F(CareerMapTest, IsSolidWhereItIsDrawn) {
    StartLevel(0);
    engine::PhysicsWorld* physics = engine::PhysicsWorld::Of(e);
    ASSERT_NE(physics, nullptr);
    const auto* watch = dynamic_cast<game::LevelFailWatch*>(e.FindComponentByType("LevelFailWatch"));
    ASSERT_NE(watch, nullptr);
    std::string careerError;
    const auto career = game::scenes::CareerFile::Load(game::scenes::CareerFile::DefaultPath(), careerError);
    ASSERT_TRUE(career) << careerError;
    int hills = 0, buildings = 0;
    for (engine::Component* c : e.AllComponents()) {
        if (auto* ground = dynamic_cast<engine::TerrainCollider*>(c)) {
            std::string error;
            const auto model = engine::ModelFile::Load(engine::AssetFolder::Resolve("models/" + ground->model + ".glb"), error);
            ASSERT_TRUE(model) << error;
            const glm::vec3 at = ground->gameObject().position();
            for (const engine::ModelPart& part : model->parts)
                for (size_t i = 0; i + 2 < part.vertices.size(); i += 3) {
                    const glm::vec3 n = glm::cross(part.vertices[i + 1].position - part.vertices[i].position,
                                                   part.vertices[i + 2].position - part.vertices[i].position);
                    if (n.y <= 0.5f * glm::length(n)) continue;  // the ground's faces look up
                    for (size_t k = i; k < i + 3; ++k) {
                        const glm::vec3 p = at + glm::vec3(part.transform * glm::vec4(part.vertices[k].position, 1.0f));
                        // The corners of the drawn ground, where the hills rise off the flat.
                        if (p.y < 0.5f || std::fmod(std::fabs(p.x), 25.0f) > 1e-3f || std::fmod(std::fabs(p.z), 25.0f) > 1e-3f)
                            continue;
                        if (p.x < watch->mapMin.x || p.x > watch->mapMax.x || p.z < watch->mapMin.y || p.z > watch->mapMax.y)
                            continue;
                        const auto hit = physics->Raycast(p + glm::vec3(0, 0.01f, 0) + glm::vec3(0, 60, 0), p - glm::vec3(0, 60, 0));
                        ASSERT_TRUE(hit) << "no ground at " << p.x << ", " << p.z;
                        // The bank of a raised road may lie over the drawn ground, never under it.
                        if (UnderARaisedRoad(*career->roads, p))
                            ASSERT_GT(hit->point.y, p.y - 0.05f) << "at " << p.x << ", " << p.z;
                        else
                            ASSERT_NEAR(hit->point.y, p.y, 0.05f) << "at " << p.x << ", " << p.z;
                        ++hills;
                    }
                }
        } else if (auto* building = dynamic_cast<engine::MeshCollider*>(c)) {
            EXPECT_TRUE(physics->Contains(*building)) << building->gameObject().name();
            ++buildings;
        }
    }
    EXPECT_GT(hills, 100) << "the map has hills within reach";
    EXPECT_GT(buildings, 10) << "the map has buildings";
}

}  // namespace
