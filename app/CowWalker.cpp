/*
 * Turns the positions of the cow and the loading trigger into a joystick push, once per frame.
 * Update refreshes the cached handles, picks the first active cow and trigger, then either
 * releases the sticks or aims them along the camera's axes. m_wasWalking links one frame to the
 * next: it makes the release happen once and each cow count once.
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

/// Where the loading trigger's volume is centred.
glm::vec3 LoadingPoint(const game::pickCows& loader) {
    const engine::GameObject& g = loader.gameObject();
    const auto* volume = g.GetComponent<engine::BoxCollider>();
    // The collider's centre is local to the object, so it is turned by the object's rotation
    // before being added; without a collider the object's own position serves.
    return g.position() + g.rotation() * (volume != nullptr ? volume->center : glm::vec3(0.0f));
}

}  // namespace

void CowWalker::Gather() {
    // The count of components made stands in for a full search; m_gatheredAt starts at UINT64_MAX
    // so that the first call gathers.
    if (m_gatheredAt == m_engine.componentsMade()) return;
    m_gatheredAt = m_engine.componentsMade();
    m_cows.clear();
    m_loaders.clear();
    m_sticks.clear();
    m_engine.ForEachComponent([this](engine::Component& c) {
        if (auto* cow = dynamic_cast<game::CowController*>(&c))
            m_cows.emplace_back(cow);
        else if (auto* loader = dynamic_cast<game::pickCows*>(&c))
            m_loaders.emplace_back(loader);
        else if (auto* stick = dynamic_cast<kits::Joystick*>(&c))
            m_sticks.emplace_back(stick);
    });
}

/// The live cow under player control, or nullptr.
game::CowController* CowWalker::ShownCow() const {
    for (const auto& h : m_cows)
        if (game::CowController* cow = h.Get(); cow != nullptr && cow->isActiveAndEnabled()) return cow;
    return nullptr;
}

void CowWalker::SetSticks(float h, float v) {
    // Kept even when the sticks are left to a finger, since push() reports it.
    m_push = {h, v};
    if (!m_setsSticks) return;
    for (const auto& handle : m_sticks)
        if (kits::Joystick* stick = handle.Get(); stick != nullptr && stick->screenControl && stick->isActiveAndEnabled())
            stick->SetAxes(h, v);
}

CowWalker::State CowWalker::Update() {
    Gather();
    game::CowController* cow = ShownCow();
    const game::pickCows* loader = nullptr;
    if (cow != nullptr)
        for (const auto& h : m_loaders)
            if (game::pickCows* l = h.Get(); l != nullptr && l->isActiveAndEnabled()) {
                loader = l;
                break;
            }
    if (cow == nullptr || loader == nullptr) {
        // Only on the frame after walking, so idle sticks are not reset every frame.
        if (m_wasWalking) SetSticks(0, 0);
        m_wasWalking = false;
        return State::NoCow;
    }
    // A cow that has walked in has its looks hidden and waits for its routine to take it away.
    const engine::GameObject* model = cow->gameObject().GetChild(0);
    const engine::GameObject* body = model != nullptr ? model->GetChild(0) : nullptr;
    if (body != nullptr && !body->activeSelf()) {
        if (m_wasWalking) {
            SetSticks(0, 0);
            // Counted only on the change from walking to hidden; later frames with the same hidden
            // cow add nothing.
            ++m_loaded;
        }
        m_wasWalking = false;
        return State::Loaded;
    }
    glm::vec3 cf(0, 0, 1), cr(1, 0, 0);
    if (engine::Camera* camera = engine::Camera::Main(m_engine)) {
        const glm::vec3 f = camera->gameObject().forward();
        // A camera looking straight down has no level forward, so the world's +Z stays in use.
        if (glm::length(glm::vec2(f.x, f.z)) > 1e-5f) cf = glm::normalize(glm::vec3(f.x, 0, f.z));
        cr = camera->gameObject().right();
    }
    glm::vec3 to = LoadingPoint(*loader) - cow->gameObject().position();
    // Flattened so that height does not affect the push; it also drops any vertical part of cr
    // from the dot product.
    to.y = 0;
    // On the spot there is no direction to normalize; the last push stays as it was.
    if (glm::length(to) < 1e-3f) return State::Walking;
    to = glm::normalize(to);
    float h = glm::dot(to, cr), v = glm::dot(to, cf);
    // Scales the larger axis to full deflection and keeps the direction: 0.6 and 0.8 become 0.75
    // and 1.
    const float biggest = std::max(std::fabs(h), std::fabs(v));
    if (biggest > 1e-6f) {
        h /= biggest;
        v /= biggest;
    }
    SetSticks(h, v);
    m_wasWalking = true;
    return State::Walking;
}

}  // namespace app
