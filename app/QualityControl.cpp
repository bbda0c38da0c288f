#include "app/QualityControl.h"

#include <fmt/format.h>

#include <optional>

#include "engine/core/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/store/PersistentStore.h"
#include "game/core/SaveKeys.h"

namespace app {

namespace {

/// The fixed tier the setting names, or none for Auto (and for a value that is no setting).
std::optional<engine::QualityTier> FixedTier(int setting) {
    if (setting >= 1 && setting <= engine::kQualityTierCount) return static_cast<engine::QualityTier>(setting - 1);
    return std::nullopt;
}

}  // namespace

QualityControl::QualityControl(engine::Engine& engine) : m_engine(engine) {
    const engine::PersistentStore& store = engine.store();
    const engine::QualityTier saved = engine::QualityTierFromSaved(store.GetInt(game::keys::kQualityTier));
    const std::optional<engine::QualityTier> fixed = FixedTier(store.GetInt(game::keys::kQualitySetting));
    m_automatic = !fixed;
    m_tier = fixed.value_or(saved);
    m_governor.Reset(saved);
}

engine::QualityTier QualityControl::Chosen(const engine::PersistentStore& store) {
    return FixedTier(store.GetInt(game::keys::kQualitySetting))
        .value_or(engine::QualityTierFromSaved(store.GetInt(game::keys::kQualityTier)));
}

bool QualityControl::Frame(double now, bool worldShown) {
    engine::PersistentStore& store = m_engine.store();
    const engine::QualityTier before = m_tier;
    const std::optional<engine::QualityTier> fixed = FixedTier(store.GetInt(game::keys::kQualitySetting));
    if (fixed) {
        m_automatic = false;
        m_tier = *fixed;
        m_wasShown = false;
        return m_tier != before;
    }
    if (!m_automatic) {
        // Back to Auto: measuring starts over from the tier the player last saw.
        m_automatic = true;
        m_governor.Reset(m_tier);
        m_wasShown = false;
    }
    // A new scene, or a world shown again after a menu: its first frames say nothing of the load.
    const engine::Scene* scene = m_engine.activeScene();
    const std::string_view name = scene != nullptr ? std::string_view(scene->name()) : std::string_view();
    if (!worldShown || !m_wasShown || name != m_scene) {
        m_governor.Pause();
        if (name != m_scene) m_scene.assign(name);
    }
    m_wasShown = worldShown;
    if (worldShown && m_governor.Frame(now)) {
        m_tier = m_governor.tier();
        store.SetInt(game::keys::kQualityTier, static_cast<int>(m_tier));
        m_engine.log().Log(fmt::format("quality: {} (frames took {:.1f} ms)", engine::QualityTierName(m_tier),
                                       m_governor.decidedMs()));
    }
    return m_tier != before;
}

}  // namespace app
