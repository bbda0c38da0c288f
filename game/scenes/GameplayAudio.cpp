#include "game/scenes/GameplayAudio.h"

#include <string>

#include "engine/anim/AnimationEvent.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Drawer.h"
#include "engine/ui/Image.h"
#include "engine/scene/Scene.h"
#include "game/gameplay/AudioSourceCheck.h"
#include "game/gameplay/GameMngr.h"
#include "game/gameplay/RadioManager.h"
#include "game/scenes/GameSounds.h"
#include "game/scenes/SceneKit.h"

namespace game::scenes {

namespace {

/// Gives the object's source (added when missing) a looping clip that starts when the object shows.
engine::AudioSource& LoopOn(engine::GameObject& object, engine::AudioClipRef clip, float volume) {
    auto* source = object.GetComponent<engine::AudioSource>();
    if (source == nullptr) source = &object.AddComponent<engine::AudioSource>();
    source->clip = std::move(clip);
    source->loop = true;
    source->playOnAwake = true;
    source->volume = volume;
    return *source;
}

}  // namespace

void DressGameplayAudio(engine::Scene& scene, GameMngr& gm) {
    engine::Engine& engine = scene.engine();
    const auto stations = RadioStations(engine);

    if (engine::GameObject* background = gm.backgroundSound.Get())
        LoopOn(*background, AmbienceClip(engine, "background"), 0.5f);
    if (engine::GameObject* rain = gm.rain.Get()) LoopOn(*rain, AmbienceClip(engine, "rain"), 0.6f);
    static const char* const kMarketClips[] = {"market", "birds", "machinery"};
    for (size_t i = 0; i < gm.AudiosMarket.size(); ++i)
        if (engine::AudioSource* source = gm.AudiosMarket[i].Get())
            LoopOn(source->gameObject(), AmbienceClip(engine, kMarketClips[i % 3]), 0.35f);

    // The ambience group follows the sound-effect setting; the music has its own switch, so it is
    // taken out of the group.
    engine::GameObject* music = gm.music.Get();
    if (music != nullptr) {
        music->SetParent(nullptr);
        LoopOn(*music, stations.empty() ? nullptr : stations.front(), 0.7f);
    }
    if (engine::GameObject* background = gm.backgroundSound.Get())
        if (engine::GameObject* group = background->parent()) group->AddComponent<AudioSourceCheck>();

    if (engine::GameObject* drive = gm.CanvesDrive.Get()) {
        engine::GameObject& radioPanel = Child(*drive, "Radio");
        auto& radio = radioPanel.AddComponent<RadioManager>();
        if (music != nullptr) radio.AudioManager = music->GetComponent<engine::AudioSource>();
        radio.AudioClip_Music = stations;
        IconButtonTo(radioPanel, "StationButton", "radio", radio, "play");
        IconButtonTo(radioPanel, "NextButton", "skip_next", radio, "Next");
        IconButtonTo(radioPanel, "PreviousButton", "skip_previous", radio, "Previous");
        IconButtonTo(radioPanel, "MusicButton", "music_note", gm, "ToggleMusic");
        engine::Button& horn = IconButtonTo(*drive, "HornButton", "campaign", gm, "HornSound");
        // Upright (and wherever the strip would cover the speedometer or the map) the five fold
        // behind one button at the edge: a tap opens them in a column under it.
        engine::GameObject& drawerButton = drive->CreateChild("SoundDrawerButton");
        auto& drawer = drawerButton.AddComponent<engine::Drawer>();
        drawerButton.AddComponent<engine::Button>().AddListener(engine::Handle<engine::Component>(drawer), "Toggle");
        drawerButton.CreateChild("Icon").AddComponent<engine::Image>().sprite = "icon:volume_up";
        for (size_t i = 0; i < radioPanel.childCount(); ++i)
            if (engine::GameObject* control = radioPanel.GetChild(i)) drawer.Fold(*control);
        drawer.Fold(horn.gameObject());
    }
    // The refuelling display loops the refuelling sound while it shows (1.5 s). The manager survives
    // from the first scene, so the events find it by type when they fire. The stop comes a little
    // before the display closes itself, since closing cancels the events still pending.
    if (engine::GameObject* filling = gm.LocalFuelFilling.Get()) {
        auto& start = filling->AddComponent<engine::AnimationEvent>();
        start.targetType = "SoundMngr";
        start.operation = "Refuel";
        start.args = {true};
        start.time = 0;
        auto& stop = filling->AddComponent<engine::AnimationEvent>();
        stop.targetType = "SoundMngr";
        stop.operation = "StopSound";
        stop.time = 1.45;
    }
    AddSoundMngr(scene);
}

}  // namespace game::scenes
