#pragma once

#include <cstddef>
#include <initializer_list>
#include <span>

namespace engine {

/// A vertex array of interleaved float attributes, refilled every frame: the set-up the 2D painters
/// and the overlay renderer share. Attribute i takes sizes[i] floats, in order. Needs a current GL
/// context from Init to destruction.
class VertexStream {
public:
    VertexStream() = default;
    ~VertexStream();
    VertexStream(const VertexStream&) = delete;
    VertexStream& operator=(const VertexStream&) = delete;

    /// Makes the array and its buffer with one float attribute per entry of `sizes` (at most 8).
    void Init(std::initializer_list<int> sizes);
    /// Floats per vertex.
    size_t stride() const { return m_stride; }
    /// Binds the array and streams `vertices` into its buffer (whole vertices of stride() floats).
    void Upload(std::span<const float> vertices) const;
    /// Draws triangles of `count` vertices from vertex `first` of the last upload (bound by Upload).
    void DrawTriangles(size_t first, size_t count) const;
    /// Unbinds the array.
    static void Unbind();

private:
    unsigned m_vao = 0;
    unsigned m_vbo = 0;
    size_t m_stride = 0;
};

}  // namespace engine
