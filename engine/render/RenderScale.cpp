#include "engine/render/RenderScale.h"

#include <algorithm>

namespace engine {

void RenderScale::Reset(float scale) {
    m_scale = std::clamp(scale, minScale, std::max(minScale, maxScale));
    m_slowTime = m_fastTime = m_slowSum = m_fastSum = 0.0f;
    m_stalled = false;
}

bool RenderScale::Frame(float frameMs) {
    if (!(frameMs >= 0.0f)) return false;  // a clock that went backwards, or NaN
    // One frame that stalled (a scene loading, a tab switch, a garbage collection) says nothing
    // about the load; stalls one after another do, counted as a quarter second each.
    const bool stalled = frameMs > 250.0f;
    const bool stalledBefore = m_stalled;
    m_stalled = stalled;
    if (stalled && !stalledBefore) return false;
    const float ms = std::min(frameMs, 250.0f);
    const float seconds = ms / 1000.0f;
    m_slowTime += seconds;
    m_slowSum += ms * seconds;
    m_fastTime += seconds;
    m_fastSum += ms * seconds;
    if (m_slowTime >= reactSeconds) {
        const float average = m_slowSum / m_slowTime;
        m_slowTime = m_slowSum = 0.0f;
        if (average > slowMs && m_scale > minScale) {
            m_scale = std::max(minScale, m_scale * step);
            m_fastTime = m_fastSum = 0.0f;
            return true;
        }
    }
    if (m_fastTime >= recoverSeconds) {
        const float average = m_fastSum / m_fastTime;
        m_fastTime = m_fastSum = 0.0f;
        const float top = std::max(minScale, maxScale);
        if (average < fastMs && m_scale < top) {
            m_scale = std::min(top, m_scale / step);
            return true;
        }
    }
    return false;
}

}  // namespace engine
