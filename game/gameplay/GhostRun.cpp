/*
 * Records the player's truck during a career level and replays the best kept run beside it. Start
 * loads the level's ghost and arms the instance; until then the physics step and the replay half
 * of Update do nothing. FixedUpdate advances one clock that both times the recorded poses and
 * picks the pose replayed. Update polls LevelScore for the result and hands its time to Finish,
 * which saves the run only when it beats the loaded one.
 */
#include "game/gameplay/GhostRun.h"

#include <cmath>
#include <string>

#include "engine/bindings/Bindings.h"
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/BoxRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/store/PersistentStore.h"
#include "game/core/SaveKeys.h"
#include "game/gameplay/GameMngr.h"
#include "game/gameplay/LevelScore.h"
#include "game/gameplay/SoundMngr.h"

namespace game {

namespace {

bool CareerLevel(const engine::PersistentStore& store, const GameMngr& gm) {
    return store.GetInt(keys::kCurrentMode) == 0 && gm.levelInddex >= 0;
}

}  // namespace

bool GhostRun::ghostOn() const {
    // Only a stored 1 turns the ghost off; any other value leaves it on.
    return engine().store().GetInt(keys::kGhostRun) != 1;
}

void GhostRun::ToggleGhost() {
    if (auto* sound = SoundMngr::Live()) sound->ButtonClick();
    store().SetInt(keys::kGhostRun, ghostOn() ? 1 : 0);
    // Applies the new setting to the tick and the ghost at once instead of on the next frame.
    Update();
}

void GhostRun::OnEnable() {
    if (engine::GameObject* tick = ghostSelection.Get()) tick->SetActive(ghostOn());
}

void GhostRun::Start() {
    if (!watchesLevel) return;
    const GameMngr* gm = GameMngr::instance.Get();
    if (gm == nullptr || !CareerLevel(store(), *gm)) return;
    // Set before the load, so a missing or refused ghost file still leaves this run recorded.
    m_started = true;
    m_run.level = gm->levelInddex;
    m_run.sampleSeconds = sampleSeconds;
    GhostReading kept = GhostFile::Load(store().Folder(), gm->levelInddex);
    if (kept.ghost) {
        m_best = std::move(kept.ghost);
        log().Log("ghost: level " + std::to_string(gm->levelInddex) + " best run " + LevelScore::Clock(m_best->seconds));
        BuildGhost();
    } else if (!kept.error.empty()) {
        log().LogWarning("ghost: level " + std::to_string(gm->levelInddex) + " plays no ghost (" + kept.error + ")");
    }
}

void GhostRun::BuildGhost() {
    const GameMngr* gm = GameMngr::instance.Get();
    engine::Scene* scene = gameObject().scene();
    if (gm == nullptr || scene == nullptr) return;
    // The truck's hull when it has one, else a truck's usual size; a cab over its front third.
    glm::vec3 size(2.5f, 2.2f, 8.0f), center(0.0f, 1.4f, 0.0f);
    if (const engine::GameObject* truck = gm->playerClone.Get())
        if (const auto* hull = truck->GetComponent<engine::BoxCollider>()) {
            size = hull->size;
            center = hull->center;
        }
    engine::GameObject& ghost = scene->CreateObject("GhostTruck");
    const glm::vec3 tint(0.95f, 0.97f, 1.0f);  // milky white: apart from the route, the beacons and the trucks
    auto& body = ghost.AddComponent<engine::BoxRenderer>();
    body.size = size;
    body.center = center;
    body.color = tint;
    body.alpha = alpha;
    auto& cab = ghost.AddComponent<engine::BoxRenderer>();
    // With the default hull the cab is 2.3 by 1.54 by 2.4, and its centre sits 1.87 above the
    // hull's: half the hull (1.1) plus half the cab (0.77), so it rests on the roof.
    cab.size = {size.x * 0.92f, size.y * 0.7f, size.z * 0.3f};
    cab.center = center + glm::vec3(0.0f, size.y * 0.85f, size.z * 0.32f);
    cab.color = tint;
    cab.alpha = alpha;
    ghost.SetPose(m_best->At(0));
    ghost.SetActive(false);
    ghostTruck = ghost;
}

void GhostRun::FixedUpdate() {
    if (!m_started || m_finished) return;
    const GameMngr* gm = GameMngr::instance.Get();
    if (gm == nullptr) return;
    const engine::GameObject* truck = gm->playerClone.Get();
    if (truck == nullptr) return;
    // Pose i is the truck at i sampleSeconds of the level's clock (a hair under counts: steps add
    // up in binary fractions).
    const double due = static_cast<double>(m_run.poses.size()) * sampleSeconds;
    // With 0.1 s sampling and 0.02 s steps, pose 0 is taken at clock 0 and pose 1 five steps
    // later. The clock advances after this test, or pose 0 would miss the start. At the cap the
    // poses stop but the clock runs on.
    if (m_clock >= due - 1e-6 && m_run.poses.size() < GhostFile::kMaxPoses) m_run.poses.push_back(truck->pose());
    m_clock += time().fixedDeltaTime();
}

void GhostRun::Update() {
    if (engine::GameObject* tick = ghostSelection.Get(); tick != nullptr && tick->activeSelf() != ghostOn())
        tick->SetActive(ghostOn());
    if (!m_started) return;
    // LevelScore::Stars gives at least 1, so a positive `earned` means the run has been scored.
    if (!m_finished)
        if (const GameMngr* gm = GameMngr::instance.Get())
            if (const auto* score = gm->GetComponent<LevelScore>(); score != nullptr && score->earned > 0)
                Finish(score->seconds);
    engine::GameObject* ghost = ghostTruck.Get();
    if (ghost == nullptr || !m_best) return;
    // It drives while the level does and leaves once it has arrived or the level is over.
    const bool shown = ghostOn() && !m_finished && m_clock <= m_best->Span();
    // Posed before it is activated, so it does not show up at a stale place.
    if (shown) ghost->SetPose(m_best->At(m_clock));
    if (ghost->activeSelf() != shown) ghost->SetActive(shown);
}

void GhostRun::Finish(double seconds) {
    // Set even when the run is then turned down, so Finish runs only once.
    m_finished = true;
    m_run.seconds = seconds;
    // GhostFile::Decode refuses fewer than two poses, so such a run is not written; the negated
    // test also stops a NaN time.
    if (m_run.poses.size() < 2 || !(seconds > 0)) return;
    // A tie keeps the older run.
    if (m_best && !(seconds < m_best->seconds)) return;
    std::string error;
    if (!GhostFile::Save(store().Folder(), m_run, error)) {
        log().LogWarning("ghost: the run could not be kept: " + error);
        return;
    }
    m_saved = true;
    log().Log("ghost: level " + std::to_string(m_run.level) + " keeps the run of " + LevelScore::Clock(seconds));
}

void GhostRun::Bind(engine::BindingRegistry& r) {
    using G = GhostRun;
    r.Type<G>()
        .Field("sampleSeconds", &G::sampleSeconds)
        .Field("alpha", &G::alpha)
        .Field("watchesLevel", &G::watchesLevel)
        .Field("ghostSelection", &G::ghostSelection)
        .Field("ghostTruck", &G::ghostTruck)
        .Op("ToggleGhost", &G::ToggleGhost);
}

}  // namespace game
