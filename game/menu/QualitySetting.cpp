/*
 * Steps a saved number through four named choices and keeps the caption matching it. NextQuality
 * writes to the store, and Update reads the choice back, rebuilding the text only when it differs
 * from m_shown, so a value saved elsewhere also reaches the caption.
 */
#include "game/menu/QualitySetting.h"

#include "engine/bindings/Bindings.h"
#include "engine/core/Engine.h"
#include "engine/store/PersistentStore.h"
#include "engine/ui/Text.h"
#include "game/core/SaveKeys.h"
#include "game/gameplay/SoundMngr.h"

namespace game {

namespace {
constexpr int kChoices = 4;
}  // namespace

int QualitySetting::choice() const {
    const int saved = engine().store().GetInt(keys::kQualitySetting);
    return saved >= 0 && saved < kChoices ? saved : 0;
}

std::string_view QualitySetting::ChoiceName(int choice) {
    static constexpr std::string_view kNames[kChoices] = {"Auto", "High", "Medium", "Low"};
    return choice >= 0 && choice < kChoices ? kNames[choice] : kNames[0];
}

void QualitySetting::NextQuality() {
    if (auto* sound = SoundMngr::Live()) sound->ButtonClick();
    // From 3 the step wraps to 0; a stray 7 is read as 0 and so moves to 1.
    store().SetInt(keys::kQualitySetting, (choice() + 1) % kChoices);
    Update();
}

void QualitySetting::OnEnable() {
    Update();
}

void QualitySetting::Update() {
    const int now = choice();
    if (now == m_shown) return;
    engine::Text* text = caption.Get();
    // m_shown is not updated without a caption, so the next Update tries again.
    if (text == nullptr) return;
    m_shown = now;
    text->text = "Quality: " + std::string(ChoiceName(now));
}

void QualitySetting::Bind(engine::BindingRegistry& r) {
    using Q = QualitySetting;
    r.Type<Q>()
        .Field("caption", &Q::caption)
        .Getter<Q>("choice", [](Q& q) { return static_cast<int64_t>(q.choice()); })
        .Op("NextQuality", &Q::NextQuality);
}

}  // namespace game
