#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>
#include <glm/vec4.hpp>

#include "engine/core/ObjectRegistry.h"
#include "engine/ui/TextRun.h"

namespace engine {

/// The lines each label's words wrap into, kept from frame to frame: a label is split into its
/// colour runs and wrapped again only when its words, colour, size or wrapping width change, so a
/// steady screen does neither (and allocates nothing). Labels no frame asked for are forgotten at
/// the frame's end. Main thread only.
class LabelCache {
public:
    /// The lines of `label` in `color` (its colour tags applied), `size` canvas units high, wrapped to
    /// `wrap` units with `measure`, for the label of the object `owner`.
    const std::vector<std::vector<TextRun>>& Lines(ObjectRegistry::Id owner, std::string_view label, glm::vec4 color,
                                                   float size, float wrap, const MeasureText& measure);
    /// Ends a frame: forgets the labels not asked for since the last call.
    void EndFrame();
    /// How many times a label was wrapped (anew or again) since this cache was made.
    uint64_t wraps() const { return m_wraps; }

private:
    struct Entry {
        std::string label;
        glm::vec4 color{0};
        float size = 0;
        float wrap = 0;
        std::vector<std::vector<TextRun>> lines;
        uint64_t frame = 0;
        bool made = false;
    };
    std::unordered_map<uint64_t, Entry> m_entries;
    uint64_t m_frame = 1;
    uint64_t m_wraps = 0;
};

}  // namespace engine
