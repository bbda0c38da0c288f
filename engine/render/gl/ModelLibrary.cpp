#include "engine/render/gl/ModelLibrary.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include "engine/platform/AssetFolder.h"
#include "engine/render/model/ModelCatalog.h"

namespace engine {

namespace {

/// What one vertex holds in the buffer: position, normal, colour as normalised bytes.
struct PackedVertex {
    float position[3];
    float normal[3];
    uint8_t color[4];
};

// Clamps, then rounds to nearest: 0.5 gives 127.5 + 0.5 = 128, which the shader reads back as
// about 0.502, inside its lamp-glass band of 0.25 to 0.75. Alpha 0 stays exactly 0, the mark for
// paint.
uint8_t Byte(float v) {
    return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

GpuModel Upload(const ModelData& data) {
    GpuModel gpu;
    gpu.paint = data.paint;
    gpu.boundsMin = data.boundsMin;
    gpu.boundsMax = data.boundsMax;
    gpu.standIn = data.standIn;
    std::vector<PackedVertex> packed;
    packed.reserve(data.TriangleCount() * 3);
    for (const ModelPart& part : data.parts) {
        GpuModel::Part p;
        p.transform = part.transform;
        p.wheel = part.wheel;
        // Counted in vertices, not bytes, as glDrawArrays expects: parts of 36 and 12 vertices get
        // ranges (0, 36) and (36, 12).
        p.first = static_cast<int>(packed.size());
        if (!part.vertices.empty()) {
            glm::vec3 lo = part.vertices[0].position, hi = lo;
            for (const ModelVertex& v : part.vertices)
                lo = glm::min(lo, v.position), hi = glm::max(hi, v.position);
            p.center = (lo + hi) * 0.5f;
            // Half the diagonal of the part's bounding box, so a 2 by 4 by 4 box gives 3. An empty
            // part keeps radius 0.
            p.radius = 0.5f * glm::length(hi - lo);
        }
        for (const ModelVertex& v : part.vertices)
            packed.push_back({{v.position.x, v.position.y, v.position.z},
                              {v.normal.x, v.normal.y, v.normal.z},
                              {Byte(v.color.r), Byte(v.color.g), Byte(v.color.b), Byte(v.color.a)}});
        p.count = static_cast<int>(packed.size()) - p.first;
        gpu.parts.push_back(p);
    }
    glGenVertexArrays(1, &gpu.vao);
    glBindVertexArray(gpu.vao);
    glGenBuffers(1, &gpu.vbo);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(packed.size() * sizeof(PackedVertex)),
                 packed.data(), GL_STATIC_DRAW);
    // Locations 0 to 2 must match the shaders' inputs; the scene renderer puts per-instance data
    // from 3 up in this same array.
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(PackedVertex), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(PackedVertex),
                          reinterpret_cast<const void*>(offsetof(PackedVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(PackedVertex),
                          reinterpret_cast<const void*>(offsetof(PackedVertex, color)));
    glBindVertexArray(0);
    return gpu;
}

}  // namespace

ModelLibrary::~ModelLibrary() {
    for (auto& [name, model] : m_models) {
        if (model.vbo != 0) glDeleteBuffers(1, &model.vbo);
        if (model.vao != 0) glDeleteVertexArrays(1, &model.vao);
    }
}

const GpuModel& ModelLibrary::Get(const std::string& name, const ErrorSink& sink) {
    if (auto it = m_models.find(name); it != m_models.end()) return it->second;
    // Looked up before the name check, so a model made in code hides a file of the same name.
    if (const auto made = ModelCatalog::Find(name)) return m_models.emplace(name, Upload(*made)).first->second;
    std::string error;
    // Only plain names: a name from scene data must not lead out of the models folder.
    const bool plain = !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        // The cast matters: isalnum is undefined for a negative char.
        return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_' || c == '-';
    });
    std::optional<ModelData> data;
    if (plain)
        data = ModelFile::Load(AssetFolder::Resolve("models/" + name + ".glb"), error);
    else
        error = "not a model name (letters, digits, - and _ only)";
    if (!data) {
        if (sink) sink("model \"" + name + "\" drawn as a stand-in: " + error);
        data = ModelFile::StandIn();
    }
    return m_models.emplace(name, Upload(*data)).first->second;
}

const GpuModel& ModelLibrary::Add(const std::string& name, const ModelData& data) {
    if (auto it = m_models.find(name); it != m_models.end()) return it->second;
    return m_models.emplace(name, Upload(data)).first->second;
}

}  // namespace engine
