#pragma once

#include <span>

namespace engine {

/// Where the AudioMixer sends its mix: a sound device, a recording. Called on the main thread once per
/// frame with that frame's samples, interleaved stereo (left, right), in -1..1.
class AudioSink {
public:
    virtual ~AudioSink() = default;
    virtual void Write(std::span<const float> interleavedStereo, int sampleRate) = 0;
};

}  // namespace engine
