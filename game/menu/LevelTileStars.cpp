/*
 * Repaints a level tile's stars each frame from the saved best result and the lock overlay, so a
 * change in either shows without a call from elsewhere.
 */
#include "game/menu/LevelTileStars.h"

#include "engine/store/PersistentStore.h"
#include "game/core/SaveKeys.h"

namespace game {

void LevelTileStars::Update() {
    // The key is rebuilt only when the level changes, which spares building a string each frame.
    if (m_keyLevel != level) {
        m_key = keys::LevelStars(level);
        m_keyLevel = level;
    }
    const engine::GameObject* overlay = lock.Get();
    const bool locked = overlay != nullptr && overlay->activeSelf();
    const int best = store().GetInt(m_key);
    for (size_t i = 0; i < stars.size(); ++i) {
        engine::Image* star = stars[i].Get();
        if (star == nullptr) continue;
        star->SetEnabled(!locked);
        // With a best of 2, indices 0 and 1 are filled and index 2 is outlined.
        const char* sprite = static_cast<int>(i) < best ? "icon:star" : "icon:star_border";
        if (star->sprite != sprite) star->sprite = sprite;
    }
}

void LevelTileStars::Bind(engine::BindingRegistry& r) {
    r.Type<LevelTileStars>()
        .Field("level", &LevelTileStars::level)
        .Field("lock", &LevelTileStars::lock)
        .Field("stars", &LevelTileStars::stars);
}

}  // namespace game
