#pragma once

#include <BulletDynamics/Vehicle/btVehicleRaycaster.h>

class btCollisionObject;
class btDynamicsWorld;

namespace kits {

/// Casts a vehicle's wheel rays against solid shapes only: trigger volumes (cargo zones, fuel
/// stations) and the vehicle's own body are looked through, so driving into a zone keeps the wheels
/// on the road. Lives as long as its vehicle; main thread.
class WheelRaycaster : public btVehicleRaycaster {
public:
    WheelRaycaster(btDynamicsWorld& world, const btCollisionObject& chassis)
        : m_world(world), m_chassis(chassis) {}
    void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override;

private:
    btDynamicsWorld& m_world;
    const btCollisionObject& m_chassis;
};

}  // namespace kits
