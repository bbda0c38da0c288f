/*
 * Loads a clip with the loader its file extension selects, then answers later requests for the
 * same relative path from a map.
 */
#include "engine/audio/ClipLibrary.h"

#include "engine/audio/OggFile.h"
#include "engine/audio/WavFile.h"
#include "engine/core/Engine.h"
#include "engine/platform/AssetFolder.h"

namespace engine {

ClipLibrary& ClipLibrary::Of(Engine& engine) {
    if (auto* library = engine.FindSystem<ClipLibrary>()) return *library;
    return engine.AddSystem(std::make_unique<ClipLibrary>(engine));
}

AudioClipRef ClipLibrary::Get(std::string_view relative) {
    if (auto it = m_clips.find(relative); it != m_clips.end()) return it->second;
    std::string error;
    const std::filesystem::path file = AssetFolder::Resolve(relative);
    const bool ogg = file.extension() == ".ogg";
    // Unheard Ogg sounds are not decoded at all: their headers give the length.
    AudioClipRef clip = ogg ? (decodeSamples ? OggFile::Load(file, error) : OggFile::LoadLength(file, error))
                            : WavFile::Load(file, error);
    if (!error.empty()) m_engine.log().LogError(error);
    // WAV files are loaded whole either way. Clips are shared as const, so a new one without the
    // samples replaces the loaded one instead of emptying it.
    if (!decodeSamples && clip != nullptr && !clip->samples.empty()) {
        auto lean = std::make_shared<AudioClip>();
        lean->name = clip->name;
        lean->length = clip->length;
        lean->sampleRate = clip->sampleRate;
        clip = std::move(lean);
    }
    // Stored after a failure too, so the same path is neither read nor logged again. Changing
    // decodeSamples later does not affect clips already held.
    m_clips.emplace(std::string(relative), clip);
    return clip;
}

}  // namespace engine
