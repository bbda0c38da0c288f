#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {

/// A sound: its name, length and (when loaded from a file) its samples, mono float at `sampleRate`.
/// Shared by every source that plays it; immutable once made, except a clip whose file comes later
/// (`pending`), which ClipLibrary fills in place when the file lands.
struct AudioClip {
    std::string name;
    double length = 0;  // seconds
    int sampleRate = 22050;
    std::vector<float> samples;
    /// Its file is still on its way: a source playing it waits at the start, silent, until it lands.
    bool pending = false;
};

using AudioClipRef = std::shared_ptr<const AudioClip>;

}  // namespace engine
