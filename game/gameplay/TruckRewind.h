#pragma once

#include <array>
#include <cstddef>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/Text.h"
#include "kits/vehicle/VehicleController.h"

namespace game {

/// Rewind for a career level: keeps the last `keepSeconds` of the player's truck (its body, wheels,
/// engine and fuel, the cargo on its bed and the level's clock) at every `sampleSeconds` of game time
/// while the player drives, and puts the truck back `stepSeconds` per tap of a rewind button, up to
/// `keepSeconds` in all. A tap (from the pause panel or the fail panel) freezes the world, shows the
/// truck and `rewindPanel` in place of the driving HUD, and runs the picture backwards through the kept poses for
/// `playbackSeconds` of real time; further taps there go back further; `Drive` gives the truck back
/// to the player where it now stands. A rewind is used once per checkpoint leg: the history starts
/// afresh when a checkpoint is completed, and a rewind driven on leaves none until the next leg. The
/// level's clock is never wound back: the game time a rewind undoes still counts. Nothing is saved.
/// Main thread; its recording runs at the physics step, the playback at the frame.
class TruckRewind : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "TruckRewind";
    std::string_view TypeName() const override { return kTypeName; }
    /// Registers the fields and operations that scene data and scenarios reach by name.
    static void Bind(engine::BindingRegistry& registry);

    float keepSeconds = 15.0f;
    float stepSeconds = 5.0f;
    float sampleSeconds = 0.1f;
    float playbackSeconds = 0.5f;
    /// Shown while a rewind is in progress: the tap-again button and `Drive`.
    engine::Handle<engine::GameObject> rewindPanel;
    /// Shows how far back the truck now stands ("-5 s").
    engine::Handle<engine::Text> rewindText;
    /// The rewind buttons of the pause and fail panels (and the panel's own): interactable while a
    /// rewind is possible.
    std::vector<engine::Handle<engine::GameObject>> rewindButtons;

    /// One kept instant of the truck.
    struct Sample {
        kits::VehicleController::State vehicle;
        /// Which of the six cargo visuals showed (wood, rocks, barrels, haystacks, pipes, cows).
        std::array<bool, 6> cargo{};
        /// The level's clock when it was taken.
        double clock = 0;
    };

    /// Goes back `stepSeconds` more (from the pause or the fail panel, or again from the rewind
    /// panel); nothing when no rewind is possible.
    void Rewind();
    /// Ends a rewind: the truck stands where the rewind took it, the kept history from there on is
    /// dropped, and the level runs on as from the panel the rewind began on (a failure is taken back).
    void Drive();

    /// True while a tap on a rewind button would take the truck back.
    bool CanRewind() const;
    /// True from the first tap until Drive.
    bool rewinding() const { return m_session; }
    /// True once a rewind has been driven on in this leg.
    bool usedThisLeg() const { return m_used; }
    /// Seconds of history kept now.
    double keptSeconds() const;
    /// Seconds back the truck stands in the rewind in progress.
    double rewoundSeconds() const;
    /// The level's clock: seconds of game time the level has run (physics steps), rewound time
    /// included; a rewind never turns it back.
    double levelClock() const { return m_clock; }
    /// The level's clock at the instant the rewind in progress stands at (the clock itself runs on).
    double rewoundToClock() const;

    void Start() override;
    void FixedUpdate() override;
    void Update() override;

private:
    bool Recording() const;
    Sample Take() const;
    void Apply(const Sample& sample, bool whole);
    const Sample& At(size_t back) const;
    void RefreshButtons();

    std::vector<Sample> m_ring;
    size_t m_head = 0;   // where the next sample goes
    size_t m_count = 0;  // samples kept
    double m_sinceSample = 0;
    double m_clock = 0;
    int m_leg = -1;
    bool m_used = false;
    bool m_session = false;
    bool m_fromFail = false;
    bool m_hudShown = false;
    size_t m_target = 0;  // samples back from the newest where the rewind stands
    size_t m_shown = 0;   // samples back the picture shows now
    double m_playback = 0;
    double m_playbackFrom = 0;
};

}  // namespace game
