#include "engine/render/QualityGovernor.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr double kStallSeconds = 0.25;

}  // namespace

void QualityGovernor::Reset(QualityTier tier) {
    m_tier = tier;
    m_upWait.fill(upSeconds);
    m_steppedUpAt = -1;
    Pause();
}

void QualityGovernor::Pause() {
    Clear();
    m_hasLast = false;
}

void QualityGovernor::Clear() {
    m_first = m_count = 0;
    m_span = 0;
    m_quick = 0;
}

double QualityGovernor::upWait() const {
    if (m_tier == QualityTier::High) return 0;
    return m_upWait[static_cast<size_t>(static_cast<int>(m_tier) - 1)];
}

void QualityGovernor::Push(float ms) {
    if (m_count == kCapacity) {
        m_span -= m_ms[static_cast<size_t>(m_first)] / 1000.0;
        m_first = (m_first + 1) % kCapacity;
        --m_count;
    }
    m_ms[static_cast<size_t>((m_first + m_count) % kCapacity)] = ms;
    ++m_count;
    m_span += ms / 1000.0;
    // The window keeps its last windowSeconds: drop the oldest while the rest still fill it.
    while (m_count > 1 && m_span - m_ms[static_cast<size_t>(m_first)] / 1000.0 >= windowSeconds) {
        m_span -= m_ms[static_cast<size_t>(m_first)] / 1000.0;
        m_first = (m_first + 1) % kCapacity;
        --m_count;
    }
}

float QualityGovernor::medianMs() const {
    if (m_count == 0) return 0.0f;
    for (int i = 0; i < m_count; ++i)
        m_sorted[static_cast<size_t>(i)] = m_ms[static_cast<size_t>((m_first + i) % kCapacity)];
    auto* begin = m_sorted.data();
    auto* mid = begin + m_count / 2;
    std::nth_element(begin, mid, begin + m_count);
    if (m_count % 2 == 1) return *mid;
    return (*mid + *std::max_element(begin, mid)) * 0.5f;
}

bool QualityGovernor::Frame(double now) {
    if (!std::isfinite(now)) return false;
    const bool hadLast = m_hasLast;
    const double interval = now - m_last;
    m_last = now;
    m_hasLast = true;
    // The first reading, a clock that went back, or a break: nothing to measure yet.
    if (!hadLast || interval < 0 || interval > kStallSeconds) return false;
    m_played += interval;
    Push(static_cast<float>(interval * 1000.0));
    // A full window (or as many frames as can be kept) before any judgement.
    if (m_span < windowSeconds * 0.999 && m_count < kCapacity) return false;
    const float median = medianMs();
    if (median > slowMs) {
        m_quick = 0;
        if (m_tier == QualityTier::Low) return false;
        // Back down soon after stepping up: that tier waits twice as long before the next try.
        if (m_steppedUpAt >= 0 && m_played - m_steppedUpAt <= failSeconds) {
            double& wait = m_upWait[static_cast<size_t>(m_tier)];
            wait = std::min(wait * 2.0, maxUpSeconds);
        }
        m_steppedUpAt = -1;
        m_decidedMs = median;
        m_tier = static_cast<QualityTier>(static_cast<int>(m_tier) + 1);
        Clear();
        return true;
    }
    if (median > quickMs || m_tier == QualityTier::High) {
        m_quick = 0;
        return false;
    }
    m_quick += interval;
    if (m_quick < upWait()) return false;
    m_tier = static_cast<QualityTier>(static_cast<int>(m_tier) - 1);
    m_steppedUpAt = m_played;
    m_decidedMs = median;
    Clear();
    return true;
}

}  // namespace engine
