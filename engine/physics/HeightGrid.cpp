/*
 * Samples the upward faces of a model into a regular grid of ground heights, then answers height
 * questions from the samples alone. FromModel fills the grid row by row, with x along columns and
 * z along rows (the y of each vec2 is a world z), and settles the lowest and highest values last.
 * At interpolates between samples, while Highest and centre lean on those stored extremes. A grid
 * that could not be built stays empty, and both queries test for that first.
 */
#include "engine/physics/HeightGrid.h"

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>
#include <limits>

#include "engine/render/model/ModelData.h"

namespace engine {

namespace {

/// The cap on samples a grid may hold (a 5 m grid over 10 km by 10 km).
constexpr double kMaxSamples = 4.0e6;

}  // namespace

HeightGrid HeightGrid::FromModel(const ModelData& model, float cell, glm::vec2 low, glm::vec2 high,
                                 float fallback) {
    HeightGrid g;
    // Samples on whole multiples of the cell: a model drawn on a grid of that cell (or a multiple of
    // it) has every one of its corners sampled exactly.
    if (cell > 0.01f && std::isfinite(cell)) {
        low = glm::floor(low / cell) * cell;
        high = glm::ceil(high / cell) * cell;
    }
    const glm::vec2 span = high - low;
    // The negated comparisons also catch NaN, which fails every ordering test.
    if (!(cell > 0.01f) || !std::isfinite(cell) || !(span.x > 0) || !(span.y > 0) || !std::isfinite(span.x) ||
        !std::isfinite(span.y))
        return g;
    // One more sample than squares, since both ends carry one: x from 12 to 23 with cell 5 snaps
    // to 10 and 25, giving 4 columns. Doubles keep the product exact enough to test against the
    // cap before anything is narrowed to int.
    const double columns = std::ceil(span.x / cell) + 1, rows = std::ceil(span.y / cell) + 1;
    if (columns * rows > kMaxSamples) return g;
    g.origin = low;
    g.cell = cell;
    g.columns = static_cast<int>(columns);
    g.rows = static_cast<int>(rows);
    // Infinity marks a sample no face has covered; the last loop swaps it for the fallback.
    const float none = std::numeric_limits<float>::infinity();
    g.heights.assign(static_cast<size_t>(g.columns) * static_cast<size_t>(g.rows), none);
    // The area of the face each sample was taken from: the largest face over a sample wins.
    std::vector<float> taken(g.heights.size(), 0.0f);
    for (const ModelPart& part : model.parts) {
        // Drops an incomplete triangle at the end: 8 vertices give 6.
        const size_t count = part.vertices.size() / 3 * 3;
        for (size_t i = 0; i < count; i += 3) {
            glm::vec3 p[3];
            for (size_t k = 0; k < 3; ++k)
                p[k] = glm::vec3(part.transform * glm::vec4(part.vertices[i + k].position, 1.0f));
            // Only faces turned up carry the ground; walls and the undersides of canopies do not.
            const glm::vec3 n = glm::cross(p[1] - p[0], p[2] - p[0]);
            // The square of twice the face's area, which ranks faces as the area itself would
            // without a root.
            const float area2 = n.x * n.x + n.y * n.y + n.z * n.z;
            if (area2 < 1e-12f || n.y < 0.3f * std::sqrt(area2)) continue;
            // Barycentric weights in the ground plane.
            const float det = (p[1].x - p[0].x) * (p[2].z - p[0].z) - (p[2].x - p[0].x) * (p[1].z - p[0].z);
            if (std::fabs(det) < 1e-9f) continue;
            const float minX = std::min({p[0].x, p[1].x, p[2].x}), maxX = std::max({p[0].x, p[1].x, p[2].x});
            const float minZ = std::min({p[0].z, p[1].z, p[2].z}), maxZ = std::max({p[0].z, p[1].z, p[2].z});
            // The slack of 1e-4 cells keeps a sample that rounding puts just outside the face:
            // 2.00004 still starts at column 2. Clamping leaves an empty range for faces off the
            // grid.
            const int c0 = std::max(0, static_cast<int>(std::ceil((minX - low.x) / cell - 1e-4f)));
            const int c1 = std::min(g.columns - 1, static_cast<int>(std::floor((maxX - low.x) / cell + 1e-4f)));
            const int r0 = std::max(0, static_cast<int>(std::ceil((minZ - low.y) / cell - 1e-4f)));
            const int r1 = std::min(g.rows - 1, static_cast<int>(std::floor((maxZ - low.y) / cell + 1e-4f)));
            for (int r = r0; r <= r1; ++r)
                for (int c = c0; c <= c1; ++c) {
                    const float x = low.x + static_cast<float>(c) * cell, z = low.y + static_cast<float>(r) * cell;
                    const float w1 = ((x - p[0].x) * (p[2].z - p[0].z) - (p[2].x - p[0].x) * (z - p[0].z)) / det;
                    const float w2 = ((p[1].x - p[0].x) * (z - p[0].z) - (x - p[0].x) * (p[1].z - p[0].z)) / det;
                    const float w0 = 1.0f - w1 - w2;
                    constexpr float kEdge = -1e-4f;  // samples on a shared edge belong to both faces
                    if (w0 < kEdge || w1 < kEdge || w2 < kEdge) continue;
                    const size_t at = static_cast<size_t>(r) * static_cast<size_t>(g.columns) + static_cast<size_t>(c);
                    // Size decides, not height or order, so a small crate top does not replace the
                    // large ground face beneath it. On equal areas the later face wins.
                    if (area2 < taken[at]) continue;
                    taken[at] = area2;
                    g.heights[at] = w0 * p[0].y + w1 * p[1].y + w2 * p[2].y;
                }
        }
    }
    g.lowest = none;
    g.highest = -none;
    for (float& h : g.heights) {
        // Fallback heights count towards lowest and highest too.
        if (h == none) h = fallback;
        g.lowest = std::min(g.lowest, h);
        g.highest = std::max(g.highest, h);
    }
    return g;
}

float HeightGrid::At(float x, float z, float fallback) const {
    if (empty()) return fallback;
    const float fx = (x - origin.x) / cell, fz = (z - origin.y) / cell;
    if (!(fx >= 0) || !(fz >= 0) || fx > static_cast<float>(columns - 1) || fz > static_cast<float>(rows - 1))
        return fallback;
    // On the far edge this picks the last square with u or v at 1, so the corner at c + 1 stays
    // inside the array.
    const int c = std::min(static_cast<int>(fx), columns - 2), r = std::min(static_cast<int>(fz), rows - 2);
    const float u = fx - static_cast<float>(c), v = fz - static_cast<float>(r);
    auto h = [&](int cc, int rr) {
        return heights[static_cast<size_t>(rr) * static_cast<size_t>(columns) + static_cast<size_t>(cc)];
    };
    // Bullet splits each square from its (0, 0) corner to its (1, 1) corner.
    if (u >= v) return h(c, r) + u * (h(c + 1, r) - h(c, r)) + v * (h(c + 1, r + 1) - h(c + 1, r));
    // With corners (0,0)=0, (0,1)=2, (1,1)=6 and u=0.25, v=0.5 this gives 0 + 1 + 1 = 2; corner
    // (1,0) has no say.
    return h(c, r) + v * (h(c, r + 1) - h(c, r)) + u * (h(c + 1, r + 1) - h(c, r + 1));
}

float HeightGrid::Highest(glm::vec2 low, glm::vec2 high) const {
    if (empty()) return -std::numeric_limits<float>::infinity();
    // Rounds outward to whole squares, so the result may exceed the true peak inside the
    // rectangle: with origin 0 and cell 5, x from 7 to 12 reads the samples at 5, 10 and 15.
    const float c0 = std::floor((low.x - origin.x) / cell), c1 = std::ceil((high.x - origin.x) / cell);
    const float r0 = std::floor((low.y - origin.y) / cell), r1 = std::ceil((high.y - origin.y) / cell);
    if (c1 < 0 || r1 < 0 || c0 > static_cast<float>(columns - 1) || r0 > static_cast<float>(rows - 1))
        return -std::numeric_limits<float>::infinity();
    // A rectangle reaching over the border gets the whole grid's maximum instead of a clipped
    // search.
    if (c0 < 0 || r0 < 0 || c1 > static_cast<float>(columns - 1) || r1 > static_cast<float>(rows - 1)) return highest;
    float top = -std::numeric_limits<float>::infinity();
    for (int r = static_cast<int>(r0); r <= static_cast<int>(r1); ++r)
        for (int c = static_cast<int>(c0); c <= static_cast<int>(c1); ++c)
            top = std::max(top, heights[static_cast<size_t>(r) * static_cast<size_t>(columns) + static_cast<size_t>(c)]);
    return top;
}

glm::vec3 HeightGrid::centre() const {
    return {origin.x + cell * static_cast<float>(columns - 1) * 0.5f, (lowest + highest) * 0.5f,
            origin.y + cell * static_cast<float>(rows - 1) * 0.5f};
}

}  // namespace engine
