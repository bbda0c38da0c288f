/*
 * Keeps one vertex array and one buffer, set up once by Init and refilled by Upload, which
 * replaces the buffer's contents as a whole. The order is Init, Upload, DrawTriangles, Unbind, as
 * the draw call relies on the array that Upload left bound.
 */
#include "engine/render/gl/VertexStream.h"

#include <GLES3/gl3.h>

namespace engine {

VertexStream::~VertexStream() {
    if (m_vbo != 0) glDeleteBuffers(1, &m_vbo);
    if (m_vao != 0) glDeleteVertexArrays(1, &m_vao);
}

void VertexStream::Init(std::initializer_list<int> sizes) {
    m_stride = 0;
    for (int n : sizes) m_stride += static_cast<size_t>(n);
    glGenVertexArrays(1, &m_vao);
    glBindVertexArray(m_vao);
    glGenBuffers(1, &m_vbo);
    glBindBuffer(GL_ARRAY_BUFFER, m_vbo);
    // GL wants the stride and offsets in bytes, while m_stride counts floats: sizes {2, 4} give 6
    // floats, a stride of 24 bytes and a second attribute at byte 8.
    const auto stride = static_cast<GLsizei>(m_stride * sizeof(float));
    size_t offset = 0;
    GLuint index = 0;
    for (int n : sizes) {
        glEnableVertexAttribArray(index);
        glVertexAttribPointer(index, n, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offset * sizeof(float)));
        offset += static_cast<size_t>(n);
        ++index;
    }
    glBindVertexArray(0);
}

void VertexStream::Upload(std::span<const float> vertices) const {
    glBindVertexArray(m_vao);
    glBindBuffer(GL_ARRAY_BUFFER, m_vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)), vertices.data(),
                 GL_STREAM_DRAW);
}

void VertexStream::DrawTriangles(size_t first, size_t count) const {
    if (count == 0) return;
    glDrawArrays(GL_TRIANGLES, static_cast<GLint>(first), static_cast<GLsizei>(count));
}

void VertexStream::Unbind() {
    glBindVertexArray(0);
}

}  // namespace engine
