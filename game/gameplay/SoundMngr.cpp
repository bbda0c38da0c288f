/*
 * Plays the game's effects by index from `clips` through a single audio source. Start decides
 * which manager becomes `instance` and outlives scene loads. Short effects go through PlayClip and
 * PlayAudio as one-shots, while the refuelling sound takes over the source's own clip, and its
 * stop and resume calls recognise it by that clip. The horn has a lock that Update releases once
 * the source is silent.
 */
#include "game/gameplay/SoundMngr.h"

#include "engine/bindings/Bindings.h"
#include "engine/core/Engine.h"
#include "game/gameplay/ClipNames.h"

namespace game {

engine::Handle<SoundMngr> SoundMngr::instance;

void SoundMngr::Start() {
    if (instance.Get() == nullptr) {
        instance = *this;
        engine().DontDestroyOnLoad(gameObject());
        return;
    }
    // The comparison spares the live manager if Start runs on it again. Keep the destruction as
    // the last statement, since it removes the object this component sits on.
    if (instance.Get() != this) engine().DestroyImmediate(gameObject());
}

// Returns a pointer into `clips`, valid only until that vector changes, or nullptr after logging
// an index that is out of range or has an empty entry.
const engine::AudioClipRef* SoundMngr::Clip(ClipsList which) {
    const auto index = static_cast<size_t>(which);
    if (index >= clips.size() || !clips[index]) {
        log().LogError("SoundMngr: no clip at index " + std::to_string(index) + " (clips holds " +
                       std::to_string(clips.size()) + ")");
        return nullptr;
    }
    return &clips[index];
}

void SoundMngr::PlayClip(ClipsList which) {
    if (const auto* clip = Clip(which)) PlayAudio(*clip);
}

// Without a source this does nothing and logs nothing, unlike a missing clip, which Clip reports.
void SoundMngr::PlayAudio(const engine::AudioClipRef& clip) {
    if (auto* source = audioSource.Get()) source->PlayOneShot(clip);
}

// The lock is set even if the horn clip is missing; the next Update that finds the source silent
// clears it.
void SoundMngr::HornButton() {
    if (m_isOffHorn) return;
    PlayClip(ClipsList::HornButton);
    m_isOffHorn = true;
}

// The test is on the source, not on the horn clip, so a running refuelling loop also keeps a
// pressed horn locked. A missing source unlocks it.
void SoundMngr::Update() {
    auto* source = audioSource.Get();
    if (source == nullptr || !source->isPlaying()) m_isOffHorn = false;
}

// Source and clip are both fetched before anything is changed, so a missing clip leaves the
// current sound running.
void SoundMngr::Refuel(bool loop) {
    auto* source = audioSource.Get();
    const auto* clip = Clip(ClipsList::Refuel);
    if (source == nullptr || clip == nullptr) return;
    source->Stop();
    source->loop = loop;
    source->clip = *clip;
    source->Play();
}

// Clears `loop` so that a clip played later does not inherit it. The clip itself stays on the
// source, and PlayRefuelSound depends on that to know what to resume.
void SoundMngr::StopSound() {
    if (auto* source = audioSource.Get()) {
        source->Stop();
        source->loop = false;
    }
}

void SoundMngr::StopRefuelSound() {
    auto* source = audioSource.Get();
    const auto index = static_cast<size_t>(ClipsList::Refuel);
    // The test that the source's clip is set keeps an empty source from matching an empty Refuel
    // entry.
    if (source != nullptr && index < clips.size() && source->clip && source->clip == clips[index])
        StopSound();
}

// Resumes by a fresh stop and play through Refuel, always looping, even if the sound was first
// started with `loop` false.
void SoundMngr::PlayRefuelSound() {
    auto* source = audioSource.Get();
    const auto index = static_cast<size_t>(ClipsList::Refuel);
    if (source != nullptr && index < clips.size() && source->clip && source->clip == clips[index])
        Refuel(true);
}

namespace {

/// SoundMngr.PlayAudio from scene data: the clip is named, and looked up among the manager's clips.
engine::OpBinding PlayAudioByName() {
    engine::OpBinding op;
    op.arity = 1;
    op.call = [](engine::Component& c, std::span<const engine::Value> args, std::string& error) {
        std::string name;
        if (args.size() != 1 || !engine::binding_detail::FromValue(args[0], name)) {
            error = "PlayAudio takes the name of one of the manager's clips";
            return false;
        }
        // The cast holds because Bind registers this operation on the SoundMngr type only.
        auto& manager = static_cast<SoundMngr&>(c);
        // Empty entries are skipped, and the first clip with the name wins if two share it.
        for (const auto& clip : manager.clips)
            if (clip && clip->name == name) {
                manager.PlayAudio(clip);
                return true;
            }
        error = "no clip named \"" + name + "\" in SoundMngr.clips";
        return false;
    };
    return op;
}

}  // namespace

void SoundMngr::Bind(engine::BindingRegistry& r) {
    using S = SoundMngr;
    r.Type<S>()
        .StaticField("instance", &S::instance)
        .Field("audioSource", &S::audioSource)
        .Custom("clips", ClipNames(&S::clips))
        .Getter<S>("isOffHorn", [](S& s) { return s.isOffHorn(); })
        .Op("ButtonClick", &S::ButtonClick)
        .Op("Victory", &S::Victory)
        .Op("Loss", &S::Loss)
        .Op("Gas", &S::Gas)
        .Op("Popup", &S::Popup)
        .Op("CoinsFalling", &S::CoinsFalling)
        .Op("Reward", &S::Reward)
        .Op("HornButton", &S::HornButton)
        .Op("Refuel", &S::Refuel)
        .Op("StopSound", &S::StopSound)
        .Op("StopRefuelSound", &S::StopRefuelSound)
        .Op("PlayRefuelSound", &S::PlayRefuelSound)
        .CustomOp("PlayAudio", PlayAudioByName());
}

}  // namespace game
