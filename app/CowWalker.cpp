/*
 * Steers the visible cow by writing joystick axes, working out the direction afresh on each Update
 * from the cow, the loading trigger and the camera. The flag m_wasWalking links the frames: it
 * marks that this class holds the stick, so the stick is released once and each arrival is counted
 * once.
 */
#include "app/CowWalker.h"

#include <cmath>
#include <glm/geometric.hpp>

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "game/cargo/CowController.h"
#include "game/cargo/pickCows.h"
#include "kits/input/Joystick.h"

namespace app {

namespace {

void SetSticks(engine::Engine& e, float h, float v) {
    for (kits::Joystick* stick : kits::Joystick::Shown(e)) stick->SetAxes(h, v);
}

/// The live cow under player control, or nullptr.
game::CowController* ShownCow(engine::Engine& e) {
    for (engine::Component* c : e.AllComponents())
        if (auto* cow = dynamic_cast<game::CowController*>(c); cow != nullptr && cow->isActiveAndEnabled())
            return cow;
    return nullptr;
}

/// Where the loading trigger's volume is centred, or nothing.
bool LoadingPoint(engine::Engine& e, glm::vec3& out) {
    for (engine::Component* c : e.AllComponents())
        if (auto* loader = dynamic_cast<game::pickCows*>(c);
            loader != nullptr && loader->isActiveAndEnabled()) {
            const engine::GameObject& g = loader->gameObject();
            const auto* volume = g.GetComponent<engine::BoxCollider>();
            // The collider's centre is relative to its object, so it is turned with the object
            // before the position is added; without a collider the object's own position serves.
            out = g.position() + g.rotation() * (volume != nullptr ? volume->center : glm::vec3(0.0f));
            return true;
        }
    return false;
}

}  // namespace

CowWalker::State CowWalker::Update() {
    game::CowController* cow = ShownCow(m_engine);
    glm::vec3 target;
    if (cow == nullptr || !LoadingPoint(m_engine, target)) {
        if (m_wasWalking) SetSticks(m_engine, 0, 0);
        m_wasWalking = false;
        return State::NoCow;
    }
    // A cow that has walked in has its looks hidden and waits for its routine to take it away.
    const engine::GameObject* model = cow->gameObject().GetChild(0);
    // A missing model or body counts as a cow still walking.
    const engine::GameObject* body = model != nullptr ? model->GetChild(0) : nullptr;
    if (body != nullptr && !body->activeSelf()) {
        // Later frames with the same hidden cow find the flag cleared, so the cow is not counted
        // twice.
        if (m_wasWalking) {
            SetSticks(m_engine, 0, 0);
            ++m_loaded;
        }
        m_wasWalking = false;
        return State::Loaded;
    }
    glm::vec3 cf(0, 0, 1), cr(1, 0, 0);
    if (engine::Camera* camera = engine::Camera::Main(m_engine)) {
        const glm::vec3 f = camera->gameObject().forward();
        // A camera looking straight down has no horizontal direction to normalise, so the world's
        // Z axis stays as forward.
        if (glm::length(glm::vec2(f.x, f.z)) > 1e-5f) cf = glm::normalize(glm::vec3(f.x, 0, f.z));
        cr = camera->gameObject().right();
    }
    glm::vec3 to = target - cow->gameObject().position();
    to.y = 0;
    // Too close to normalise; the stick keeps the axes it had.
    if (glm::length(to) < 1e-3f) return State::Walking;
    to = glm::normalize(to);
    float h = glm::dot(to, cr), v = glm::dot(to, cf);
    // Scales the larger axis to full deflection and keeps the direction: (0.6, 0.8) becomes (0.75,
    // 1).
    const float biggest = std::max(std::fabs(h), std::fabs(v));
    if (biggest > 1e-6f) {
        h /= biggest;
        v /= biggest;
    }
    SetSticks(m_engine, h, v);
    m_wasWalking = true;
    return State::Walking;
}

}  // namespace app
