#pragma once

namespace engine {
class AudioSource;
class GameObject;
}  // namespace engine

namespace game {
class MngrSettingPause;
}

namespace game::scenes {

/// Builds the options controls (three control choices with their selection markers, the sound and
/// music switches with their two faces) under `parent` and the MngrSettingPause that drives them.
/// `music` is the player the music switch turns on and off, `sound` the sound player used until the
/// sound-effect manager's own source takes over; either may be null.
MngrSettingPause& BuildOptionsPanel(engine::GameObject& parent, engine::AudioSource* music,
                                    engine::AudioSource* sound);

}  // namespace game::scenes
