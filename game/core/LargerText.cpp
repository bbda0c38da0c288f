/*
 * Flips the saved larger-text switch and makes the tick on its button follow the stored value.
 */
#include "game/core/LargerText.h"

#include "engine/bindings/Bindings.h"
#include "engine/core/Engine.h"
#include "engine/store/PersistentStore.h"
#include "game/core/SaveKeys.h"
#include "game/gameplay/SoundMngr.h"

namespace game {

// Static, so code without a LargerText component can ask; only a stored 1 means on.
bool LargerText::On(engine::Engine& engine) {
    return engine.store().GetInt(keys::kLargerText) == 1;
}

bool LargerText::largerTextOn() {
    return On(engine());
}

void LargerText::ToggleLargerText() {
    if (auto* sound = SoundMngr::Live()) sound->ButtonClick();
    store().SetInt(keys::kLargerText, largerTextOn() ? 0 : 1);
    // Reads the value just written, so the tick changes within the same call.
    Update();
}

void LargerText::OnEnable() {
    Update();
}

void LargerText::Update() {
    const bool on = largerTextOn();
    // The tick is touched only when its state differs from the setting, which keeps the per-frame
    // call cheap.
    if (engine::GameObject* tick = largerTextSelection.Get(); tick != nullptr && tick->activeSelf() != on)
        tick->SetActive(on);
}

void LargerText::Bind(engine::BindingRegistry& r) {
    using L = LargerText;
    r.Type<L>()
        .Field("largerTextSelection", &L::largerTextSelection)
        .Getter<L>("largerTextOn", [](L& l) { return l.largerTextOn(); })
        .Op("ToggleLargerText", &L::ToggleLargerText);
}

}  // namespace game
