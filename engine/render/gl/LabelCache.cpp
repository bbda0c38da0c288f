/*
 * Keeps each owner's label split into coloured runs and wrapped into lines, redoing that work only
 * when an input it compares has changed. Lines stamps the entry with the current frame, and
 * EndFrame drops those without that stamp.
 */
#include "engine/render/gl/LabelCache.h"

#include <algorithm>

namespace engine {

const std::vector<std::vector<TextRun>>& LabelCache::Lines(ObjectRegistry::Id owner, std::string_view label,
                                                           glm::vec4 color, float size, float wrap,
                                                           const MeasureText& measure) {
    // Owners sharing a slot but not a generation get separate entries.
    const uint64_t key = (static_cast<uint64_t>(owner.generation) << 32) | owner.slot;
    Entry& entry = m_entries[key];
    entry.frame = m_frame;
    if (!entry.made || entry.label != label || entry.color != color || entry.size != size ||
        entry.wrap != wrap) {
        entry.label.assign(label);
        entry.color = color;
        entry.size = size;
        entry.wrap = wrap;
        entry.lines = WrapRuns(SplitColorRuns(label, color), size, wrap, measure);
        entry.made = true;
        ++m_wraps;
    }
    return entry.lines;
}

void LabelCache::EndFrame() {
    // Must run before the counter moves on, or every entry would look stale.
    std::erase_if(m_entries, [this](const auto& item) { return item.second.frame != m_frame; });
    ++m_frame;
}

}  // namespace engine
