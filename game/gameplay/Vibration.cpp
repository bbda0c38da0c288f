/*
 * Decides when the device should buzz and passes the request to the platform. Each physics step
 * compares the level's checkpoint number and the truck's motion with what the step before left in
 * the members. A passed checkpoint or a sudden loss of speed ends in Pulse, where the saved
 * setting is enforced. That setting is read from the store on each use rather than cached, so
 * separate instances agree without knowing of each other.
 */
#include "game/gameplay/Vibration.h"

#include <glm/geometric.hpp>

#include "engine/bindings/Bindings.h"
#include "engine/core/Engine.h"
#include "engine/physics/Rigidbody.h"
#include "engine/store/PersistentStore.h"
#include "game/core/SaveKeys.h"
#include "game/gameplay/GameMngr.h"
#include "game/gameplay/LevelMngr.h"
#include "game/gameplay/SoundMngr.h"

namespace game {

namespace {
constexpr float kWalkingPace = 2.0f;  // m/s
}  // namespace

bool Vibration::vibrationOn() const {
    return engine().store().GetInt(keys::kVibration) != 1;
}

void Vibration::ToggleVibration() {
    if (auto* sound = SoundMngr::Live()) sound->ButtonClick();
    // Stores the opposite of the current state: while on it writes 1, which reads back as off.
    store().SetInt(keys::kVibration, vibrationOn() ? 1 : 0);
    Update();
    if (vibrationOn()) Pulse(checkpointMilliseconds);  // what it feels like
}

void Vibration::OnEnable() {
    Update();
}

void Vibration::Update() {
    const bool on = vibrationOn();
    if (engine::GameObject* tick = vibrationSelection.Get(); tick != nullptr && tick->activeSelf() != on)
        tick->SetActive(on);
}

void Vibration::FixedUpdate() {
    const GameMngr* gm = GameMngr::instance.Get();
    if (gm == nullptr) return;
    if (const engine::GameObject* level = gm->levelClone.Get())
        if (const auto* mngr = level->GetComponent<LevelMngr>()) {
            // m_leg starts at -1, so the first number seen is only recorded. A lower number is
            // also recorded without a pulse.
            if (m_leg >= 0 && mngr->checkpointNumber > m_leg) Pulse(checkpointMilliseconds);
            m_leg = mngr->checkpointNumber;
        }
    const engine::GameObject* truck = gm->playerClone.Get();
    const auto* body = truck != nullptr && truck->activeInHierarchy() ? truck->GetComponent<engine::Rigidbody>() : nullptr;
    if (body == nullptr) {
        // Dropping the history makes the first step with a truck again record its motion only,
        // instead of comparing it with stale values.
        m_tracking = false;
        return;
    }
    const double dt = time().fixedDeltaTime();
    m_sinceCrash += dt;
    const glm::vec3 position = truck->position();
    if (m_tracking && dt > 0) {
        // A truck put somewhere by hand (a cargo zone, a rewind) did not crash: it moved further
        // than its speed could take it.
        const float reach = (glm::length(m_lastVelocity) + 10.0f) * static_cast<float>(dt) * 2.0f;
        // At 20 m/s with a 0.02 s step the reach is (20 + 10) * 0.02 * 2 = 1.2 m, so a longer jump
        // counts as placed.
        const bool placed = glm::length(position - m_lastPosition) > reach;
        // This is the size of the whole velocity change, so turning and speeding up count too; the
        // test below that speed has fallen rules out the latter. Dropping from 10 to 9.6 m/s in
        // 0.02 s gives 20, above the default 15.
        const float deceleration = glm::length(body->velocity - m_lastVelocity) / static_cast<float>(dt);
        if (!placed && glm::length(m_lastVelocity) > kWalkingPace && deceleration > crashDeceleration &&
            glm::length(body->velocity) < glm::length(m_lastVelocity) && m_sinceCrash >= 1.0) {
            m_sinceCrash = 0;
            Pulse(crashMilliseconds);
        }
    }
    // Saved after the comparison, since saving earlier would compare the step with itself.
    m_tracking = true;
    m_lastVelocity = body->velocity;
    m_lastPosition = position;
}

void Vibration::Pulse(int milliseconds) {
    if (!vibrationOn()) return;
    ++m_pulses;
    if (engine().platform().vibrate) engine().platform().vibrate(milliseconds);
}

void Vibration::Bind(engine::BindingRegistry& r) {
    using V = Vibration;
    r.Type<V>()
        .Field("checkpointMilliseconds", &V::checkpointMilliseconds)
        .Field("crashMilliseconds", &V::crashMilliseconds)
        .Field("crashDeceleration", &V::crashDeceleration)
        .Field("vibrationSelection", &V::vibrationSelection)
        .Getter<V>("vibrationOn", [](V& v) { return v.vibrationOn(); })
        .Getter<V>("pulses", [](V& v) { return static_cast<int64_t>(v.pulses()); })
        .Op("ToggleVibration", &V::ToggleVibration);
}

}  // namespace game
