#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/audio/AudioClip.h"
#include "engine/core/EngineSystem.h"

namespace engine {

class Engine;

/// The sound clips of one engine, loaded from the asset folder on first use and shared afterwards,
/// so a scene that is loaded again does not read its files again. A file that is missing or broken
/// is logged once as an error and yields a silent clip of length 0; the game runs on without it.
/// Main thread only; lives as long as its engine.
class ClipLibrary : public EngineSystem {
public:
    explicit ClipLibrary(Engine& engine) : m_engine(engine) {}

    /// The library of `engine`, added to it on first use.
    static ClipLibrary& Of(Engine& engine);

    /// The clip in `relative` under the asset folder ("sounds/click.ogg"): Ogg Vorbis for a name
    /// ending in .ogg, else WAV.
    AudioClipRef Get(std::string_view relative);
    size_t loadedCount() const { return m_clips.size(); }

    /// `relative` is fetched after the game starts (the browser's music): until `Arrived` is called
    /// for it, `Get` hands out a pending clip of length 0 instead of reporting the file missing. A
    /// source that plays it waits at the start, so music asked for early begins when its file lands.
    void ExpectLate(std::string relative);
    /// The late file `relative` is now under the asset folder: its pending clip, the very object
    /// every source already holds, gets its samples and length. False (and the clip stays silent
    /// with length 0, no longer pending) when the file is broken or was never expected.
    bool Arrived(std::string_view relative);

    /// Off in runs with no sound output (headless autoplay and scenarios): clips loaded from then on
    /// keep their name, rate and length, which the game's logic reads, but not their samples, so
    /// sounds nobody hears take no memory. Set before the first scene loads.
    bool decodeSamples = true;

private:
    Engine& m_engine;
    std::map<std::string, AudioClipRef, std::less<>> m_clips;
    // The late files not landed yet, with their pending clips (handed out or not).
    std::map<std::string, std::shared_ptr<AudioClip>, std::less<>> m_late;
};

}  // namespace engine
