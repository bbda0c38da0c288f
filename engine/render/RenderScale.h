#pragma once

namespace engine {

/// Keeps a weak phone's frames quick by drawing fewer pixels: the scale of the drawing buffer against
/// the screen's full resolution. It is given each frame's duration from the start of one frame to the
/// start of the next (in a browser the animation-frame interval, which includes the GPU's work and
/// stays at the display's 16.7 ms while the phone keeps up). Frames slower than `slowMs` on average
/// over `reactSeconds` step the scale down; frames faster than `fastMs` on average over
/// `recoverSeconds` step it back up, towards `maxScale` (full resolution by default). The slow and fast bands are apart, so the scale settles instead of swinging. A single frame over
/// 250 ms (a scene loading) is not counted; a run of them is, as 250 ms each. Plain arithmetic on
/// the frame times it is given; main thread, one per window.
class RenderScale {
public:
    float slowMs = 20.0f;
    float fastMs = 18.0f;
    float reactSeconds = 0.5f;
    float recoverSeconds = 4.0f;
    float minScale = 0.4f;
    float maxScale = 1.0f;
    float step = 0.85f;

    /// Takes the time the last frame took; true when the scale changed.
    bool Frame(float frameMs);
    float scale() const { return m_scale; }
    /// Starts over at `scale` (clamped to minScale..maxScale).
    void Reset(float scale);

private:
    float m_scale = 1.0f;
    float m_slowTime = 0.0f;
    float m_fastTime = 0.0f;
    float m_slowSum = 0.0f;
    float m_fastSum = 0.0f;
    bool m_stalled = false;
};

}  // namespace engine
