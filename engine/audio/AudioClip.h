#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {

/// A sound: its name, length and (when loaded from a file) its samples, mono float at `sampleRate`.
/// Shared by every source that plays it; immutable once made.
struct AudioClip {
    std::string name;
    double length = 0;  // seconds
    int sampleRate = 22050;
    std::vector<float> samples;
};

using AudioClipRef = std::shared_ptr<const AudioClip>;

}  // namespace engine
