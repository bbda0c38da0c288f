#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/render/model/ModelData.h"

namespace engine {

/// A model in GL buffers: one vertex array for all its parts, each part a range of it.
struct GpuModel {
    struct Part {
        glm::mat4 transform{1.0f};
        bool wheel = false;
        int first = 0;
        int count = 0;
        /// A sphere round the part's triangles, in the part's space.
        glm::vec3 center{0.0f};
        float radius = 0.0f;
    };
    unsigned vao = 0;
    unsigned vbo = 0;
    std::vector<Part> parts;
    glm::vec3 paint{0.8f};
    glm::vec3 boundsMin{0.0f};
    glm::vec3 boundsMax{0.0f};
    bool standIn = false;
};

/// The models the window build draws, read from assets/models/NAME.glb the first time a frame names
/// them (or made in code: ModelCatalog) and kept in GL buffers until destruction. A model that cannot be read is drawn as the
/// stand-in crate (ModelFile::StandIn) and reported once, as one error line through the sink.
/// Needs a current GL context from first use to destruction, on that context's thread.
class ModelLibrary {
public:
    using ErrorSink = std::function<void(const std::string&)>;

    ModelLibrary() = default;
    ~ModelLibrary();
    ModelLibrary(const ModelLibrary&) = delete;
    ModelLibrary& operator=(const ModelLibrary&) = delete;

    /// The model of `name`, loaded on first use; the stand-in when it cannot be read (`sink` hears why,
    /// the first time only). The reference stays valid until the library is destroyed.
    const GpuModel& Get(const std::string& name, const ErrorSink& sink);
    /// Uploads `data` as the model of `name`, replacing nothing already loaded (tests, generated meshes).
    const GpuModel& Add(const std::string& name, const ModelData& data);

private:
    std::map<std::string, GpuModel> m_models;
};

}  // namespace engine
