#pragma once

#include <limits>
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "game/gameplay/GhostFile.h"

namespace game {

/// A ghost of the best run of each career level. While a career level runs, the instance that
/// `watchesLevel` writes the player's truck down every `sampleSeconds` of the level's clock (the
/// physics steps from the level's start, which a rewind never turns back: a rewound run is kept as
/// it was driven, jump back included, and its time counts the undone seconds). When the level
/// completes faster than the kept best (or with none kept), the run replaces the level's ghost file
/// beside the saved state (GhostFile::Save; the store's own files are never touched). On a later
/// run of that level the best run drives beside the truck as a translucent truck made of boxes
/// only: no collider, no body, nothing the physics, the traffic or the zones can meet. A ghost file
/// that is missing, cut short, damaged or of another level or version plays no ghost (one log
/// line) and is replaced by the next completed run. The setting is saved under "GhostRun"
/// (1 = off) and shown by the tick on its button (the instance on the options carries that
/// button); while off no ghost shows, and runs are still kept. Main thread.
class GhostRun : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "GhostRun";
    std::string_view TypeName() const override { return kTypeName; }
    /// Registers the fields and operations that scene data and scenarios reach by name.
    static void Bind(engine::BindingRegistry& registry);

    float sampleSeconds = 0.1f;
    /// How much of the ghost shows (0 none, 1 solid).
    float alpha = 0.5f;
    /// True on the level controller's instance, which records and replays.
    bool watchesLevel = false;
    /// The tick on the setting's button.
    engine::Handle<engine::GameObject> ghostSelection;
    /// The translucent truck, while a ghost of this level plays.
    engine::Handle<engine::GameObject> ghostTruck;

    void ToggleGhost();
    bool ghostOn() const;
    /// The level's clock: seconds of physics steps since the level began.
    double levelClock() const { return m_clock; }
    /// The kept best run this level replays, if any.
    const std::optional<GhostFile>& best() const { return m_best; }
    /// The run being written down.
    const GhostFile& recording() const { return m_run; }
    /// True once this run has replaced the level's ghost file.
    bool savedThisRun() const { return m_saved; }

    void Start() override;
    void OnEnable() override;
    void FixedUpdate() override;
    void Update() override;

private:
    void BuildGhost();
    void Finish(double seconds);

    std::optional<GhostFile> m_best;
    GhostFile m_run;
    double m_clock = 0;
    bool m_started = false;
    bool m_finished = false;
    bool m_saved = false;
};

}  // namespace game
