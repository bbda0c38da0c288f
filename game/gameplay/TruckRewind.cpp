/*
 * Records the truck's state into a ring buffer at the physics step and plays it backwards on
 * request. FixedUpdate fills the ring while Recording() holds; the first Rewind opens a session,
 * which stops the recording, so the sample offsets stay fixed while Update moves the picture from
 * m_shown to m_target. Drive closes the session, drops the history and hands control back. Offsets
 * count back from the newest sample, which is 0.
 */
#include "game/gameplay/TruckRewind.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/bindings/Bindings.h"
#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "game/core/PlayerMngr.h"
#include "game/gameplay/GameMngr.h"
#include "game/gameplay/LevelFailWatch.h"
#include "game/gameplay/LevelMngr.h"
#include "game/gameplay/SoundMngr.h"

namespace game {

namespace {

bool Shown(const engine::Handle<engine::GameObject>& g) {
    return g && g->activeInHierarchy();
}

void SetShown(const engine::Handle<engine::GameObject>& g, bool shown) {
    if (engine::GameObject* o = g.Get()) o->SetActive(shown);
}

// Take and Apply both index the saved flags by this order, so it must stay the same for both.
std::array<engine::Handle<engine::GameObject>, 6> CargoOf(const PlayerMngr& r) {
    return {r.wood, r.rocks, r.barrels, r.haystacks, r.pipes, r.cows};
}

LevelMngr* LevelOf(const GameMngr& gm) {
    engine::GameObject* level = gm.levelClone.Get();
    return level != nullptr ? level->GetComponent<LevelMngr>() : nullptr;
}

kits::VehicleController* TruckOf(const GameMngr& gm) {
    engine::GameObject* truck = gm.playerClone.Get();
    return truck != nullptr ? truck->GetComponent<kits::VehicleController>() : nullptr;
}

// Rounds to the nearest whole number of intervals: 5 s at 0.1 s gives 50. The negated tests also
// turn NaN into 0, as they do zero and negative settings.
size_t SamplesFor(float seconds, float sample) {
    if (!(sample > 0.0f) || !(seconds > 0.0f)) return 0;
    return static_cast<size_t>(std::lround(seconds / sample));
}

}  // namespace

void TruckRewind::Start() {
    SetShown(rewindPanel, false);
    RefreshButtons();
}

// Samples bound intervals, so 151 samples at 0.1 s span 15 s, and a single sample spans nothing.
double TruckRewind::keptSeconds() const {
    return m_count < 2 ? 0.0 : static_cast<double>(m_count - 1) * sampleSeconds;
}

double TruckRewind::rewoundSeconds() const {
    return m_session ? static_cast<double>(m_target) * sampleSeconds : 0.0;
}

double TruckRewind::rewoundToClock() const {
    return m_session ? At(m_target).clock : m_clock;
}

// The newest sample lies just before m_head. Adding the capacity first keeps the unsigned sum from
// wrapping: with 151 slots, m_head 0 and back 0, the result is slot 150. The ring must not be
// empty and back must be below m_count.
const TruckRewind::Sample& TruckRewind::At(size_t back) const {
    const size_t cap = m_ring.size();
    return m_ring[(m_head + cap - 1 - back) % cap];
}

bool TruckRewind::Recording() const {
    const GameMngr* gm = GameMngr::instance.Get();
    if (gm == nullptr || !gm->canFail || m_session || !Shown(gm->playerClone)) return false;
    const LevelMngr* level = LevelOf(*gm);
    if (level != nullptr && level->completing()) return false;
    const kits::VehicleController* truck = TruckOf(*gm);
    return truck != nullptr && truck->canControl;
}

// Uses the manager, the truck and its object without null tests, so call it only right after
// Recording() has returned true.
TruckRewind::Sample TruckRewind::Take() const {
    Sample s;
    const GameMngr& gm = *GameMngr::instance;
    s.vehicle = TruckOf(gm)->CaptureState();
    if (const auto* record = gm.playerClone->GetComponent<PlayerMngr>()) {
        const auto cargo = CargoOf(*record);
        for (size_t i = 0; i < cargo.size(); ++i) s.cargo[i] = cargo[i] && cargo[i]->activeSelf();
    }
    s.clock = m_clock;
    return s;
}

void TruckRewind::FixedUpdate() {
    const GameMngr* gm = GameMngr::instance.Get();
    if (gm == nullptr) return;
    // Advances before the early returns below, so the clock also counts steps on which nothing is
    // recorded.
    m_clock += time().fixedDeltaTime();
    // A new leg starts a new history and gives the rewind back.
    if (const LevelMngr* level = LevelOf(*gm); level != nullptr && level->checkpointNumber != m_leg) {
        m_leg = level->checkpointNumber;
        m_count = 0;
        m_used = false;
        m_sinceSample = 0;
    }
    // A break in recording keeps the samples already taken and only restarts the interval.
    if (m_used || !Recording()) {
        m_sinceSample = 0;
        return;
    }
    // One more slot than intervals: 15 s at 0.1 s needs 150 + 1. The first recorded step allocates
    // the ring, and a later change of either setting rebuilds it and drops the history.
    const size_t capacity = SamplesFor(keepSeconds, sampleSeconds) + 1;
    if (m_ring.size() != capacity) {
        m_ring.assign(capacity, Sample{});
        m_head = 0;
        m_count = 0;
    }
    m_sinceSample += time().fixedDeltaTime();
    // The first sample at once; then one each sampleSeconds (a hair under counts: steps add up in
    // binary fractions).
    if (m_count > 0 && m_sinceSample < sampleSeconds - 1e-6) return;
    m_sinceSample = 0;
    m_ring[m_head] = Take();
    // Once the ring is full, m_head points at the oldest sample, which the next one overwrites.
    m_head = (m_head + 1) % capacity;
    m_count = std::min(m_count + 1, capacity);
}

bool TruckRewind::CanRewind() const {
    const GameMngr* gm = GameMngr::instance.Get();
    if (gm == nullptr || m_used || m_count < 2 || TruckOf(*gm) == nullptr) return false;
    // The second bound matters when keepSeconds was lowered after the ring was filled.
    const size_t limit = std::min(m_count - 1, SamplesFor(keepSeconds, sampleSeconds));
    // Rewind has hidden both panels by now, so within a session only the remaining depth decides.
    if (m_session) return m_target < limit;
    if (Shown(gm->failPanel)) return true;
    if (!Shown(gm->pausePanel)) return false;
    // Not while a cargo zone has the truck: its own routine is placing it.
    return TruckOf(*gm)->canControl;
}

void TruckRewind::Rewind() {
    if (!CanRewind()) return;
    GameMngr& gm = *GameMngr::instance;
    if (auto* sound = SoundMngr::Live()) sound->ButtonClick();
    if (!m_session) {
        m_session = true;
        // Must be read before the panels are hidden below; Drive uses it to choose how the level
        // goes on.
        m_fromFail = Shown(gm.failPanel);
        m_target = 0;
        m_shown = 0;
        SetShown(gm.pausePanel, false);
        SetShown(gm.failPanel, false);
        SetShown(gm.PauseButtonContainer, false);
        // Nothing drives while the world stands still: the driving HUD makes way for the truck.
        m_hudShown = gm.CanvesDrive && gm.CanvesDrive->activeSelf();
        SetShown(gm.CanvesDrive, false);
        SetShown(gm.playerClone, true);
        SetShown(rewindPanel, true);
        time().SetTimeScale(0);
    }
    const size_t limit = std::min(m_count - 1, SamplesFor(keepSeconds, sampleSeconds));
    // Starts from the pose on screen, not the old target, so a tap during playback continues
    // without a jump.
    m_playbackFrom = static_cast<double>(m_shown);
    // Moves at least one sample, and at most to the oldest allowed. With 120 samples and the
    // default settings, three taps give 50, 100 and 119.
    m_target = std::min(m_target + std::max<size_t>(SamplesFor(stepSeconds, sampleSeconds), 1), limit);
    m_playback = 0;
    // Without a positive playback time the target is applied at once. Update then finds m_shown
    // equal to m_target and never divides by playbackSeconds.
    if (!(playbackSeconds > 0.0f)) {
        m_shown = m_target;
        Apply(At(m_target), true);
    }
    if (auto* t = rewindText.Get())
        t->text = "-" + std::to_string(std::lround(rewoundSeconds())) + " s";
    RefreshButtons();
}

void TruckRewind::Update() {
    if (m_session && m_shown != m_target) {
        // The picture runs backwards through the kept poses at real time: the world stands still.
        m_playback += time().unscaledDeltaTime();
        // Halfway through a playback from 0 to 50, the share is 0.5 and sample 25 is shown.
        const double share = std::clamp(m_playback / playbackSeconds, 0.0, 1.0);
        const double at = m_playbackFrom + (static_cast<double>(m_target) - m_playbackFrom) * share;
        m_shown = share >= 1.0 ? m_target : static_cast<size_t>(std::lround(at));
        Apply(At(m_shown), m_shown == m_target);
    }
    RefreshButtons();
}

// Poses along the way move only the body; the sample the rewind stops at also restores the rest of
// the vehicle state and the cargo visuals.
void TruckRewind::Apply(const Sample& sample, bool whole) {
    GameMngr* gm = GameMngr::instance.Get();
    if (gm == nullptr) return;
    kits::VehicleController* truck = TruckOf(*gm);
    if (truck == nullptr) return;
    if (!whole) {
        truck->gameObject().SetPose(sample.vehicle.pose);
        return;
    }
    truck->RestoreState(sample.vehicle);
    if (const auto* record = gm->playerClone->GetComponent<PlayerMngr>()) {
        const auto cargo = CargoOf(*record);
        for (size_t i = 0; i < cargo.size(); ++i) SetShown(cargo[i], sample.cargo[i]);
    }
}

void TruckRewind::Drive() {
    if (!m_session) return;
    GameMngr* gm = GameMngr::instance.Get();
    // Wherever the playback stood, the truck drives on from the whole state it rewound to.
    if (m_shown != m_target) {
        m_shown = m_target;
        Apply(At(m_target), true);
    }
    m_session = false;
    m_used = true;
    // Closed before the manager is tested, so the session ends even without one. m_used then
    // blocks recording until the checkpoint number changes.
    m_count = 0;
    SetShown(rewindPanel, false);
    if (gm == nullptr) return;
    SetShown(gm->PauseButtonContainer, true);
    // The driving HUD returns only if it was on at the first tap.
    SetShown(gm->CanvesDrive, m_hudShown);
    if (m_fromFail) {
        if (auto* sound = SoundMngr::Live()) sound->ButtonClick();
        // After a failure, the failed state is undone and the watch rearmed before time runs
        // again.
        gm->LevelFailUndone();
        if (auto* watch = dynamic_cast<LevelFailWatch*>(engine().FindComponentByType(LevelFailWatch::kTypeName)))
            watch->Rearm();
        time().SetTimeScale(1);
    } else {
        gm->LevelResume();
    }
    RefreshButtons();
}

void TruckRewind::RefreshButtons() {
    const bool can = CanRewind();
    for (auto& h : rewindButtons)
        if (engine::GameObject* g = h.Get())
            if (auto* b = g->GetComponent<engine::Button>()) b->interactable = can;
}

void TruckRewind::Bind(engine::BindingRegistry& r) {
    using R = TruckRewind;
    r.Type<R>()
        .Field("keepSeconds", &R::keepSeconds)
        .Field("stepSeconds", &R::stepSeconds)
        .Field("sampleSeconds", &R::sampleSeconds)
        .Field("playbackSeconds", &R::playbackSeconds)
        .Field("rewindPanel", &R::rewindPanel)
        .Field("rewindText", &R::rewindText)
        .Field("rewindButtons", &R::rewindButtons)
        .Getter<R>("canRewind", [](R& w) { return w.CanRewind(); })
        .Getter<R>("rewinding", [](R& w) { return w.rewinding(); })
        .Getter<R>("usedThisLeg", [](R& w) { return w.usedThisLeg(); })
        .Getter<R>("keptSeconds", [](R& w) { return w.keptSeconds(); })
        .Getter<R>("rewoundSeconds", [](R& w) { return w.rewoundSeconds(); })
        .Getter<R>("levelClock", [](R& w) { return w.levelClock(); })
        .Op("Rewind", &R::Rewind)
        .Op("Drive", &R::Drive);
}

}  // namespace game
