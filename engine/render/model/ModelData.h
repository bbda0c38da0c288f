#pragma once

#include <filesystem>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <optional>
#include <string>
#include <vector>

namespace engine {

/// One corner of a flat-shaded triangle: position and face normal in its part's space, and its
/// colour. A colour with alpha 0 is paint: its rgb is multiplied by the object's paint colour. Alpha
/// kLampAlpha marks a lamp's glass (materials named "lamp..." or "taillight..."), which glows under a
/// night sky.
struct ModelVertex {
    static constexpr float kLampAlpha = 0.5f;
    glm::vec3 position{0.0f};
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    glm::vec4 color{1.0f};
};

/// A drawable part of a model: unindexed triangles in the part's own space, placed in the model by
/// `transform`. A wheel part ("Wheel..." in the file) has its origin at its hub and is turned by the
/// game about its own x (rolling) and y (steering) axes before `transform`. A tile ("Tile..." in the
/// file: a square of a large terrain) stays a part of its own, so what is out of view is not drawn.
struct ModelPart {
    std::string name;
    glm::mat4 transform{1.0f};
    bool wheel = false;
    std::vector<ModelVertex> vertices;
};

/// A model as read from a binary glTF file: the static parts merged into one ("Body", first), the
/// tiles and wheels apart in the order of their names, the
/// default colour of its paint and its bounds. Plain data, no GL; copyable.
struct ModelData {
    std::vector<ModelPart> parts;
    glm::vec3 paint{0.8f};
    glm::vec3 boundsMin{0.0f};
    glm::vec3 boundsMax{0.0f};
    /// True for the stand-in of a model that could not be read.
    bool standIn = false;

    size_t TriangleCount() const;
};

/// Reads models from binary glTF (.glb): meshes of triangles with base-colour materials (a material
/// named "Paint" is the paint, "lamp..." and "taillight..." are lamp glass), any node hierarchy. Stateless;
/// thread-safe.
class ModelFile {
public:
    /// Parses the bytes of a .glb; nullopt and a one-line `error` for a malformed or truncated file,
    /// or one without any triangles.
    static std::optional<ModelData> Parse(const std::vector<unsigned char>& bytes, std::string& error);
    /// Reads and parses `file`; nullopt and a one-line `error` naming the file when it cannot.
    static std::optional<ModelData> Load(const std::filesystem::path& file, std::string& error);
    /// What is drawn instead of a model that cannot be read: a magenta and black checked crate of
    /// 2 m, so the fault shows in the picture.
    static ModelData StandIn();
};

}  // namespace engine
