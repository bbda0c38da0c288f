#include "engine/physics/PhysicsWorld.h"

#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <span>
#include <utility>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <map>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/HeightGrid.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/platform/AssetFolder.h"
#include "engine/render/model/ModelCatalog.h"
#include "engine/render/model/ModelData.h"

namespace engine {

namespace {

btVector3 ToBt(const glm::vec3& v) {
    return {v.x, v.y, v.z};
}
glm::vec3 ToGlm(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
// Bullet takes w as the last argument, while the glm constructor below takes it first.
btQuaternion ToBt(const glm::quat& q) {
    return {q.x, q.y, q.z, q.w};
}
glm::quat ToGlm(const btQuaternion& q) {
    return glm::quat(q.w(), q.x(), q.y(), q.z());
}
btTransform ToBt(const Pose& p) {
    // A zero or broken rotation would poison the body with NaNs; treat it as no rotation.
    const float len2 = glm::dot(p.rotation, p.rotation);
    const glm::quat q =
        std::isfinite(len2) && len2 > 1e-12f ? p.rotation / std::sqrt(len2) : glm::quat(1, 0, 0, 0);
    return btTransform(ToBt(q), ToBt(p.position));
}

// Positions within 0.00001 units and rotations within about 0.05 degrees count as equal. The
// absolute value is needed because q and -q are the same rotation; both rotations are expected to
// have unit length.
bool SamePose(const Pose& a, const Pose& b) {
    const glm::vec3 d = a.position - b.position;
    if (glm::dot(d, d) > 1e-10f) return false;
    return std::fabs(glm::dot(a.rotation, b.rotation)) > 1.0f - 1e-7f;
}

// Collision groups: triggers only look at bodies; wheel rays only at solid shapes.
constexpr int kGroupDynamic = btBroadphaseProxy::DefaultFilter;
constexpr int kGroupStatic = btBroadphaseProxy::StaticFilter;
constexpr int kGroupTrigger = btBroadphaseProxy::SensorTrigger;

// Static and Trigger colliders have a Bullet object of their own; a BodyPart has none and lives as
// a child of its body's compound shape.
enum class Kind { Static, Trigger, BodyPart };

/// The half extents of a box collider in world units (scaled by its object).
btVector3 HalfExtents(const Collider& c) {
    glm::vec3 size(1.0f);
    // A collider of another type counts as a cube of side 1.
    if (const auto* box = dynamic_cast<const BoxCollider*>(&c)) size = box->size;
    // Mirrored objects have negative scales, which must not give negative extents. Size (2, 1, 4)
    // with scale (1, -3, 0.5) gives half extents (1, 1.5, 1).
    const glm::vec3 s = glm::abs(c.gameObject().lossyScale());
    // A flat box keeps a half thickness of at least 0.005, so it still has volume to collide with.
    const glm::vec3 h = glm::max(size * s * 0.5f, glm::vec3(0.005f));
    return ToBt(h);
}

/// World pose of the collider's shape: its object's pose moved by the scaled centre.
Pose ShapePose(const Collider& c) {
    const GameObject& g = c.gameObject();
    Pose p = g.pose();
    // The centre is scaled first and turned afterwards: centre (1, 0, 0) with scale 2 on an object
    // turned 90 degrees about y ends up at offset (0, 0, -2).
    p.position += p.rotation * (c.center * g.lossyScale());
    return p;
}

/// A model's triangles as one shared static mesh (every building of a kind uses the same one).
struct MeshShape {
    btTriangleMesh triangles;
    std::unique_ptr<btBvhTriangleMeshShape> shape;
};


/// How high over a model's foot an upward face still counts as lying on the ground.
constexpr float kFootFloor = 0.05f;

/// The faces of `model` that come lower than `reach` above its foot; nullptr when none do.
std::shared_ptr<MeshShape> MakeMesh(const ModelData& model, float reach) {
    auto mesh = std::make_shared<MeshShape>();
    const float top = model.boundsMin.y + reach;
    for (const ModelPart& part : model.parts) {
        const size_t count = part.vertices.size() / 3 * 3;
        for (size_t i = 0; i < count; i += 3) {
            glm::vec3 p[3];
            for (size_t k = 0; k < 3; ++k)
                p[k] = glm::vec3(part.transform * glm::vec4(part.vertices[i + k].position, 1.0f));
            if (std::min({p[0].y, p[1].y, p[2].y}) > top) continue;
            // A floor lying on the model's foot adds nothing to the ground under it, yet a truck
            // driving over it would be tested against every one of its faces.
            const glm::vec3 n = glm::cross(p[1] - p[0], p[2] - p[0]);
            if (std::max({p[0].y, p[1].y, p[2].y}) <= model.boundsMin.y + kFootFloor &&
                n.y > 0.9f * glm::length(n))
                continue;
            mesh->triangles.addTriangle(ToBt(p[0]), ToBt(p[1]), ToBt(p[2]), true);
        }
    }
    if (mesh->triangles.getNumTriangles() == 0) return nullptr;
    mesh->shape = std::make_unique<btBvhTriangleMeshShape>(&mesh->triangles, true);
    return mesh;
}

/// A heightfield over `grid`, which it reads in place (Bullet keeps a pointer to the heights), each
/// square split from its first corner to the opposite one as HeightGrid::At reads it.
std::unique_ptr<btCollisionShape> MakeHeightfield(const HeightGrid& g) {
    auto shape = std::make_unique<btHeightfieldTerrainShape>(g.columns, g.rows, g.heights.data(), g.lowest,
                                                             g.highest, 1, true);
    shape->setLocalScaling(btVector3(g.cell, 1.0f, g.cell));
    shape->buildAccelerator();
    return shape;
}

}  // namespace

/// Whether a sphere of radius `reach` moved from `from` to `to` stays clear of the triangle `t` (all in
/// the same space): it never comes within `reach` of the triangle's plane, or never enters the
/// triangle's box grown by `reach`. Either bounds the distance from below, so a triangle it clears
/// cannot be touched by the sweep.
bool SweepClearsTriangle(const btVector3& from, const btVector3& to, const btVector3* t, btScalar reach) {
    const btVector3 n = (t[1] - t[0]).cross(t[2] - t[0]);
    const btScalar length = n.length();
    if (length > btScalar(1e-6)) {
        const btScalar a = n.dot(from - t[0]) / length, b = n.dot(to - t[0]) / length;
        if ((a > reach && b > reach) || (a < -reach && b < -reach)) return true;
    }
    // The segment clipped to the grown box, axis by axis.
    btScalar enter = 0, leave = 1;
    for (int axis = 0; axis < 3; ++axis) {
        const btScalar low = btMin(t[0][axis], btMin(t[1][axis], t[2][axis])) - reach;
        const btScalar high = btMax(t[0][axis], btMax(t[1][axis], t[2][axis])) + reach;
        const btScalar start = from[axis], run = to[axis] - from[axis];
        if (btFabs(run) < btScalar(1e-9)) {
            if (start < low || start > high) return true;
            continue;
        }
        btScalar t0 = (low - start) / run, t1 = (high - start) / run;
        if (t0 > t1) std::swap(t0, t1);
        enter = btMax(enter, t0);
        leave = btMin(leave, t1);
        if (enter > leave) return true;
    }
    return false;
}

/// A sphere swept against a heightfield or a mesh as btCollisionWorld::objectQuerySingle sweeps it,
/// with the triangles the sweep cannot reach left out before Bullet's convex cast looks at them: a
/// camera's sweep over a hill or along a building meets a few of the many triangles in its box.
void SweepSphereAgainstTriangles(const btSphereShape& sphere, const btTransform& from, const btTransform& to,
                                 const btCollisionObject& object, const btConcaveShape& shape,
                                 btCollisionWorld::ConvexResultCallback& result) {
    const btTransform& objectToWorld = object.getWorldTransform();
    const btTransform worldToObject = objectToWorld.inverse();
    const btVector3 fromLocal = worldToObject * from.getOrigin();
    const btVector3 toLocal = worldToObject * to.getOrigin();
    const btTransform rotation(worldToObject.getBasis() * to.getBasis());
    struct Filtered : btTriangleConvexcastCallback {
        btCollisionWorld::ConvexResultCallback* result;
        const btCollisionObject* object;
        btVector3 fromLocal, toLocal;
        btScalar reach;
        Filtered(const btConvexShape* cast, const btTransform& from, const btTransform& to, const btTransform& toWorld,
                 btScalar margin)
            : btTriangleConvexcastCallback(cast, from, to, toWorld, margin) {}
        void processTriangle(btVector3* triangle, int partId, int triangleIndex) override {
            if (SweepClearsTriangle(fromLocal, toLocal, triangle, reach)) return;
            btTriangleConvexcastCallback::processTriangle(triangle, partId, triangleIndex);
        }
        btScalar reportHit(const btVector3& normal, const btVector3& point, btScalar fraction, int partId,
                           int triangleIndex) override {
            btCollisionWorld::LocalShapeInfo info;
            info.m_shapePart = partId;
            info.m_triangleIndex = triangleIndex;
            if (fraction > result->m_closestHitFraction) return fraction;
            btCollisionWorld::LocalConvexResult hit(object, &info, normal, point, fraction);
            return result->addSingleResult(hit, true);
        }
    };
    Filtered cb(&sphere, from, to, objectToWorld, shape.getMargin());
    cb.result = &result;
    cb.object = &object;
    cb.fromLocal = fromLocal;
    cb.toLocal = toLocal;
    // The convex cast counts a touch within a millimetre or so of the margins; a few centimetres
    // more keep every triangle it could report.
    cb.reach = sphere.getRadius() + shape.getMargin() + btScalar(0.05);
    cb.m_hitFraction = result.m_closestHitFraction;
    cb.m_allowedPenetration = 0;
    btVector3 boxLow, boxHigh;
    sphere.getAabb(rotation, boxLow, boxHigh);
    btVector3 low = fromLocal, high = fromLocal;
    low.setMin(toLocal);
    high.setMax(toLocal);
    shape.processAllTriangles(&cb, low + boxLow, high + boxHigh);
}

/// Bullet's default pools hold 4,096 contact manifolds and collision algorithms (about 4 MB, most of
/// the game's heap); a level has one truck, a few cows and traffic, so far fewer do. Past a pool's
/// size Bullet takes memory from the heap, so nothing breaks when a scene needs more.
static btDefaultCollisionConstructionInfo SmallPools() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 256;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
    return info;
}

struct PhysicsWorld::Impl {
    struct ColliderEntry {
        Collider* collider = nullptr;  // registered while enabled and active, removed before it dies
        Handle<Collider> handle;
        uint64_t seq = 0;
        Kind kind = Kind::Static;
        Rigidbody* owner = nullptr;  // BodyPart and triggers on a body
        std::unique_ptr<btCollisionShape> shape;
        std::unique_ptr<btCollisionObject> object;  // Static (btRigidBody of mass 0) or Trigger (ghost)
        std::shared_ptr<const void> shared;  // a model's mesh or heights the shape reads
        glm::vec3 offset{0.0f};  // from the collider's pose to its shape's origin (a heightfield's middle)
        const HeightGrid* grid = nullptr;  // a terrain's heights, in its object's space
        Pose lastPose;
        uint32_t lastVersion = 0;  // the object's pose version when lastPose was taken
    };
    // One registered rigid body. The shapes are declared before the body that uses them, so they
    // outlive it on destruction.
    struct BodyEntry {
        Rigidbody* rb = nullptr;
        // Differs for each registration, so the holder of a BodyRef can tell a body that was
        // removed and added again from the earlier one.
        uint64_t serial = 0;
        std::unique_ptr<btCompoundShape> shape;
        std::vector<std::unique_ptr<btCollisionShape>> childShapes;
        std::vector<ColliderEntry*> parts;  // compound child i is parts[i] (empty: a placeholder sphere)
        std::unique_ptr<btRigidBody> body;
        // Not owned: an action must be detached before it is destroyed, or the next step calls a
        // dead pointer.
        std::vector<btActionInterface*> actions;
        Pose lastPose;
        glm::vec3 lastVelocity{0.0f};
        // The component's own value, not the limited one given to Bullet; -1 differs from every
        // non-negative mass and so makes the settings be applied again.
        float lastMass = -1;
        bool lastKinematic = false;
        bool lastGravity = true;
        bool shapeDirty = true;
    };
    // The handles tell whether a collider still lives, as enter and stay require; the raw pointers
    // let an exit name one that was just destroyed.
    struct Pair {
        Handle<Collider> trigger;
        Handle<Collider> other;
        Collider* triggerPtr = nullptr;
        Collider* otherPtr = nullptr;
    };
    enum class Event { Enter, Stay, Exit };

    Engine& engine;
    btDefaultCollisionConfiguration config{SmallPools()};
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btGhostPairCallback ghostCallback;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    std::unique_ptr<btStaticPlaneShape> groundShape;
    std::unique_ptr<btRigidBody> ground;
    std::optional<float> groundHeight;
    /// Changes whenever a fixed shape joins, leaves or moves (or the ground does): the near set of
    /// the short rays is made again then.
    uint64_t fixedGeneration = 1;
    struct NearSet {
        btVector3 low{0, 0, 0}, high{0, 0, 0};
        uint64_t generation = 0;
        std::vector<btCollisionObject*> objects;
    };
    NearSet nearSet;     // round the wheels' rays
    NearSet cameraSet;   // round the camera's sweeps

    std::vector<std::unique_ptr<ColliderEntry>> colliders;
    /// The colliders with a shape of their own (static or trigger), in the order of `colliders`, each
    /// with its object and the pose version last seen: the step looks at this short array instead of
    /// following each entry to its component and object. Made again after `colliders` changes.
    struct Watch {
        const GameObject* object = nullptr;
        ColliderEntry* entry = nullptr;
        uint32_t lastVersion = 0;
    };
    std::vector<Watch> watches;
    bool watchesStale = true;
    // Models read for colliders, kept for the engine's life: a level loaded again reads nothing.
    std::map<std::pair<std::string, float>, std::shared_ptr<MeshShape>> meshes;
    std::map<std::string, std::shared_ptr<const HeightGrid>> terrains;
    std::map<std::string, std::optional<ModelData>> models;
    std::vector<std::unique_ptr<BodyEntry>> bodies;
    uint64_t nextSeq = 1;
    uint64_t nextSerial = 1;
    using Overlap = std::pair<std::pair<uint64_t, uint64_t>, Pair>;  // (trigger seq, other seq), pair
    std::vector<Overlap> overlaps;  // as of the last step, sorted by key
    std::vector<Overlap> scratchOverlaps;
    std::vector<std::pair<Pair, Event>> scratchEvents;
    // Above zero while callbacks run; overlaps that end meanwhile go to deferredExits.
    int dispatchDepth = 0;
    std::vector<Pair> deferredExits;

    explicit Impl(Engine& e) : engine(e) {
        // Bullet fills the overlap lists of ghost objects through this callback; without it
        // triggers would find nothing.
        broadphase.getOverlappingPairCache()->setInternalGhostPairCallback(&ghostCallback);
        world.setGravity(btVector3(0, -9.81f, 0));
        // Static boxes keep their bounding boxes; the step above updates the few that move.
        world.setForceUpdateAllAabbs(false);
    }

    ~Impl() {
        // Bullet keeps raw pointers to these objects, and its world is destroyed after them, so
        // they must leave it here.
        for (auto& c : colliders)
            if (c->object) world.removeCollisionObject(c->object.get());
        for (auto& b : bodies)
            if (b->body) world.removeRigidBody(b->body.get());
        if (ground) world.removeRigidBody(ground.get());
    }

    void SetGround(std::optional<float> height) {
        if (ground) world.removeRigidBody(ground.get());
        ground.reset();
        groundShape.reset();
        groundHeight = height;
        ++fixedGeneration;
        if (!height) return;
        groundShape = std::make_unique<btStaticPlaneShape>(btVector3(0, 1, 0), *height);
        btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, groundShape.get());
        info.m_friction = 0.9f;
        ground = std::make_unique<btRigidBody>(info);
        world.addRigidBody(ground.get(), kGroupStatic, btBroadphaseProxy::AllFilter ^ kGroupStatic);
    }

    // ---- lookups --------------------------------------------------------------------------------

    ColliderEntry* Find(const Collider& c) {
        for (auto& e : colliders)
            if (e->collider == &c) return e.get();
        return nullptr;
    }
    BodyEntry* Find(const Rigidbody& rb) {
        for (auto& b : bodies)
            if (b->rb == &rb) return b.get();
        return nullptr;
    }

    // ---- colliders ------------------------------------------------------------------------------

    void AddCollider(Collider& c) {
        if (Find(c) != nullptr || !c.isActiveAndEnabled()) return;
        auto entry = std::make_unique<ColliderEntry>();
        entry->collider = &c;
        entry->handle = Handle<Collider>(c);
        entry->seq = nextSeq++;
        entry->owner = c.attachedRigidbody();
        entry->lastPose = ShapePose(c);
        entry->lastVersion = c.gameObject().poseVersion();
        if (c.isTrigger) {
            entry->kind = Kind::Trigger;
            entry->shape = std::make_unique<btBoxShape>(HalfExtents(c));
            auto ghost = std::make_unique<btPairCachingGhostObject>();
            ghost->setCollisionShape(entry->shape.get());
            ghost->setCollisionFlags(ghost->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
            ghost->setWorldTransform(ToBt(entry->lastPose));
            ghost->setUserPointer(entry.get());
            // Bullet would refresh a ghost's box every step; the step here moves those whose
            // object moved (a zone on a truck) and leaves the standing ones alone.
            ghost->setActivationState(DISABLE_SIMULATION);
            world.addCollisionObject(ghost.get(), kGroupTrigger, kGroupDynamic);
            entry->object = std::move(ghost);
        } else if (entry->owner != nullptr) {
            entry->kind = Kind::BodyPart;
            if (BodyEntry* b = Find(*entry->owner)) b->shapeDirty = true;
        } else {
            entry->kind = Kind::Static;
            entry->shape = StaticShape(c, *entry);
            if (!entry->shape) {  // a model that cannot be read: listed, but nothing in the world
                watchesStale = true;
                colliders.push_back(std::move(entry));
                return;
            }
            entry->lastPose.position += entry->lastPose.rotation * entry->offset;
            btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, entry->shape.get());
            info.m_friction = 0.8f;
            auto body = std::make_unique<btRigidBody>(info);
            body->setWorldTransform(ToBt(entry->lastPose));
            body->setUserPointer(entry.get());
            world.addRigidBody(body.get(), kGroupStatic, btBroadphaseProxy::AllFilter ^ kGroupStatic);
            entry->object = std::move(body);
            ++fixedGeneration;
        }
        watchesStale = true;
        colliders.push_back(std::move(entry));
    }

    /// A model's data, read once; nullptr (and one error line) when it cannot be read.
    const ModelData* Model(const std::string& name) {
        auto it = models.find(name);
        if (it == models.end()) {
            std::string error;
            if (const auto made = ModelCatalog::Find(name))
                it = models.emplace(name, *made).first;
            else
                it = models.emplace(name, ModelFile::Load(AssetFolder::Resolve("models/" + name + ".glb"), error)).first;
            if (!it->second) engine.log().LogError("Collider: " + error);
        }
        return it->second ? &*it->second : nullptr;
    }

    /// The shape of a static collider: a box, a model's mesh or a terrain's heightfield.
    std::unique_ptr<btCollisionShape> StaticShape(const Collider& c, ColliderEntry& entry) {
        if (const auto* m = dynamic_cast<const MeshCollider*>(&c)) {
            const auto key = std::make_pair(m->model, m->reach);
            auto it = meshes.find(key);
            if (it == meshes.end()) {
                const ModelData* model = Model(m->model);
                it = meshes.emplace(key, model != nullptr ? MakeMesh(*model, m->reach) : nullptr).first;
            }
            if (!it->second) return nullptr;
            entry.shared = it->second;
            const glm::vec3 s = c.gameObject().lossyScale();
            return std::make_unique<btScaledBvhTriangleMeshShape>(it->second->shape.get(), ToBt(s));
        }
        if (const auto* t = dynamic_cast<const TerrainCollider*>(&c)) {
            const glm::vec3 at = c.gameObject().position();
            glm::vec2 low = t->areaMin - glm::vec2(at.x, at.z), high = t->areaMax - glm::vec2(at.x, at.z);
            const ModelData* model = Model(t->model);
            if (model == nullptr) return nullptr;
            if (low == high) {
                low = {model->boundsMin.x, model->boundsMin.z};
                high = {model->boundsMax.x, model->boundsMax.z};
            }
            // A cell more all round: a ray down the area's very edge still meets the field.
            low -= glm::vec2(t->cell);
            high += glm::vec2(t->cell);
            std::string key = t->model;
            for (float f : {t->cell, low.x, low.y, high.x, high.y}) key += " " + std::to_string(f);
            auto it = terrains.find(key);
            if (it == terrains.end())
                it = terrains
                         .emplace(key, std::make_shared<const HeightGrid>(HeightGrid::FromModel(*model, t->cell, low, high)))
                         .first;
            if (it->second->empty()) return nullptr;
            entry.shared = it->second;
            entry.grid = it->second.get();
            entry.offset = it->second->centre();
            return MakeHeightfield(*it->second);
        }
        return std::make_unique<btBoxShape>(HalfExtents(c));
    }

    void RemoveCollider(const Collider& c) {
        auto it =
            std::find_if(colliders.begin(), colliders.end(), [&](auto& e) { return e->collider == &c; });
        if (it == colliders.end()) return;
        std::unique_ptr<ColliderEntry> entry = std::move(*it);
        colliders.erase(it);
        watchesStale = true;
        if (entry->object) world.removeCollisionObject(entry->object.get());
        ++fixedGeneration;
        if (entry->kind == Kind::BodyPart && entry->owner != nullptr)
            if (BodyEntry* b = Find(*entry->owner)) {
                std::erase(b->parts, entry.get());
                b->shapeDirty = true;
                RebuildShape(*b);  // the compound must not keep a child whose collider is gone
            }
        EndOverlapsOf(entry->seq);
    }

    /// The overlaps of a collider that left end with an exit: at once, or after the trigger callback
    /// in progress.
    void EndOverlapsOf(uint64_t seq) {
        std::vector<Pair> ended;
        // Taken out of the list before any exit is sent, so the next UpdateOverlaps does not send
        // a second one.
        std::erase_if(overlaps, [&](const Overlap& o) {
            if (o.first.first != seq && o.first.second != seq) return false;
            ended.push_back(o.second);
            return true;
        });
        if (ended.empty()) return;
        if (dispatchDepth > 0) {
            deferredExits.insert(deferredExits.end(), ended.begin(), ended.end());
            return;
        }
        // Raising the depth makes overlaps that end inside these callbacks wait their turn instead
        // of nesting; FlushDeferred then sends them.
        ++dispatchDepth;
        for (const Pair& p : ended) Dispatch(p, Event::Exit);
        --dispatchDepth;
        FlushDeferred();
    }

    // ---- bodies ---------------------------------------------------------------------------------

    void AddBody(Rigidbody& rb) {
        if (Find(rb) != nullptr || !rb.isActiveAndEnabled()) return;
        auto b = std::make_unique<BodyEntry>();
        b->rb = &rb;
        b->serial = nextSerial++;
        b->shape = std::make_unique<btCompoundShape>();
        btRigidBody::btRigidBodyConstructionInfo info(rb.mass, nullptr, b->shape.get());
        info.m_friction = 0.5f;
        b->body = std::make_unique<btRigidBody>(info);
        b->body->setActivationState(DISABLE_DEACTIVATION);
        b->lastPose = rb.gameObject().pose();
        b->body->setWorldTransform(ToBt(b->lastPose));
        b->body->setInterpolationWorldTransform(b->body->getWorldTransform());
        b->body->setLinearVelocity(ToBt(rb.velocity));
        b->lastVelocity = rb.velocity;
        b->body->setUserPointer(b.get());
        BodyEntry& ref = *b;
        bodies.push_back(std::move(b));
        // Colliders that joined before their body was enabled belong to it now.
        for (auto& c : colliders)
            if (!c->collider->isTrigger && c->collider->attachedRigidbody() == &rb &&
                c->kind == Kind::Static) {
                world.removeCollisionObject(c->object.get());
                ++fixedGeneration;
                c->object.reset();
                c->shape.reset();
                c->kind = Kind::BodyPart;
                watchesStale = true;
                c->owner = &rb;
            } else if (c->collider->attachedRigidbody() == &rb) {
                c->owner = &rb;
            }
        RebuildShape(ref);
        world.addRigidBody(ref.body.get(), kGroupDynamic, btBroadphaseProxy::AllFilter);
        ApplyBodySettings(ref, true);
    }

    void RemoveBody(const Rigidbody& rb) {
        auto it = std::find_if(bodies.begin(), bodies.end(), [&](auto& b) { return b->rb == &rb; });
        if (it == bodies.end()) return;
        // With the entry out of the list, Find no longer returns this body while its parts are
        // moved.
        std::unique_ptr<BodyEntry> b = std::move(*it);
        bodies.erase(it);
        world.removeRigidBody(b->body.get());
        // Its parts become static colliders while they stay enabled (a Rigidbody removed from a
        // crate leaves a crate standing); parts of a dying object leave with it right after.
        std::vector<Collider*> parts;
        // The colliders are copied out because RemoveCollider below frees the entries that parts
        // points to.
        for (ColliderEntry* p : b->parts) parts.push_back(p->collider);
        // Triggers on the body lose their owner too. With no owner left, RemoveCollider does not
        // try to rebuild the compound.
        for (auto& c : colliders)
            if (c->owner == &rb) c->owner = nullptr;
        for (Collider* c : parts) {
            // Removing ends the part's overlaps; adding it back creates a new entry with a new
            // number.
            RemoveCollider(*c);
            if (c->isActiveAndEnabled() && rb.IsAlive() && rb.gameObject().activeInHierarchy())
                AddCollider(*c);
        }
    }

    // Builds the compound anew from the colliders that belong to the body, each placed relative to
    // the body's object. A body already in the world is taken out and put back, so its bounding
    // box and cached contacts match the new children.
    void RebuildShape(BodyEntry& b) {
        b.shapeDirty = false;
        // Children go before childShapes is cleared, because the compound holds only raw pointers
        // to them.
        while (b.shape->getNumChildShapes() > 0)
            b.shape->removeChildShapeByIndex(b.shape->getNumChildShapes() - 1);
        b.childShapes.clear();
        b.parts.clear();
        const Pose bodyPose = b.rb->gameObject().pose();
        const glm::quat inv = glm::inverse(bodyPose.rotation);
        for (auto& c : colliders) {
            if (c->kind != Kind::BodyPart || c->owner != b.rb) continue;
            const Pose world = ShapePose(*c->collider);
            // Undoes the body's pose: an unrotated body at (10, 0, 0) and a shape at (10, 1, 2)
            // give the local position (0, 1, 2).
            const Pose local{inv * (world.position - bodyPose.position), inv * world.rotation};
            auto shape = std::make_unique<btBoxShape>(HalfExtents(*c->collider));
            // Child, shape and part are added in the same pass, which keeps child i equal to
            // parts[i]; UpdateOverlaps needs that to name the collider that was touched.
            b.shape->addChildShape(ToBt(local), shape.get());
            b.childShapes.push_back(std::move(shape));
            b.parts.push_back(c.get());
        }
        // An empty compound has no valid bounds to take a box or inertia from. The parts list
        // stays empty, so triggers ignore the placeholder.
        if (b.parts.empty()) {
            auto sphere = std::make_unique<btSphereShape>(0.05f);
            b.shape->addChildShape(btTransform::getIdentity(), sphere.get());
            b.childShapes.push_back(std::move(sphere));
        }
        b.shape->recalculateLocalAabb();
        b.lastMass = -1;  // inertia follows the new shape
        if (b.body->isInWorld()) {
            world.removeRigidBody(b.body.get());
            // The mass and flags must be right before the add, when Bullet sorts bodies into
            // static and moving; gravity is set after it, because the add overwrites it.
            ApplyBodySettings(b, false);
            world.addRigidBody(b.body.get(), kGroupDynamic, btBroadphaseProxy::AllFilter);
            ApplyBodySettings(b, true);
        }
    }

    void ApplyBodySettings(BodyEntry& b, bool inWorld) {
        Rigidbody& rb = *b.rb;
        const bool kinematic = rb.isKinematic;
        // Mass and inertia are worked out only when mass, kinematic state or shape changed. Mass
        // -5 becomes 0.001, a NaN becomes 1, and a kinematic body gets 0, which Bullet treats as
        // immovable.
        if (rb.mass != b.lastMass || kinematic != b.lastKinematic) {
            // Scene data with a zero, negative or broken mass still gets a movable body.
            const float mass = kinematic ? 0.0f : (std::isfinite(rb.mass) ? std::max(rb.mass, 0.001f) : 1.0f);
            btVector3 inertia(0, 0, 0);
            if (mass > 0) b.shape->calculateLocalInertia(mass, inertia);
            b.body->setMassProps(mass, inertia);
            b.body->updateInertiaTensor();
            // Read after setMassProps, which changes the static flag according to the mass.
            int flags = b.body->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
            if (kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
            b.body->setCollisionFlags(flags);
            b.lastMass = rb.mass;
            b.lastKinematic = kinematic;
        }
        // Linear damping stays 0 because Step applies the linear drag itself; setting both would
        // slow the body twice.
        b.body->setDamping(0, std::clamp(rb.angularDrag, 0.0f, 1.0f));
        b.body->setAngularFactor(rb.freezeRotation ? 0.0f : 1.0f);
        if (inWorld) {
            b.body->setGravity(rb.useGravity ? world.getGravity() : btVector3(0, 0, 0));
            b.lastGravity = rb.useGravity;
        }
    }

    /// Everything a hand on the object changed since the last step reaches the body.
    void SyncBody(BodyEntry& b) {
        Rigidbody& rb = *b.rb;
        // Goes first because the rebuild applies the settings as well and works with the object's
        // current scale and pose.
        if (b.shapeDirty) RebuildShape(b);
        if (rb.mass != b.lastMass || rb.isKinematic != b.lastKinematic || rb.useGravity != b.lastGravity)
            ApplyBodySettings(b, true);
        const Pose now = rb.gameObject().pose();
        // A moving body takes the object's pose only if something other than the last step changed
        // it, so Bullet's own result is normally left alone. A kinematic body always follows its
        // object.
        if (rb.isKinematic || !SamePose(now, b.lastPose)) {
            b.body->setWorldTransform(ToBt(now));
            b.body->setInterpolationWorldTransform(b.body->getWorldTransform());
            // Rays and sweeps made before the next step would otherwise look for the body in its
            // old box.
            world.updateSingleAabb(b.body.get());
            b.lastPose = now;
        }
        // An exact comparison works because Step stores the same value in both places; only an
        // assignment from outside makes them differ.
        if (rb.velocity != b.lastVelocity) {
            b.body->setLinearVelocity(ToBt(rb.velocity));
            b.lastVelocity = rb.velocity;
        }
    }

    // ---- the step -------------------------------------------------------------------------------

    void Step(double dt) {
        const auto step = static_cast<btScalar>(dt);
        for (size_t i = 0; i < bodies.size(); ++i) {
            BodyEntry& b = *bodies[i];
            SyncBody(b);
            if (b.rb->isKinematic) continue;
            // The engine's linear drag, applied the same way at every step length.
            const float drag = std::max(b.rb->drag, 0.0f);
            b.body->setLinearVelocity(b.body->getLinearVelocity() * (1.0f / (1.0f + drag * step)));
            const glm::vec3 force = b.rb->pendingForce();
            if (force != glm::vec3(0.0f)) b.body->applyCentralForce(ToBt(force));
            b.rb->ClearPendingForce();
        }
        // Colliders that no hand moved since the last step are not looked at again; the others
        // (a trigger on a moving truck, a box pushed by scene code) get their pose and box updated.
        if (watchesStale) {
            watchesStale = false;
            watches.clear();
            for (auto& c : colliders)
                if (c->kind != Kind::BodyPart && c->object)
                    watches.push_back(Watch{&c->collider->gameObject(), c.get(), c->lastVersion});
        }
        for (Watch& w : watches) {
            const uint32_t version = w.object->poseVersion();
            if (version == w.lastVersion) continue;
            w.lastVersion = version;
            ColliderEntry* c = w.entry;
            c->lastVersion = version;
            Pose now = ShapePose(*c->collider);
            now.position += now.rotation * c->offset;
            if (!SamePose(now, c->lastPose)) {
                c->object->setWorldTransform(ToBt(now));
                world.updateSingleAabb(c->object.get());
                c->lastPose = now;
                if (c->kind == Kind::Static) ++fixedGeneration;
            }
        }
        // Vehicles cast their wheel rays from the synced pose and push their bodies before Bullet
        // integrates; they call no game code, so the lists cannot change under this loop.
        for (auto& b : bodies)
            for (btActionInterface* a : b->actions) a->updateAction(&world, step);
        world.stepSimulation(step, 0, step);
        for (auto& b : bodies) {
            if (b->rb->isKinematic) continue;
            const btTransform& t = b->body->getWorldTransform();
            const Pose pose{ToGlm(t.getOrigin()), ToGlm(t.getRotation())};
            b->rb->gameObject().SetPosition(pose.position);
            b->rb->gameObject().SetRotation(pose.rotation);
            b->lastPose = b->rb->gameObject().pose();
            b->rb->velocity = ToGlm(b->body->getLinearVelocity());
            b->rb->angularVelocity = ToGlm(b->body->getAngularVelocity());
            b->lastVelocity = b->rb->velocity;
            b->body->clearForces();
        }
        UpdateOverlaps();
    }

    /// How far above the ground plane a ray's lower end must stay to be sure of missing it, beyond
    /// the rounding of the plane's triangles.
    static constexpr btScalar kPlaneClearance = 1e-3f;
    /// How far round a short ray the fixed shapes are gathered: a truck's wheels for a few metres.
    static constexpr btScalar kNearReach = 6.0f;

    /// The fixed shapes (and the ground) whose boxes reach into the box from `low` to `high`, from
    /// `near`'s list while the box lies inside the neighbourhood it was made for and no fixed shape
    /// changed since; otherwise made again for `reach` metres round the box.
    const std::vector<btCollisionObject*>& Near(NearSet& near, const btVector3& low, const btVector3& high,
                                                btScalar reach) {
        const bool inside = low.x() >= near.low.x() && low.y() >= near.low.y() && low.z() >= near.low.z() &&
                            high.x() <= near.high.x() && high.y() <= near.high.y() && high.z() <= near.high.z();
        if (near.generation == fixedGeneration && inside) return near.objects;
        near.generation = fixedGeneration;
        near.low = low - btVector3(reach, reach, reach);
        near.high = high + btVector3(reach, reach, reach);
        near.objects.clear();
        // Room for every fixed shape at once: a steady drive never grows the list again.
        near.objects.reserve(colliders.size() + 1);
        if (ground) near.objects.push_back(ground.get());
        for (auto& c : colliders) {
            if (c->kind != Kind::Static || !c->object || c->object->getBroadphaseHandle() == nullptr) continue;
            const btBroadphaseProxy* proxy = c->object->getBroadphaseHandle();
            if (TestAabbAgainstAabb2(proxy->m_aabbMin, proxy->m_aabbMax, near.low, near.high))
                near.objects.push_back(c->object.get());
        }
        return near.objects;
    }

    std::optional<SolidHit> CastShortRay(const btVector3& from, const btVector3& to, const btCollisionObject* ignore) {
        const btVector3 low(std::min(from.x(), to.x()), std::min(from.y(), to.y()), std::min(from.z(), to.z()));
        const btVector3 high(std::max(from.x(), to.x()), std::max(from.y(), to.y()), std::max(from.z(), to.z()));
        const std::vector<btCollisionObject*>& near = Near(nearSet, low, high, kNearReach);
        btCollisionWorld::ClosestRayResultCallback cb(from, to);
        const btTransform a(btQuaternion::getIdentity(), from), b(btQuaternion::getIdentity(), to);
        // A ray that stays above the ground plane cannot meet it (Bullet would build its two
        // triangles only to find both ends on the same side).
        const btCollisionObject* plane = ground.get();
        if (plane != nullptr && groundHeight && low.y() > *groundHeight + kPlaneClearance) plane = nullptr;
        auto test = [&](btCollisionObject* object) {
            if (object == ignore || !object->hasContactResponse()) return;
            if (object == ground.get() && plane == nullptr) return;
            const btBroadphaseProxy* proxy = object->getBroadphaseHandle();
            if (proxy == nullptr || !TestAabbAgainstAabb2(proxy->m_aabbMin, proxy->m_aabbMax, low, high)) return;
            btCollisionWorld::rayTestSingle(a, b, object, object->getCollisionShape(), object->getWorldTransform(), cb);
        };
        for (btCollisionObject* object : near) test(object);
        // Bodies move every step: each is looked at as it is now.
        for (auto& body : bodies) test(body->body.get());
        if (!cb.hasHit()) return std::nullopt;
        return SolidHit{RayHit{ToGlm(cb.m_hitPointWorld), ToGlm(cb.m_hitNormalWorld), cb.m_closestHitFraction},
                        cb.m_collisionObject};
    }

    // Collects the contacts between a trigger and one body and remembers the lowest child index
    // that touches: contacts on children 2 and 0 give 0.
    struct PartHit : btCollisionWorld::ContactResultCallback {
        const btCollisionObject* body = nullptr;
        int childIndex = -1;
        bool hit = false;
        btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                                 const btCollisionObjectWrapper* w1, int, int) override {
            // Bullet also reports points that are near but still apart; only a distance of zero or
            // less is a touch.
            if (cp.getDistance() > 0) return 0;
            // The body can be on either side of the pair, so the side is looked up.
            const btCollisionObjectWrapper* w = w0->getCollisionObject() == body ? w0 : w1;
            // The first touching part in compound order names the collider.
            if (!hit || (w->m_index >= 0 && w->m_index < childIndex)) childIndex = w->m_index;
            hit = true;
            return 0;
        }
    };

    void UpdateOverlaps() {
        // Built into reused buffers, sorted by (trigger, other) join order: a step allocates nothing
        // once they have grown.
        auto& now = scratchOverlaps;
        now.clear();
        for (auto& c : colliders) {
            if (c->kind != Kind::Trigger) continue;
            // The cast holds because AddCollider gives each trigger a ghost object.
            auto* ghost = static_cast<btPairCachingGhostObject*>(c->object.get());
            for (int i = 0; i < ghost->getNumOverlappingObjects(); ++i) {
                btCollisionObject* other = ghost->getOverlappingObject(i);
                auto* b = static_cast<BodyEntry*>(other->getUserPointer());
                // The pointer is used as a BodyEntry only once the group shows a dynamic object;
                // objects without a user pointer are skipped.
                if (b == nullptr || other->getBroadphaseHandle() == nullptr ||
                    (other->getBroadphaseHandle()->m_collisionFilterGroup & kGroupDynamic) == 0)
                    continue;
                // Skips bodies that have only the placeholder sphere, and the body the trigger
                // itself sits on.
                if (b->parts.empty() || b->rb == c->owner) continue;
                PartHit hit;
                hit.body = other;
                // The ghost's list comes from bounding boxes alone; this tests the real shapes, so
                // a near miss at a corner is no overlap.
                world.contactPairTest(ghost, other, hit);
                if (!hit.hit) continue;
                const size_t index =
                    hit.childIndex >= 0 && static_cast<size_t>(hit.childIndex) < b->parts.size()
                        ? static_cast<size_t>(hit.childIndex)
                        : 0;
                ColliderEntry* part = b->parts[index];
                now.push_back({{c->seq, part->seq}, Pair{c->handle, part->handle, c->collider, part->collider}});
            }
        }
        const auto byKey = [](const Overlap& a, const Overlap& b) { return a.first < b.first; };
        // The binary searches below need this order, and it also makes events come in the same
        // order for the same overlaps.
        std::sort(now.begin(), now.end(), byKey);
        // A ghost lists a body once, so a pair is found once; drop repeats all the same.
        now.erase(std::unique(now.begin(), now.end(), [](const Overlap& a, const Overlap& b) { return a.first == b.first; }),
                  now.end());
        auto& events = scratchEvents;
        events.clear();
        const auto contains = [&byKey](const std::vector<Overlap>& list, const Overlap& o) {
            return std::binary_search(list.begin(), list.end(), o, byKey);
        };
        // Exits come before the rest. With old pairs (3,5), (3,8) and new ones (3,8), (3,9), the
        // events are exit (3,5), stay (3,8), enter (3,9).
        for (const Overlap& o : overlaps)
            if (!contains(now, o)) events.emplace_back(o.second, Event::Exit);
        for (const Overlap& o : now) events.emplace_back(o.second, contains(overlaps, o) ? Event::Stay : Event::Enter);
        // Done before the callbacks, so a collider removed in one of them finds its current pairs
        // in the list and gets their exits queued.
        overlaps.swap(now);
        ++dispatchDepth;
        // Trigger callbacks may end overlaps (EndOverlapsOf) but never start a step, so the event
        // buffer is not touched under this loop.
        for (size_t i = 0; i < events.size(); ++i) Dispatch(events[i].first, events[i].second);
        --dispatchDepth;
        FlushDeferred();
    }

    void FlushDeferred() {
        // Repeats because an exit callback can end further overlaps. In a nested call the depth is
        // above zero and the outer call does the work.
        while (dispatchDepth == 0 && !deferredExits.empty()) {
            std::vector<Pair> exits;
            // Swapped out first, since callbacks may add to deferredExits while this batch is
            // sent.
            exits.swap(deferredExits);
            ++dispatchDepth;
            for (const Pair& p : exits) Dispatch(p, Event::Exit);
            --dispatchDepth;
        }
    }

    static void Notify(GameObject& object, Collider& other, Event event) {
        // The listeners as they were before the first call: a callback may add or destroy
        // components. On the stack for the usual few, so a step allocates nothing.
        constexpr size_t kOnStack = 16;
        // The list belongs to the object and may change during the calls, so handles are copied
        // from it instead of iterating over it.
        const auto& list = object.components();
        Handle<Component> onStack[kOnStack];
        std::vector<Handle<Component>> onHeap;
        std::span<Handle<Component>> targets;
        if (list.size() <= kOnStack) {
            for (size_t i = 0; i < list.size(); ++i) onStack[i] = Handle<Component>(list[i].get());
            targets = std::span<Handle<Component>>(onStack, list.size());
        } else {
            for (auto& c : list) onHeap.emplace_back(c.get());
            targets = onHeap;
        }
        for (auto& h : targets) {
            Component* c = h.Get();
            // Skips components that an earlier callback destroyed or disabled.
            if (c == nullptr || !c->isActiveAndEnabled()) continue;
            switch (event) {
                case Event::Enter:
                    c->OnTriggerEnter(other);
                    break;
                case Event::Stay:
                    c->OnTriggerStay(other);
                    break;
                case Event::Exit:
                    c->OnTriggerExit(other);
                    break;
            }
        }
    }

    /// Both sides hear of it: the trigger's object about the other collider, and the other
    /// collider's object (and its body's object, when that is a parent) about the trigger.
    void Dispatch(const Pair& p, Event event) {
        // Enter and stay need both colliders alive. An exit is always sent within the frame in which
        // its pair ended, while a collider destroyed in that frame is still in memory, so it goes out
        // even when one side was just destroyed.
        Collider* trigger = event == Event::Exit ? p.triggerPtr : p.trigger.Get();
        Collider* other = event == Event::Exit ? p.otherPtr : p.other.Get();
        if (trigger == nullptr || other == nullptr) return;
        // Each side's object is checked right before its call, as the callback before it may have
        // destroyed it.
        if (trigger->gameObject().IsAlive()) Notify(trigger->gameObject(), *other, event);
        if (other->gameObject().IsAlive()) {
            Notify(other->gameObject(), *trigger, event);
            // The body's object is told only when it differs from the collider's, or its
            // components would hear of the event twice.
            if (Rigidbody* rb = other->attachedRigidbody();
                rb != nullptr && &rb->gameObject() != &other->gameObject())
                if (rb->gameObject().IsAlive()) Notify(rb->gameObject(), *trigger, event);
        }
    }

    void DropScene(const Scene* scene) {
        // No exits on an unload: the listeners go with the scene.
        std::vector<const Collider*> deadColliders;
        for (auto& c : colliders)
            if (c->collider->gameObject().scene() == scene) deadColliders.push_back(c->collider);
        std::vector<const Rigidbody*> deadBodies;
        for (auto& b : bodies)
            if (b->rb->gameObject().scene() == scene) deadBodies.push_back(b->rb);
        std::erase_if(overlaps, [&](const Overlap& o) {
            const Pair& p = o.second;
            return std::find(deadColliders.begin(), deadColliders.end(), p.triggerPtr) != deadColliders.end() ||
                   std::find(deadColliders.begin(), deadColliders.end(), p.otherPtr) != deadColliders.end();
        });
        for (const Rigidbody* rb : deadBodies) {
            auto it = std::find_if(bodies.begin(), bodies.end(), [&](auto& b) { return b->rb == rb; });
            world.removeRigidBody((*it)->body.get());
            bodies.erase(it);
        }
        for (const Collider* c : deadColliders) {
            auto it =
                std::find_if(colliders.begin(), colliders.end(), [&](auto& e) { return e->collider == c; });
            if ((*it)->object) world.removeCollisionObject((*it)->object.get());
            ++fixedGeneration;
            for (auto& b : bodies) std::erase(b->parts, it->get());
            colliders.erase(it);
            watchesStale = true;
        }
        for (auto& b : bodies) b->shapeDirty = true;
    }
};

// A new world starts with a ground plane at height 0 until SetGround changes or removes it.
PhysicsWorld::PhysicsWorld(Engine& engine) : m_impl(std::make_unique<Impl>(engine)) {
    m_impl->SetGround(0.0f);
}

PhysicsWorld::~PhysicsWorld() = default;

// Gives nullptr when the engine has no physics system, so callers must check the result.
PhysicsWorld* PhysicsWorld::Of(Engine& engine) {
    return engine.FindSystem<PhysicsWorld>();
}

void PhysicsWorld::FixedStep(double dt) {
    m_impl->Step(dt);
}

void PhysicsWorld::BeforeSceneUnload() {
    m_impl->DropScene(m_impl->engine.activeScene());
}

// Also drops the colliders and bodies in the survivors scene, which BeforeSceneUnload leaves in
// place.
void PhysicsWorld::BeforeShutdown() {
    m_impl->DropScene(m_impl->engine.activeScene());
    m_impl->DropScene(&m_impl->engine.survivors());
}

void PhysicsWorld::Add(Rigidbody& body) {
    m_impl->AddBody(body);
}
void PhysicsWorld::Remove(Rigidbody& body) {
    m_impl->RemoveBody(body);
}
void PhysicsWorld::Add(Collider& collider) {
    m_impl->AddCollider(collider);
}
void PhysicsWorld::Remove(Collider& collider) {
    m_impl->RemoveCollider(collider);
}

// An unregistered body gives an empty reference. The pointer is valid only while the body stays
// registered, so compare the serial before using a stored one.
PhysicsWorld::BodyRef PhysicsWorld::BodyOf(const Rigidbody& body) {
    Impl::BodyEntry* b = m_impl->Find(body);
    if (b == nullptr) return {};
    return {b->body.get(), b->serial};
}

// Brings changes made by scene code into Bullet at once, for callers that cannot wait for the next
// step.
void PhysicsWorld::Sync(const Rigidbody& body) {
    if (Impl::BodyEntry* b = m_impl->Find(body)) m_impl->SyncBody(*b);
}

// Attaching the same action twice keeps one entry. The list goes with the registration, so a body
// that is removed and added again needs its actions attached anew.
void PhysicsWorld::AttachAction(const Rigidbody& body, btActionInterface& action) {
    Impl::BodyEntry* b = m_impl->Find(body);
    if (b == nullptr) return;
    if (std::find(b->actions.begin(), b->actions.end(), &action) == b->actions.end())
        b->actions.push_back(&action);
}

// Searches all bodies, so it also works when the caller no longer knows which one the action was
// attached to.
void PhysicsWorld::DetachAction(btActionInterface& action) {
    for (auto& b : m_impl->bodies) std::erase(b->actions, &action);
}

// Whoever adds an object directly to this world must also remove it before freeing it, as only
// registered entries are cleaned up here.
btDiscreteDynamicsWorld& PhysicsWorld::dynamics() {
    return m_impl->world;
}

std::optional<PhysicsWorld::RayHit> PhysicsWorld::Raycast(const glm::vec3& from, const glm::vec3& to) {
    btCollisionWorld::ClosestRayResultCallback cb(ToBt(from), ToBt(to));
    // Triggers are left out, so the nearest solid shape is found; the returned fraction runs from
    // 0 at from to 1 at to.
    cb.m_collisionFilterMask = kGroupDynamic | kGroupStatic;
    m_impl->world.rayTest(ToBt(from), ToBt(to), cb);
    if (!cb.hasHit()) return std::nullopt;
    return RayHit{ToGlm(cb.m_hitPointWorld), ToGlm(cb.m_hitNormalWorld), cb.m_closestHitFraction};
}

std::optional<PhysicsWorld::SolidHit> PhysicsWorld::CastShortRay(const glm::vec3& from, const glm::vec3& to,
                                                                  const btCollisionObject* ignore) {
    return m_impl->CastShortRay(ToBt(from), ToBt(to), ignore);
}

std::optional<PhysicsWorld::RayHit> PhysicsWorld::SweepCapsule(const glm::vec3& from, const glm::vec3& to,
                                                               float radius, float height) {
    // Written as a negated comparison so that a NaN radius is refused as well.
    if (!(radius > 0.0f) || !std::isfinite(radius)) return std::nullopt;
    const glm::vec3 d = to - from;
    if (glm::dot(d, d) < 1e-12f) return std::nullopt;
    // A height below twice the radius leaves no cylinder, and the capsule becomes a sphere.
    const float cylinder = std::max(height - 2.0f * radius, 0.0f);
    btCapsuleShape capsule(radius, cylinder);
    const btTransform a(btQuaternion::getIdentity(), ToBt(from));
    const btTransform b(btQuaternion::getIdentity(), ToBt(to));
    // The two points are capsule centres, so the hit fraction measures how far the centre can
    // travel before the surface touches something.
    btCollisionWorld::ClosestConvexResultCallback cb(a.getOrigin(), b.getOrigin());
    cb.m_collisionFilterGroup = kGroupDynamic;
    cb.m_collisionFilterMask = kGroupDynamic | kGroupStatic;
    m_impl->world.convexSweepTest(&capsule, a, b, cb);
    if (!cb.hasHit()) return std::nullopt;
    return RayHit{ToGlm(cb.m_hitPointWorld), ToGlm(cb.m_hitNormalWorld), cb.m_closestHitFraction};
}

std::optional<PhysicsWorld::RayHit> PhysicsWorld::SweepSphere(const glm::vec3& from, const glm::vec3& to,
                                                               float radius) {
    if (!(radius > 0.0f) || !std::isfinite(radius)) return std::nullopt;
    const glm::vec3 d = to - from;
    if (!(glm::dot(d, d) >= 1e-12f)) return std::nullopt;
    btSphereShape sphere(radius);
    const btTransform a(btQuaternion::getIdentity(), ToBt(from));
    const btTransform b(btQuaternion::getIdentity(), ToBt(to));
    // A terrain whose heights under the sweep stay below it is left out before its triangles are
    // looked at: most of a map is flat round the roads, where a camera never comes down.
    struct Sweep : btCollisionWorld::ClosestConvexResultCallback {
        using ClosestConvexResultCallback::ClosestConvexResultCallback;
        glm::vec2 low{0.0f}, high{0.0f};
        float bottom = 0.0f;
        const btCollisionObject* plane = nullptr;
        float planeHeight = 0.0f;
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            if (!ClosestConvexResultCallback::needsCollision(proxy)) return false;
            const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            // Nor is the ground plane, when the whole sweep stays above it.
            if (object != nullptr && object == plane) return bottom <= planeHeight;
            const auto* entry = object != nullptr ? static_cast<const Impl::ColliderEntry*>(object->getUserPointer()) : nullptr;
            if (entry == nullptr || entry->grid == nullptr || entry->collider == nullptr) return true;
            const glm::vec3 at = entry->collider->gameObject().position();
            return entry->grid->Highest({low.x - at.x, low.y - at.z}, {high.x - at.x, high.y - at.z}) + at.y >= bottom;
        }
    };
    Sweep cb(a.getOrigin(), b.getOrigin());
    cb.m_collisionFilterGroup = kGroupDynamic;
    cb.m_collisionFilterMask = kGroupStatic;
    cb.low = glm::vec2(std::min(from.x, to.x), std::min(from.z, to.z)) - glm::vec2(radius);
    cb.high = glm::vec2(std::max(from.x, to.x), std::max(from.z, to.z)) + glm::vec2(radius);
    cb.bottom = std::min(from.y, to.y) - radius;
    cb.plane = m_impl->ground.get();
    cb.planeHeight = m_impl->groundHeight.value_or(0.0f);
    // Only the fixed shapes round the sweep are looked at, kept from one frame to the next.
    constexpr btScalar kCameraReach = 12.0f;
    btVector3 low, high;
    sphere.getAabb(a, low, high);
    btVector3 endLow, endHigh;
    sphere.getAabb(b, endLow, endHigh);
    low.setMin(endLow);
    high.setMax(endHigh);
    for (btCollisionObject* object : m_impl->Near(m_impl->cameraSet, low, high, kCameraReach)) {
        btBroadphaseProxy* proxy = object->getBroadphaseHandle();
        if (proxy == nullptr || !TestAabbAgainstAabb2(proxy->m_aabbMin, proxy->m_aabbMax, low, high) ||
            !cb.needsCollision(proxy))
            continue;
        const btCollisionShape* shape = object->getCollisionShape();
        const int type = shape->getShapeType();
        if (type == TERRAIN_SHAPE_PROXYTYPE || type == SCALED_TRIANGLE_MESH_SHAPE_PROXYTYPE)
            SweepSphereAgainstTriangles(sphere, a, b, *object, *static_cast<const btConcaveShape*>(shape), cb);
        else
            btCollisionWorld::objectQuerySingle(&sphere, a, b, object, shape, object->getWorldTransform(), cb, 0.0f);
    }
    if (!cb.hasHit()) return std::nullopt;
    return RayHit{ToGlm(cb.m_hitPointWorld), ToGlm(cb.m_hitNormalWorld), cb.m_closestHitFraction};
}

void PhysicsWorld::ProvideModel(const std::string& name, ModelData model) {
    m_impl->models[name] = std::move(model);
    std::erase_if(m_impl->meshes, [&](const auto& m) { return m.first.first == name; });
    std::erase_if(m_impl->terrains, [&](const auto& t) { return t.first.starts_with(name + " "); });
}

void PhysicsWorld::SetGround(std::optional<float> height) {
    m_impl->SetGround(height);
}

bool PhysicsWorld::Contains(const Rigidbody& body) const {
    return m_impl->Find(body) != nullptr;
}
bool PhysicsWorld::Contains(const Collider& collider) const {
    return m_impl->Find(collider) != nullptr;
}
size_t PhysicsWorld::bodyCount() const {
    return m_impl->bodies.size();
}

// The ground plane is not counted, as it has no collider entry.
size_t PhysicsWorld::staticColliderCount() const {
    return static_cast<size_t>(std::count_if(m_impl->colliders.begin(), m_impl->colliders.end(),
                                             [](auto& c) { return c->kind == Kind::Static; }));
}

size_t PhysicsWorld::triggerCount() const {
    return static_cast<size_t>(std::count_if(m_impl->colliders.begin(), m_impl->colliders.end(),
                                             [](auto& c) { return c->kind == Kind::Trigger; }));
}

// Counts the pairs of the last step less those ended since by a removed collider.
size_t PhysicsWorld::overlapCount() const {
    return m_impl->overlaps.size();
}

}  // namespace engine
