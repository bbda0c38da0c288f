#pragma once

#include <string>
#include <string_view>

#include "engine/render/QualityGovernor.h"
#include "engine/render/RenderQuality.h"

namespace engine {
class Engine;
class PersistentStore;
}  // namespace engine

namespace app {

/// The quality tier a window draws the world at. The player's choice in the settings is saved as
/// "QualitySetting" (0 Auto, the default; 1 High, 2 Medium, 3 Low; anything else reads as Auto). On
/// Auto a QualityGovernor picks the tier from the measured frame intervals, starting from the tier
/// the last run settled on, saved as "QualityTier" (0 High, 1 Medium, 2 Low) whenever it changes, so
/// a weak phone starts where it left off. Only frames that draw a world are measured, and a new
/// scene starts a new measure. Main thread of `engine`, which must outlive it; one per window.
class QualityControl {
public:
    explicit QualityControl(engine::Engine& engine);

    /// The tier a single picture is drawn at (a screenshot, nothing measured): the player's choice,
    /// else the saved tier.
    static engine::QualityTier Chosen(const engine::PersistentStore& store);

    /// One frame: `now` is the clock's reading at its start in seconds, `worldShown` whether it draws
    /// a world. True when the tier changed (a change on Auto is saved and logged).
    bool Frame(double now, bool worldShown);
    engine::QualityTier tier() const { return m_tier; }
    engine::RenderQuality quality() const { return engine::RenderQuality::Of(m_tier); }
    /// Whether the tier is the governor's (the setting is Auto).
    bool automatic() const { return m_automatic; }
    const engine::QualityGovernor& governor() const { return m_governor; }
    engine::QualityGovernor& governor() { return m_governor; }

private:
    engine::Engine& m_engine;
    engine::QualityGovernor m_governor;
    engine::QualityTier m_tier = engine::QualityTier::High;
    bool m_automatic = true;
    bool m_wasShown = false;
    std::string m_scene;
};

}  // namespace app
