#pragma once

#include <map>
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

    /// Off in runs with no sound output (headless autoplay and scenarios): clips loaded from then on
    /// keep their name, rate and length, which the game's logic reads, but not their samples, so
    /// sounds nobody hears take no memory. Set before the first scene loads.
    bool decodeSamples = true;

private:
    Engine& m_engine;
    std::map<std::string, AudioClipRef, std::less<>> m_clips;
};

}  // namespace engine
