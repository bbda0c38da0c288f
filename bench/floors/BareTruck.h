#pragma once

// The floor under a driving frame: a bare Bullet world with a 6-wheel, 8 t raycast truck on a plane,
// nothing else, stepped as the engine steps (one stepSimulation(1/60, 1, 0.02) per frame). Whatever the
// game spends above this per frame is the engine's and the game's own cost.

#include <btBulletDynamicsCommon.h>

#include <memory>

namespace floors {

class BareTruck {
public:
    BareTruck() {
        m_world.setGravity(btVector3(0, -9.81f, 0));
        btRigidBody::btRigidBodyConstructionInfo groundInfo(0, nullptr, &m_groundShape);
        m_ground = std::make_unique<btRigidBody>(groundInfo);
        m_world.addRigidBody(m_ground.get());

        const btScalar mass = 8000;
        btVector3 inertia(0, 0, 0);
        m_chassisShape.calculateLocalInertia(mass, inertia);
        btTransform start;
        start.setIdentity();
        start.setOrigin(btVector3(0, 1.5f, 0));
        m_motion = std::make_unique<btDefaultMotionState>(start);
        btRigidBody::btRigidBodyConstructionInfo info(mass, m_motion.get(), &m_chassisShape, inertia);
        m_chassis = std::make_unique<btRigidBody>(info);
        m_chassis->setActivationState(DISABLE_DEACTIVATION);
        m_world.addRigidBody(m_chassis.get());

        m_raycaster = std::make_unique<btDefaultVehicleRaycaster>(&m_world);
        m_vehicle = std::make_unique<btRaycastVehicle>(m_tuning, m_chassis.get(), m_raycaster.get());
        m_vehicle->setCoordinateSystem(0, 1, 2);
        m_world.addAction(m_vehicle.get());
        const btVector3 down(0, -1, 0), axle(-1, 0, 0);
        for (float z : {2.6f, -1.2f, -2.6f})
            for (float x : {-1.1f, 1.1f})
                m_vehicle->addWheel(btVector3(x, -0.3f, z), down, axle, 0.5f, 0.55f, m_tuning, z > 0);
        for (int i = 0; i < m_vehicle->getNumWheels(); ++i) {
            btWheelInfo& w = m_vehicle->getWheelInfo(i);
            w.m_suspensionStiffness = 40;
            w.m_wheelsDampingRelaxation = 4;
            w.m_wheelsDampingCompression = 3;
            w.m_frictionSlip = 2.5f;
        }
    }
    ~BareTruck() {
        m_world.removeAction(m_vehicle.get());
        m_world.removeRigidBody(m_chassis.get());
        m_world.removeRigidBody(m_ground.get());
    }

    /// One frame of 1/60 s: gas and a gentle steer (the truck circles for ever on the plane).
    void Frame() {
        for (int i = 0; i < m_vehicle->getNumWheels(); ++i) {
            const bool front = m_vehicle->getWheelInfo(i).m_bIsFrontWheel;
            m_vehicle->applyEngineForce(front ? 0 : 6000, i);
            if (front) m_vehicle->setSteeringValue(0.15f, i);
        }
        m_world.stepSimulation(1.0f / 60.0f, 1, 0.02f);
    }

    btScalar speedKmh() const { return m_vehicle->getCurrentSpeedKmHour(); }

private:
    btDefaultCollisionConfiguration m_config;
    btCollisionDispatcher m_dispatcher{&m_config};
    btDbvtBroadphase m_broadphase;
    btSequentialImpulseConstraintSolver m_solver;
    btDiscreteDynamicsWorld m_world{&m_dispatcher, &m_broadphase, &m_solver, &m_config};
    btStaticPlaneShape m_groundShape{btVector3(0, 1, 0), 0};
    std::unique_ptr<btRigidBody> m_ground;
    btBoxShape m_chassisShape{btVector3(1.2f, 0.8f, 3.5f)};
    std::unique_ptr<btDefaultMotionState> m_motion;
    std::unique_ptr<btRigidBody> m_chassis;
    btRaycastVehicle::btVehicleTuning m_tuning;
    std::unique_ptr<btDefaultVehicleRaycaster> m_raycaster;
    std::unique_ptr<btRaycastVehicle> m_vehicle;
};

}  // namespace floors
