/*
 * Keeps one rendered picture of the world in an offscreen framebuffer and copies it to another
 * framebuffer on request. Init comes first; then a frame either finds its picture through Holds
 * and calls Show, or draws anew between BeginCapture and EndCapture. The size, the fingerprint and
 * the held flag together decide whether the picture still counts, and starting a capture or
 * calling Release withdraws it.
 */
#include "engine/render/gl/WorldCache.h"

#include <GLES3/gl3.h>

namespace engine {

namespace {

// One triangle reaching past the clip square covers the whole viewport: its long edge, from (3,-1)
// to (-1,3), passes exactly through the corner (1,1). The corners come from gl_VertexID, so no
// vertex buffer is needed.
const char* kCopyVertex = R"(#version 300 es
const vec2 kCorners[3] = vec2[3](vec2(-1.0, -1.0), vec2(3.0, -1.0), vec2(-1.0, 3.0));
void main() { gl_Position = vec4(kCorners[gl_VertexID], 0.0, 1.0); }
)";

// Texel for pixel: the picture is the framebuffer's own size, so nothing is filtered.
const char* kCopyFragment = R"(#version 300 es
precision mediump float;
uniform sampler2D u_picture;
out vec4 o_color;
void main() { o_color = texelFetch(u_picture, ivec2(gl_FragCoord.xy), 0); }
)";

}  // namespace

// Release leaves the vertex array alone because later captures still need it, so it is deleted
// here.
WorldCache::~WorldCache() {
    Release();
    if (m_vao != 0) glDeleteVertexArrays(1, &m_vao);
}

void WorldCache::Release() {
    if (m_fbo != 0) glDeleteFramebuffers(1, &m_fbo);
    if (m_color != 0) glDeleteTextures(1, &m_color);
    if (m_depth != 0) glDeleteRenderbuffers(1, &m_depth);
    // Zeroed names make a second Release do nothing and tell BeginCapture to generate new ones.
    m_fbo = m_color = m_depth = 0;
    m_size = glm::ivec2(0);
    m_held = false;
}

bool WorldCache::Init(std::string& error) {
    if (!m_copy.Build(kCopyVertex, kCopyFragment, error)) return false;
    m_pictureAt = m_copy.Uniform("u_picture");
    glGenVertexArrays(1, &m_vao);
    // Set last, so a failed build leaves BeginCapture refusing every call.
    m_ready = true;
    return true;
}

bool WorldCache::BeginCapture(glm::ivec2 viewport) {
    if (!m_ready || m_failed || viewport.x <= 0 || viewport.y <= 0) return false;
    // Dropped before drawing starts, so a capture that never reaches EndCapture is not shown as a
    // finished picture.
    m_held = false;
    // A change of size, say 1280x720 to 1920x1080, keeps the GL names and only gives them new
    // storage; an unchanged size just binds the framebuffer.
    if (m_fbo == 0 || m_size != viewport) {
        if (m_fbo == 0) {
            glGenFramebuffers(1, &m_fbo);
            glGenTextures(1, &m_color);
            glGenRenderbuffers(1, &m_depth);
        }
        glBindTexture(GL_TEXTURE_2D, m_color);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, viewport.x, viewport.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glBindTexture(GL_TEXTURE_2D, 0);
        glBindRenderbuffer(GL_RENDERBUFFER, m_depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, viewport.x, viewport.y);
        glBindRenderbuffer(GL_RENDERBUFFER, 0);
        glBindFramebuffer(GL_FRAMEBUFFER, m_fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_color, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, m_depth);
        m_size = viewport;
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            Release();
            // Release does not reset this flag, so the refusal lasts as long as the object.
            m_failed = true;
            return false;
        }
        return true;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, m_fbo);
    return true;
}

void WorldCache::EndCapture(uint64_t fingerprint) {
    m_fingerprint = fingerprint;
    m_held = true;
}

void WorldCache::Show(int target) const {
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
    glViewport(0, 0, m_size.x, m_size.y);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    // glClear obeys the depth mask, so writes must be on or the old depth would stay.
    glDepthMask(GL_TRUE);
    glClearDepthf(1.0f);
    glClear(GL_DEPTH_BUFFER_BIT);
    // A plain copy where the framebuffer takes one (a driver copies the rows as they are); a
    // multisampled one is drawn into instead.
    GLint samples = 0;
    // The query describes the bound draw framebuffer, so it has to follow the binding of target.
    glGetIntegerv(GL_SAMPLE_BUFFERS, &samples);
    if (samples == 0) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, m_fbo);
        glBlitFramebuffer(0, 0, m_size.x, m_size.y, 0, 0, m_size.x, m_size.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        // The blit left m_fbo bound for reading; this puts target back for both reading and
        // drawing.
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
        return;
    }
    m_copy.Use();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, m_color);
    glUniform1i(m_pictureAt, 0);
    glBindVertexArray(m_vao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glBindTexture(GL_TEXTURE_2D, 0);
}

}  // namespace engine
