#pragma once

#include <BulletDynamics/Vehicle/btVehicleRaycaster.h>

class btCollisionObject;

namespace engine {
class PhysicsWorld;
}

namespace kits {

/// Casts a vehicle's wheel rays against solid shapes only: trigger volumes (cargo zones, fuel
/// stations) and the vehicle's own body are looked through, so driving into a zone keeps the wheels
/// on the road. The rays go through PhysicsWorld::CastShortRay, which keeps the fixed shapes round
/// the wheels. Lives as long as its vehicle, inside the world's life; main thread.
class WheelRaycaster : public btVehicleRaycaster {
public:
    WheelRaycaster(engine::PhysicsWorld& world, const btCollisionObject& chassis)
        : m_world(world), m_chassis(chassis) {}
    void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override;

private:
    engine::PhysicsWorld& m_world;
    const btCollisionObject& m_chassis;
};

}  // namespace kits
