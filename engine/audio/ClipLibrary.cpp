/*
 * Keeps one shared clip per path, choosing the reader by extension and caching the result,
 * failures included. A path announced through ExpectLate gets a pending clip, which Get hands out
 * until Arrived fills that same object in place. The announcement has to come before the first Get
 * of that path; otherwise a missing file is logged and its silent clip stays cached.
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
    if (auto late = m_late.find(relative); late != m_late.end()) {
        // The entry also stays in m_late, because Arrived looks there for the clip it has to fill.
        m_clips.emplace(std::string(relative), late->second);
        return late->second;
    }
    std::string error;
    const std::filesystem::path file = AssetFolder::Resolve(relative);
    const bool ogg = file.extension() == ".ogg";
    // Unheard Ogg sounds are not decoded at all: their headers give the length.
    AudioClipRef clip = ogg ? (decodeSamples ? OggFile::Load(file, error) : OggFile::LoadLength(file, error))
                            : WavFile::Load(file, error);
    if (!error.empty()) m_engine.log().LogError(error);
    // Only WAV clips get here with samples, since OggFile::LoadLength leaves them empty; the
    // replacement clip drops them.
    if (!decodeSamples && clip != nullptr && !clip->samples.empty()) {
        auto lean = std::make_shared<AudioClip>();
        lean->name = clip->name;
        lean->length = clip->length;
        lean->sampleRate = clip->sampleRate;
        clip = std::move(lean);
    }
    // A failed load is cached too, so its error is not logged again on the next Get.
    m_clips.emplace(std::string(relative), clip);
    return clip;
}

void ClipLibrary::ExpectLate(std::string relative) {
    if (m_clips.contains(relative)) return;  // already loaded: nothing to wait for
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::filesystem::path(relative).stem().string();
    clip->pending = true;
    // A second call for the same path changes nothing: emplace keeps the first pending clip, which
    // sources may already hold.
    m_late.emplace(std::move(relative), std::move(clip));
}

bool ClipLibrary::Arrived(std::string_view relative) {
    auto late = m_late.find(relative);
    if (late == m_late.end()) return false;
    std::shared_ptr<AudioClip> clip = late->second;
    m_late.erase(late);
    m_clips.emplace(std::string(relative), clip);  // the same clip from now on, whatever the file holds
    std::string error;
    const std::filesystem::path file = AssetFolder::Resolve(relative);
    AudioClipRef loaded = file.extension() == ".ogg" ? (decodeSamples ? OggFile::Load(file, error)
                                                                      : OggFile::LoadLength(file, error))
                                                     : WavFile::Load(file, error);
    // Cleared before the error check, so a broken file does not leave sources waiting.
    clip->pending = false;
    if (!error.empty() || loaded == nullptr) {
        m_engine.log().LogError(error.empty() ? "sound file " + file.string() + ": cannot be read" : error);
        return false;
    }
    clip->length = loaded->length;
    clip->sampleRate = loaded->sampleRate;
    if (decodeSamples) clip->samples = loaded->samples;
    return true;
}

}  // namespace engine
