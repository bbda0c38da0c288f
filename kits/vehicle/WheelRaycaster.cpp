/*
 * Casts each wheel ray through a closest-hit filter and copies the hit into the form Bullet's
 * vehicle expects.
 */
#include "kits/vehicle/WheelRaycaster.h"

#include <btBulletDynamicsCommon.h>

namespace kits {

namespace {

struct SolidRay : btCollisionWorld::ClosestRayResultCallback {
    SolidRay(const btVector3& from, const btVector3& to, const btCollisionObject& self)
        : ClosestRayResultCallback(from, to), m_self(&self) {
        m_collisionFilterMask = btBroadphaseProxy::DefaultFilter | btBroadphaseProxy::StaticFilter;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        // Without the self test, a ray crossing the chassis could report the vehicle's own hull as
        // the ground.
        if (object == m_self || object->hasContactResponse() == false) return false;
        return ClosestRayResultCallback::needsCollision(proxy);
    }
    const btCollisionObject* m_self;
};

}  // namespace

void* WheelRaycaster::castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) {
    SolidRay ray(from, to, m_chassis);
    m_world.rayTest(from, to, ray);
    // Null tells Bullet's vehicle that the wheel is in the air; `result` then stays as it was.
    if (!ray.hasHit()) return nullptr;
    result.m_hitPointInWorld = ray.m_hitPointWorld;
    result.m_hitNormalInWorld = ray.m_hitNormalWorld.normalized();
    // Share of the way along the ray: a hit 0.5 m down a 2 m ray gives 0.25.
    result.m_distFraction = ray.m_closestHitFraction;
    return const_cast<btCollisionObject*>(ray.m_collisionObject);
}

}  // namespace kits
