/*
 * Answers Bullet's wheel ray queries from the engine's physics world, converting vectors between
 * the two libraries.
 */
#include "kits/vehicle/WheelRaycaster.h"

#include <btBulletDynamicsCommon.h>

#include "engine/physics/PhysicsWorld.h"

namespace kits {

void* WheelRaycaster::castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) {
    const auto hit = m_world.CastShortRay({from.x(), from.y(), from.z()}, {to.x(), to.y(), to.z()}, &m_chassis);
    // Null tells Bullet the wheel touches nothing; result is left unwritten.
    if (!hit) return nullptr;
    result.m_hitPointInWorld = btVector3(hit->hit.point.x, hit->hit.point.y, hit->hit.point.z);
    result.m_hitNormalInWorld = btVector3(hit->hit.normal.x, hit->hit.normal.y, hit->hit.normal.z).normalized();
    result.m_distFraction = hit->hit.fraction;
    // Bullet's interface returns the hit object as a non-const void pointer, hence the cast.
    return const_cast<btCollisionObject*>(hit->object);
}

}  // namespace kits
