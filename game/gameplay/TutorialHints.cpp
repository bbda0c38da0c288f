#include "game/gameplay/TutorialHints.h"

#include <cmath>

#include "engine/bindings/Bindings.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/store/PersistentStore.h"
#include "engine/time/Time.h"
#include "engine/ui/RectLayout.h"
#include "game/core/SaveKeys.h"
#include "game/gameplay/CheckpointMngr.h"
#include "game/gameplay/GameMngr.h"
#include "kits/vehicle/VehicleController.h"
#include "kits/vehicle/VehicleSettings.h"

namespace game {

using kits::MobileController;

void TutorialHints::Bind(engine::BindingRegistry& r) {
    using T = TutorialHints;
    r.Type<TutorialHints>()
        .Field("card", &T::card)
        .Field("panel", &T::panel)
        .Field("text", &T::text)
        .Field("level", &T::level)
        .Field("holdSeconds", &T::holdSeconds)
        .Field("readMetres", &T::readMetres)
        .Getter<T>("step", [](T& t) { return static_cast<int64_t>(t.step()); })
        .Op("Replay", &T::Replay);
}

std::string TutorialHints::Words(Step step, MobileController mode, bool leftHanded) {
    const std::string corner = leftHanded ? "(bottom right)" : "(bottom left)";
    const std::string pedals = leftHanded ? " (bottom left)" : "";
    switch (step) {
        case Step::Gas:
            return "Hold the GAS pedal" + pedals + " to drive";
        case Step::Steer:
            return mode == MobileController::SteeringWheel ? "Turn the wheel " + corner + " to steer round the bend"
                   : mode == MobileController::Gyro        ? std::string("Tilt the phone to steer round the bend")
                                                           : "Hold the arrow buttons " + corner + " to steer";
        case Step::Route:
            return "Follow the route line and the arrow to the zone";
        case Step::Map:
            return "The map at the bottom shows the roads and the zone";
        case Step::Brake:
            return "BRAKE" + pedals + " before the zone and roll in slowly";
        case Step::Done:
            break;
    }
    return {};
}

void TutorialHints::PlaceFor(Step step, MobileController mode, bool leftHanded, engine::RectLayout& layout) {
    (void)step;
    (void)mode;  // every mode keeps its steering bottom left and its pedals bottom right
    // Landscape: the card stands at the top right, on the pedals' side, just under the top bar and
    // the control strip beside it (one row on every landscape phone), clear of the truck and the road
    // ahead in the middle. Upright the controls fill the bottom and the truck the middle, so the card goes to the
    // sky at the top right, beside the pause button.
    (void)leftHanded;
    layout.anchorMin = layout.anchorMax = {1.0f, 1.0f};
    layout.pivot = {1.0f, 1.0f};
    layout.sizeDelta = {300.0f, 56.0f};
    layout.anchoredPosition = {-28.0f, -110.0f};
    layout.portraitSet = true;
    layout.portrait = {{1, 1}, {1, 1}, {1, 1}, {200, 78}, {-16, -8}};
}

void TutorialHints::Replay() {
    store().SetInt(keys::kTutorialDone, 0);
}

void TutorialHints::Start() {
    m_step = Step::Done;
    if (card.Get() == nullptr) return;
    const bool career = store().GetInt(keys::kCurrentMode) == 0;
    if (career && store().GetInt(keys::kSelectedLevel) == level && store().GetInt(keys::kTutorialDone) == 0)
        m_step = Step::Gas;
    Show(false);
}

void TutorialHints::Show(bool shown) {
    if (engine::GameObject* c = card.Get(); c != nullptr && c->activeSelf() != shown) c->SetActive(shown);
}

void TutorialHints::Advance() {
    m_step = static_cast<Step>(static_cast<int>(m_step) + 1);
    m_held = 0;
    m_driven = 0;
    if (m_step == Step::Done) {
        store().SetInt(keys::kTutorialDone, 1);
        log().Log("the first drive's hints are done");
    }
}

void TutorialHints::Update() {
    if (m_step == Step::Done || card.Get() == nullptr) return Show(false);
    GameMngr* gm = GameMngr::instance.Get();
    if (gm != nullptr && gm->completePanel && gm->completePanel->activeInHierarchy()) {
        // A finished level has taught what it could.
        m_step = Step::Done;
        store().SetInt(keys::kTutorialDone, 1);
        return Show(false);
    }
    engine::GameObject* clone = gm != nullptr ? gm->playerClone.Get() : nullptr;
    kits::VehicleController* truck = clone != nullptr ? clone->GetComponent<kits::VehicleController>() : nullptr;
    const CheckpointMngr* messages = CheckpointMngr::instance.Get();
    const bool messageUp = messages != nullptr && messages->checkpointContainer &&
                           messages->checkpointContainer->activeInHierarchy();
    // Only while the truck is the player's to drive, with the driving controls on screen.
    const bool driving = gm != nullptr && gm->CanvesDrive && gm->CanvesDrive->activeInHierarchy();
    // The level's first message comes first: the hints start once it has been read.
    if (messageUp) m_messageSeen = true;
    // At a fuel station the refill button comes first too: the hints wait, and give it their room.
    const bool refilling = gm != nullptr && gm->refillButton && gm->refillButton->activeInHierarchy();
    if (truck == nullptr || !truck->canControl || messageUp || !m_messageSeen || !driving || refilling) return Show(false);

    Present();

    const double dt = time().deltaTime();
    const kits::VehicleInput& in = truck->input;
    switch (m_step) {
        case Step::Gas:
            if (in.throttle > 0.5f) m_held += dt;
            if (m_held >= holdSeconds) Advance();
            break;
        case Step::Steer:
            if (std::fabs(in.steer) > 0.3f) m_held += dt;
            if (m_held >= holdSeconds * 0.5) Advance();
            break;
        case Step::Route:
        case Step::Map:
            m_driven += std::fabs(truck->speed) / 3.6 * dt;  // km/h to m/s
            if (m_driven >= readMetres) Advance();
            break;
        case Step::Brake:
            if (in.brake > 0.5f) m_held += dt;
            if (m_held >= holdSeconds * 0.3) Advance();
            break;
        case Step::Done:
            break;
    }
    if (m_step == Step::Done) return Show(false);
    Present();
}

void TutorialHints::Present() {
    // The control mode and the hand can change in the pause panel: the card follows them.
    kits::VehicleSettings* kept = m_settings.Get();
    if (kept == nullptr) m_settings = kept = &kits::VehicleSettings::Of(engine());
    const kits::VehicleSettings& settings = *kept;
    const MobileController mode = settings.mobileController;
    if (m_placedStep != m_step || m_placedFor != mode || m_placedLeft != settings.leftHanded) {
        if (auto* layout = panel ? panel->GetComponent<engine::RectLayout>() : nullptr) PlaceFor(m_step, mode, settings.leftHanded, *layout);
        if (engine::Text* t = text.Get()) t->text = Words(m_step, mode, settings.leftHanded);
        m_placedStep = m_step;
        m_placedFor = mode;
        m_placedLeft = settings.leftHanded;
    }
    Show(true);
}

}  // namespace game
