#pragma once

#include <array>

#include "engine/render/RenderQuality.h"

namespace engine {

/// Chooses the quality tier from how long frames take. It is given the clock's reading (seconds) at
/// the start of each frame and keeps the intervals between them over the last `windowSeconds` of
/// frames; once that window is full, a median over `slowMs` steps one tier down (and starts a new
/// window), and medians at or under `quickMs` held for a while step one tier up. The wait before a
/// step up is `upSeconds`, doubled (up to `maxUpSeconds`) each time a step up into a tier has to be
/// taken back within `failSeconds`, so a tier that cannot be held is tried less and less often
/// instead of the look swinging. A median reads through the odd slow frame; an interval over a
/// quarter second (a scene loading, a hidden page) is no frame at all. The clock is the caller's,
/// so a test drives it with made-up readings. Plain arithmetic, no allocation; one per window.
class QualityGovernor {
public:
    QualityGovernor() { Reset(QualityTier::High); }

    float slowMs = 22.0f;
    float quickMs = 18.0f;
    double windowSeconds = 3.0;
    double upSeconds = 10.0;
    double maxUpSeconds = 300.0;
    double failSeconds = 20.0;

    /// Starts over at `tier`: the kept frames are dropped, the waits before a step up start afresh
    /// (at `upSeconds`, so set the fields first).
    void Reset(QualityTier tier);
    /// Drops the kept frames and the last reading, so the frames after a break (a new scene, a
    /// page coming back) are measured afresh; the tier and the waits stay.
    void Pause();
    /// The clock's reading at the start of a frame; true when the tier changed.
    bool Frame(double now);
    QualityTier tier() const { return m_tier; }
    /// The median of the kept frames, milliseconds; 0 while there are none.
    float medianMs() const;
    /// The median that made the last change, milliseconds; 0 before any.
    float decidedMs() const { return m_decidedMs; }
    /// The seconds of quick frames a step up from the current tier waits for.
    double upWait() const;

private:
    static constexpr int kCapacity = 1024;
    void Clear();
    void Push(float ms);

    QualityTier m_tier = QualityTier::High;
    std::array<float, kCapacity> m_ms{};
    mutable std::array<float, kCapacity> m_sorted{};
    int m_first = 0;
    int m_count = 0;
    double m_span = 0;  // seconds the kept frames cover
    double m_last = -1;
    bool m_hasLast = false;
    double m_played = 0;      // seconds of frames counted, the clock of the waits
    double m_quick = 0;       // seconds of quick medians in a row
    double m_steppedUpAt = -1;  // when the last step up was made, or -1
    float m_decidedMs = 0;
    std::array<double, kQualityTierCount> m_upWait{};  // the wait before stepping up into each tier
};

}  // namespace engine
