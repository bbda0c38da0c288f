#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <glm/geometric.hpp>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/StaticBox.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/render/model/ModelData.h"
#include "tests/support/TempFolder.h"

namespace {

using engine::BoxCollider;
using engine::Collider;
using engine::GameObject;
using engine::PhysicsWorld;
using engine::Rigidbody;

/// Records every trigger callback its object gets, as "<object> <event> <other object>".
class TriggerLog : public engine::Component {
public:
    std::string_view TypeName() const override { return "TriggerLog"; }
    // Not owned, and Add uses it without a null check, so it must be set before the object can
    // receive a trigger callback.
    std::vector<std::string>* lines = nullptr;
    void OnTriggerEnter(Collider& other) override { Add("enter", other); }
    void OnTriggerStay(Collider& other) override { Add("stay", other); }
    void OnTriggerExit(Collider& other) override { Add("exit", other); }

private:
    void Add(const char* what, Collider& other) {
        lines->push_back(gameObject().name() + " " + what + " " + other.gameObject().name());
    }
};

/// Consecutive repeats folded into one, so "stay" over many steps reads as one line.
std::vector<std::string> Folded(const std::vector<std::string>& lines, const std::string& prefix) {
    std::vector<std::string> out;
    // Lines of other objects are filtered out before the comparison with the last kept line.
    // Alternating "Zone stay Car" and "Car stay Zone" therefore still fold to a single line per
    // object.
    for (const auto& l : lines)
        if (l.rfind(prefix, 0) == 0 && (out.empty() || out.back() != l)) out.push_back(l);
    return out;
}

class PhysicsWorldTest : public ::testing::Test {
protected:
    PhysicsWorldTest() {
        // The engine takes ownership of the world; the fixture keeps only a pointer for reading
        // its counts.
        world = &e.AddSystem(std::make_unique<PhysicsWorld>(e));
        // The lambda reads `build` at each load, so one registered scene can have different
        // contents every time. "Empty" has no builder and serves to unload everything.
        e.SetBuildOrder({{"S", [this](engine::Scene& s) { build(s); }}, {"Empty", nullptr}});
    }

    void Load(std::function<void(engine::Scene&)> f) {
        // Stored before the load, because loading "S" calls it.
        build = std::move(f);
        e.LoadSceneNow("S");
    }

    /// A gravity-free box body with a log, moving at `velocity`.
    GameObject& Car(engine::Scene& s, glm::vec3 at, glm::vec3 velocity) {
        GameObject& car = s.CreateObject("Car");
        car.transform().localPosition = at;
        auto& rb = car.AddComponent<Rigidbody>();
        rb.mass = 1000;
        rb.useGravity = false;
        rb.velocity = velocity;
        // 2 m wide, 1.5 m high and 4 m long along z, so the centre is 0.75 m up when it rests on
        // the ground and the nose is 2 m ahead of it.
        car.AddComponent<BoxCollider>().size = {2, 1.5f, 4};
        car.AddComponent<TriggerLog>().lines = &lines;
        return car;
    }

    // A zone has no Rigidbody: it stays where it is put and counts as a trigger, not as a body.
    GameObject& Zone(engine::Scene& s, glm::vec3 at, glm::vec3 size, std::string name = "Zone") {
        GameObject& zone = s.CreateObject(std::move(name));
        zone.transform().localPosition = at;
        auto& box = zone.AddComponent<BoxCollider>();
        box.size = size;
        box.isTrigger = true;
        zone.AddComponent<TriggerLog>().lines = &lines;
        return zone;
    }

    std::vector<std::string> lines;  // outlives the engine, whose objects write to it
    testing_support::TempFolder folder;
    // Initialised from `folder`, so it has to be declared after it.
    engine::Engine e{engine::EngineConfig{folder.path(), true}};
    PhysicsWorld* world = nullptr;
    std::function<void(engine::Scene&)> build;
};

TEST_F(PhysicsWorldTest, TriggerReportsEnterStayExitToBothObjectsInOrder) {
    Load([this](engine::Scene& s) {
        Car(s, {0, 5, 0}, {0, 0, 10});
        Zone(s, {0, 5, 20}, {6, 4, 6});
    });
    // The zone spans z 17 to 23. The nose starts at 2 and gets there after 1.5 s, and the tail
    // leaves after 25 m, at 2.5 s, so 4 s covers the whole passage.
    e.RunFor(4.0);
    EXPECT_EQ(Folded(lines, "Zone"),
              (std::vector<std::string>{"Zone enter Car", "Zone stay Car", "Zone exit Car"}));
    EXPECT_EQ(Folded(lines, "Car"),
              (std::vector<std::string>{"Car enter Zone", "Car stay Zone", "Car exit Zone"}));
    // The car (4 m long) overlaps the 6 m zone for about 1 s at 10 m/s: some 50 steps of stay.
    const auto stays = std::count(lines.begin(), lines.end(), std::string("Zone stay Car"));
    EXPECT_GT(stays, 35);
    EXPECT_LT(stays, 60);
    EXPECT_EQ(world->overlapCount(), 0u);
}

TEST_F(PhysicsWorldTest, SwitchingATriggerOffInsideEndsWithAnExit) {
    struct Case {
        const char* name;
        std::function<void(GameObject& zone)> switchOff;
    };
    const Case cases[] = {
        {"component disabled", [](GameObject& z) { z.GetComponent<BoxCollider>()->SetEnabled(false); }},
        {"object deactivated", [](GameObject& z) { z.SetActive(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one fixture, so the log is emptied before each reload; otherwise the
        // checks below could read lines of the previous case.
        lines.clear();
        engine::Handle<GameObject> zone;
        Load([&](engine::Scene& s) {
            // Standing still at the zone's centre, the car overlaps from the start and would never
            // leave by itself.
            Car(s, {0, 5, 0}, {0, 0, 0});
            zone = Zone(s, {0, 5, 0}, {6, 4, 6});
        });
        e.RunFor(0.5);
        ASSERT_FALSE(lines.empty());
        // The exit is expected before this call returns, as no step runs between it and the check
        // of the last line.
        c.switchOff(*zone);
        // The car still hears of it; the zone too, where its object is still active.
        EXPECT_EQ(lines.back(), "Car exit Zone");
        const size_t count = lines.size();
        e.RunFor(0.5);
        EXPECT_EQ(lines.size(), count) << "no stay after the switch-off";
        EXPECT_EQ(world->triggerCount(), 0u);
    }
}

TEST_F(PhysicsWorldTest, ATriggerSwitchedOffInItsOwnEnterStillSendsTheExitAfterIt) {
    /// A zone that acts once, like a cargo zone: its volume goes off at the first entry.
    class OneShot : public engine::Component {
    public:
        std::string_view TypeName() const override { return "OneShot"; }
        void OnTriggerEnter(Collider&) override { GetComponent<BoxCollider>()->SetEnabled(false); }
    };
    Load([this](engine::Scene& s) {
        Car(s, {0, 5, 0}, {0, 0, 10});
        Zone(s, {0, 5, 15}, {6, 4, 6}).AddComponent<OneShot>();
    });
    e.RunFor(3.0);
    // The whole log is compared, unfiltered. Both objects get their enter before either gets an
    // exit, although the zone is already off when the car hears of it, and no stay comes between.
    EXPECT_EQ(lines, (std::vector<std::string>{"Zone enter Car", "Car enter Zone", "Zone exit Car",
                                               "Car exit Zone"}));
}

TEST_F(PhysicsWorldTest, PairsReportInTheOrderTheirCollidersJoined) {
    Load([this](engine::Scene& s) {
        // ZoneB joins first, so sorting by name would give a different order from the expected
        // one. Within a pair the zone is told before the car, even for ZoneA, which joined after
        // the car.
        Zone(s, {0, 5, 0}, {6, 4, 6}, "ZoneB");
        Car(s, {0, 5, 0}, {});
        Zone(s, {0, 5, 1}, {6, 4, 6}, "ZoneA");
    });
    // With steps of 0.02 s, 0.03 s holds one whole step, so enters appear but no stay yet.
    e.RunFor(0.03);  // one step
    EXPECT_EQ(lines, (std::vector<std::string>{"ZoneB enter Car", "Car enter ZoneB", "ZoneA enter Car",
                                               "Car enter ZoneA"}));
}

TEST_F(PhysicsWorldTest, SolidPairsAndStaticPairsDoNotReport) {
    Load([this](engine::Scene& s) {
        GameObject& car = Car(s, {0, 5, 0}, {0, 0, 10});
        car.GetComponent<Rigidbody>()->useGravity = true;
        // The wall is 1 m thick with its near face at z 14.5, so the car's centre should stop near
        // 12.5, two metres short of it.
        engine::CreateStaticBox(s.CreateObject("World"), "Wall", {0, 2, 15}, {10, 4, 1});
        // This second collider is not a trigger. It shares an object that has no Rigidbody with
        // the zone's own volume, so the two overlap without either being a body.
        Zone(s, {30, 2, 30}, {4, 4, 4}).AddComponent<BoxCollider>().size = {
            5, 5, 5};  // a static solid under a trigger
    });
    e.RunFor(3.0);
    EXPECT_TRUE(lines.empty());
    GameObject* car = e.Find("Car");
    ASSERT_NE(car, nullptr);
    EXPECT_LT(car->position().z, 14.0f) << "the wall stopped the car";
    EXPECT_NEAR(car->position().y, 0.75f, 0.1f) << "the car rests on the ground plane";
}

TEST_F(PhysicsWorldTest, DragBrakesAsTheEngineDefinesIt) {
    struct Case {
        float drag;
        float minSpeed, maxSpeed;
    };
    // velocity × 1/(1 + drag × 0.02) per step over 100 steps (2 s) from 20 m/s.
    const Case cases[] = {{5.0f, 0.0f, 0.01f}, {0.01f, 19.5f, 19.7f}, {0.0f, 19.99f, 20.01f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.drag);
        Load([&](engine::Scene& s) {
            Car(s, {0, 5, 0}, {0, 0, 20}).GetComponent<Rigidbody>()->drag = c.drag;
        });
        e.RunFor(2.0);
        auto* rb = e.Find("Car")->GetComponent<Rigidbody>();
        EXPECT_GE(glm::length(rb->velocity), c.minSpeed);
        EXPECT_LE(glm::length(rb->velocity), c.maxSpeed);
    }
}

TEST_F(PhysicsWorldTest, MovingTheObjectByHandTeleportsTheBodyAndKeepsItsVelocity) {
    Load([this](engine::Scene& s) { Car(s, {0, 5, 0}, {0, 0, 8}); });
    e.RunFor(0.5);
    GameObject* car = e.Find("Car");
    // By now the car has moved some 4 m by itself; the body must take over the new pose instead of
    // writing its old one back.
    car->SetPosition({100, 5, 100});
    car->SetRotation(engine::EulerDegrees(0, 90, 0));
    e.RunFor(0.5);
    EXPECT_NEAR(car->position().x, 100.0f, 0.01f);
    // 8 m/s for 0.5 s adds 4 m along z, although the car now faces along x: velocity is in world
    // axes and does not turn with the object. One step is 0.16 m, which the tolerance allows for.
    EXPECT_NEAR(car->position().z, 104.0f, 0.2f);
    EXPECT_NEAR(engine::YawDegrees(car->rotation()), 90.0f, 0.1f);
    EXPECT_NEAR(car->GetComponent<Rigidbody>()->velocity.z, 8.0f, 0.01f);

    car->GetComponent<Rigidbody>()->velocity = {3, 0, 0};
    e.RunFor(1.0);
    EXPECT_NEAR(car->position().x, 103.0f, 0.1f);
}

TEST_F(PhysicsWorldTest, BodiesJoinWhenActiveAndLeaveWhenDestroyedOrUnloaded) {
    engine::Handle<GameObject> hidden;
    Load([&](engine::Scene& s) {
        Car(s, {0, 5, 0}, {});
        hidden = Car(s, {10, 5, 0}, {});
        // Deactivated while the scene is still being built, so the count after the load is one
        // body, not two.
        hidden->SetActive(false);
        Zone(s, {0, 5, 30}, {2, 2, 2});
        engine::CreateStaticBox(s.CreateObject("World"), "Rock", {20, 1, 0}, {2, 2, 2});
    });
    EXPECT_EQ(world->bodyCount(), 1u);
    EXPECT_EQ(world->triggerCount(), 1u);
    EXPECT_EQ(world->staticColliderCount(), 1u);
    hidden->SetActive(true);
    // Joining takes effect at once, with no step in between.
    EXPECT_EQ(world->bodyCount(), 2u);

    // A copy of a template made at run time joins too.
    engine::Prefab crate{"Crate", [](GameObject& g) {
                             g.AddComponent<Rigidbody>().mass = 50;
                             g.AddComponent<BoxCollider>();
                         }};
    GameObject& copy = e.Instantiate(crate, engine::Pose{{0, 3, -10}});
    EXPECT_EQ(world->bodyCount(), 3u);
    e.RunFor(2.0);
    // The collider keeps its default size, and the resting height of 0.5 is half of a 1 m crate.
    EXPECT_NEAR(copy.position().y, 0.5f, 0.05f) << "the crate fell onto the ground";

    e.Destroy(*hidden);
    // Destroy is followed by a frame before the count is read, unlike DestroyImmediate in the next
    // test.
    e.RunFrame();
    EXPECT_EQ(world->bodyCount(), 2u);

    e.LoadSceneNow("Empty");
    EXPECT_EQ(world->bodyCount(), 0u);
    EXPECT_EQ(world->triggerCount(), 0u);
    EXPECT_EQ(world->staticColliderCount(), 0u);
    e.RunFor(0.2);  // stepping an emptied world is fine
}

TEST_F(PhysicsWorldTest, DestroyingABodyInsideATriggerTellsTheZone) {
    Load([this](engine::Scene& s) {
        Car(s, {0, 5, 0}, {});
        Zone(s, {0, 5, 0}, {6, 4, 6});
    });
    e.RunFor(0.2);
    // Both exits must be logged before this returns, so the car's own log still hears of the zone
    // while the car is being destroyed.
    e.DestroyImmediate(*e.Find("Car"));
    // Stops the test before `size() - 2` could wrap around on a short log.
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2], "Zone exit Car");
    EXPECT_EQ(lines.back(), "Car exit Zone");
    EXPECT_EQ(world->overlapCount(), 0u);
    e.RunFor(0.2);
}

}  // namespace

// A wheel's short ray keeps the fixed shapes round the last one; it must still answer as a ray
// through the whole world does while boxes come, move and go, and look through what it is told to.
TEST_F(PhysicsWorldTest, AShortRayAnswersAsTheWholeWorldDoesWhileFixedShapesComeAndGo) {
    GameObject* wall = nullptr;
    GameObject* car = nullptr;
    Load([&](engine::Scene& s) {
        wall = &s.CreateObject("Wall");
        auto& box = wall->AddComponent<BoxCollider>();
        box.size = {2, 2, 2};
        box.center = {0, 1, 0};
        Zone(s, {8, 1, 0}, {4, 4, 4});  // looked through
        car = &Car(s, {-8, 1, 0}, {0, 0, 0});
    });
    e.RunFrame(1.0 / 60.0);
    const auto same = [&](float x, const btCollisionObject* ignore = nullptr) {
        SCOPED_TRACE(::testing::Message() << "x " << x);
        const glm::vec3 from{x, 5, 0}, to{x, -1, 0};
        const auto whole = world->Raycast(from, to);
        const auto shortRay = world->CastShortRay(from, to, ignore);
        ASSERT_EQ(whole.has_value(), shortRay.has_value());
        if (!whole) return;
        EXPECT_NEAR(shortRay->hit.fraction, whole->fraction, 1e-5f);
        EXPECT_NEAR(shortRay->hit.point.y, whole->point.y, 1e-4f);
    };
    // Far off first, then over the wall, the zone and the car: the rays leave the kept neighbourhood.
    for (const float x : {40.0f, 0.0f, 0.9f, 1.5f, 8.0f, -8.0f}) same(x);
    EXPECT_NEAR(world->CastShortRay({0, 5, 0}, {0, -1, 0}, nullptr)->hit.point.y, 2.0f, 1e-3f);
    // Through the car when told to: the ground under it.
    const auto under = world->CastShortRay({-8, 5, 0}, {-8, -1, 0}, world->BodyOf(*car->GetComponent<Rigidbody>()).body);
    ASSERT_TRUE(under.has_value());
    EXPECT_NEAR(under->hit.point.y, 0.0f, 1e-3f);

    // A crate put down close by, inside the kept neighbourhood, is met at once, by rays and by a
    // camera's sweep alike.
    const auto sweep = [&] { return world->SweepSphere({3, 2, -4}, {3, 2, 4}, 0.2f); };
    EXPECT_FALSE(sweep().has_value());
    same(0.0f);
    GameObject& crate = e.CreateObject("Crate");
    crate.SetActive(false);  // shaped before it joins the world
    crate.SetPosition({3, 0, 0});
    auto& crateBox = crate.AddComponent<BoxCollider>();
    crateBox.size = {1, 3, 1};
    crateBox.center = {0, 1.5f, 0};
    crate.SetActive(true);
    EXPECT_NEAR(world->CastShortRay({3, 5, 0}, {3, -1, 0}, nullptr)->hit.point.y, 3.0f, 1e-3f);
    ASSERT_TRUE(sweep().has_value());
    EXPECT_NEAR(sweep()->fraction, (4.0f - 0.5f - 0.2f) / 8.0f, 1e-3f);
    // The wall moved by hand is met where it went, once the step has moved it.
    wall->SetPosition({-3, 0, 0});
    e.RunFrame(1.0 / 60.0);
    for (const float x : {0.0f, -3.0f}) same(x);
    // Gone, the crate is looked through.
    crate.SetActive(false);
    same(3.0f);
    EXPECT_NEAR(world->CastShortRay({3, 5, 0}, {3, -1, 0}, nullptr)->hit.point.y, 0.0f, 1e-3f);
    EXPECT_FALSE(sweep().has_value());
}

namespace {

/// A model of upward faces over a square of `size` metres, cut into `cells` squares a side, at the
/// heights `height` gives: rolling ground, or a stepped block standing on it.
engine::ModelData Ground(float size, int cells, const std::function<float(float, float)>& height) {
    engine::ModelData m;
    engine::ModelPart part;
    part.name = "Tile0_0";
    const float step = size / static_cast<float>(cells), half = size / 2;
    for (int i = 0; i < cells; ++i)
        for (int j = 0; j < cells; ++j) {
            const float x0 = -half + step * static_cast<float>(i), z0 = -half + step * static_cast<float>(j);
            const float x1 = x0 + step, z1 = z0 + step;
            const glm::vec3 a{x0, height(x0, z0), z0}, b{x1, height(x1, z0), z0}, c{x1, height(x1, z1), z1},
                d{x0, height(x0, z1), z1};
            for (const glm::vec3& p : {a, d, c, a, c, b}) part.vertices.push_back({p, {0, 1, 0}, glm::vec4(1)});
        }
    m.parts.push_back(std::move(part));
    m.boundsMin = glm::vec3(-half, 0, -half);
    m.boundsMax = glm::vec3(half, 0, half);
    for (const auto& v : m.parts[0].vertices) {
        m.boundsMin.y = std::min(m.boundsMin.y, v.position.y);
        m.boundsMax.y = std::max(m.boundsMax.y, v.position.y);
    }
    return m;
}

}  // namespace

TEST_F(PhysicsWorldTest, ACameraSweepMeetsHillsAndBuildingsAsBulletsOwnSweepDoes) {
    // Rolling hills, and a stepped building turned and scaled on them: the sweep leaves out the
    // triangles it cannot reach, which must never change what it meets or where.
    world->ProvideModel("hills", Ground(120, 24, [](float x, float z) {
                            return 3.0f * std::sin(x * 0.11f) * std::cos(z * 0.07f) + 2.0f;
                        }));
    world->ProvideModel("block", Ground(10, 5, [](float x, float z) {
                            return std::fabs(x) < 3 && std::fabs(z) < 3 ? 6.0f + std::floor(x) : 0.0f;
                        }));
    Load([](engine::Scene& s) {
        s.CreateObject("Hills").AddComponent<engine::TerrainCollider>().model = "hills";
        GameObject& block = s.CreateObject("Block");
        block.transform().localPosition = {8, 1, -6};
        block.transform().localRotation = glm::angleAxis(0.6f, glm::vec3(0, 1, 0));
        block.transform().localScale = {1.5f, 1.2f, 0.8f};
        auto& mesh = block.AddComponent<engine::MeshCollider>();
        mesh.model = "block";
        mesh.reach = 20;
    });
    ASSERT_EQ(world->staticColliderCount(), 2u);
    btDiscreteDynamicsWorld& bullet = world->dynamics();
    // Bullet's own sweep of every fixed shape.
    const auto whole = [&](const glm::vec3& from, const glm::vec3& to, float radius) {
        btSphereShape sphere(radius);
        const btTransform a(btQuaternion::getIdentity(), btVector3(from.x, from.y, from.z));
        const btTransform b(btQuaternion::getIdentity(), btVector3(to.x, to.y, to.z));
        btCollisionWorld::ClosestConvexResultCallback cb(a.getOrigin(), b.getOrigin());
        for (int i = 0; i < bullet.getNumCollisionObjects(); ++i) {
            btCollisionObject* object = bullet.getCollisionObjectArray()[i];
            if (!object->hasContactResponse() || !object->isStaticObject()) continue;
            btCollisionWorld::objectQuerySingle(&sphere, a, b, object, object->getCollisionShape(),
                                                object->getWorldTransform(), cb, 0.0f);
        }
        return cb;
    };
    std::mt19937 random(7);
    std::uniform_real_distribution<float> across(-40, 40), height(-1, 12), reach(-12, 12);
    int hits = 0, misses = 0;
    for (int i = 0; i < 600; ++i) {
        // A camera's way out from over a truck: from above the ground, a dozen metres at most.
        const glm::vec3 from{across(random) * (i % 3 == 0 ? 0.3f : 1.0f), 3.0f + height(random) * 0.5f,
                             across(random) * (i % 3 == 0 ? 0.3f : 1.0f)};
        const glm::vec3 to = from + glm::vec3(reach(random), height(random) - 4.0f, reach(random));
        const float radius = i % 2 == 0 ? 0.3f : 0.8f;
        SCOPED_TRACE(::testing::Message() << "sweep " << i);
        const auto mine = world->SweepSphere(from, to, radius);
        const auto theirs = whole(from, to, radius);
        ASSERT_EQ(mine.has_value(), theirs.hasHit());
        if (!mine) {
            ++misses;
            continue;
        }
        ++hits;
        EXPECT_EQ(mine->fraction, theirs.m_closestHitFraction);
        EXPECT_EQ(mine->point, glm::vec3(theirs.m_hitPointWorld.x(), theirs.m_hitPointWorld.y(), theirs.m_hitPointWorld.z()));
        EXPECT_EQ(mine->normal, glm::vec3(theirs.m_hitNormalWorld.x(), theirs.m_hitNormalWorld.y(), theirs.m_hitNormalWorld.z()));
    }
    // Both kinds of answer were put to the test.
    EXPECT_GT(hits, 60);
    EXPECT_GT(misses, 100);
}
