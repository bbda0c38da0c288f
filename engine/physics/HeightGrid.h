#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <vector>

namespace engine {

struct ModelData;

/// The heights of a terrain on a square grid over the ground (x, z), as a heightfield collider takes
/// them: `heights[row * columns + column]` is the height at (origin.x + column * cell, origin.y + row *
/// cell). Made from the drawn model's triangles, so the ground the wheels roll on is the ground shown.
/// Plain values; any thread.
struct HeightGrid {
    glm::vec2 origin{0.0f};
    float cell = 1.0f;
    int columns = 0;
    int rows = 0;
    std::vector<float> heights;
    float lowest = 0.0f;
    float highest = 0.0f;

    /// Samples the upward faces of `model` (in its own space) every `cell` metres (on whole multiples of
    /// it) over the square from `low` to `high` (x, z), taking each sample from the largest face over it, so trees
    /// and rocks standing on (or sunk into) the broad faces of the ground leave it as it is; where no face lies the height is `fallback`.
    /// Empty (no columns) when the square or the cell is not a sane size.
    static HeightGrid FromModel(const ModelData& model, float cell, glm::vec2 low, glm::vec2 high,
                                float fallback = 0.0f);

    bool empty() const { return columns < 2 || rows < 2; }
    /// The height at (x, z), interpolated between samples as the heightfield's triangles do (each
    /// square split along the same diagonal); `fallback` outside the grid.
    float At(float x, float z, float fallback = 0.0f) const;
    /// The highest sample of the squares under the rectangle from `low` to `high` (x, z); the
    /// grid's highest when the rectangle leaves the grid, -infinity when it misses it.
    float Highest(glm::vec2 low, glm::vec2 high) const;
    /// The middle of the grid's bounding box, where a heightfield shape has its origin.
    glm::vec3 centre() const;
};

}  // namespace engine
