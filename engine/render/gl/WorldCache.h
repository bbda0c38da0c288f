#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <string>

#include "engine/render/gl/ShaderProgram.h"

namespace engine {

/// The last drawn picture of the world, kept in a texture of its own so a frame that would draw
/// the very same world (a menu's showroom while nobody drags it) copies it instead: one textured
/// triangle against the whole lit scene. It holds a picture under the fingerprint of the scene it
/// shows (SceneFingerprint mixed with whatever else changes the picture). Only colour is kept: a
/// shown picture leaves the depth buffer cleared, so nothing drawn after it may test against the
/// world's depth.
/// Needs a current GL context from Init to destruction, on that context's thread.
class WorldCache {
public:
    WorldCache() = default;
    ~WorldCache();
    WorldCache(const WorldCache&) = delete;
    WorldCache& operator=(const WorldCache&) = delete;

    /// Builds the copying shader; false with the driver's message when it cannot.
    bool Init(std::string& error);
    bool ready() const { return m_ready; }
    /// Whether it holds a picture of `viewport` pixels for `fingerprint`.
    bool Holds(uint64_t fingerprint, glm::ivec2 viewport) const {
        return m_held && m_fingerprint == fingerprint && m_size == viewport;
    }
    /// Binds its framebuffer (colour and depth, `viewport` pixels, made or resized as needed) for a
    /// picture to be drawn into; false when the context cannot make one (the caller binds its own
    /// framebuffer again), after which it is never tried again.
    bool BeginCapture(glm::ivec2 viewport);
    /// Marks what was drawn since BeginCapture as the picture of `fingerprint`.
    void EndCapture(uint64_t fingerprint);
    /// Copies the held picture over the framebuffer `target` (its viewport the picture's size), by a
    /// blit or, into a multisampled one, a textured triangle, and clears the depth there; leaves
    /// `target` bound.
    void Show(int target) const;
    /// Forgets the picture and gives its framebuffer's memory back (made again by the next
    /// BeginCapture): for a stretch of frames that are never copies, such as a level.
    void Release();

private:
    ShaderProgram m_copy;
    int m_pictureAt = -1;
    unsigned m_fbo = 0;
    unsigned m_color = 0;
    unsigned m_depth = 0;
    unsigned m_vao = 0;
    glm::ivec2 m_size{0};
    uint64_t m_fingerprint = 0;
    bool m_held = false;
    bool m_ready = false;
    bool m_failed = false;
};

}  // namespace engine
