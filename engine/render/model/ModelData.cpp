/*
 * Turns the bytes of a binary glTF file into flat lists of coloured triangles. Parse walks the
 * node tree with a stack, multiplying the matrices down, and AppendMesh fetches the corners
 * through ReadIndex and ReadVec3. Static meshes are baked into one part in model space, while
 * wheels and tiles keep their own space and a transform. Bounds runs last, since it measures the
 * finished parts. Failures travel up as false or nullopt, with the text in error.
 */
#include "engine/render/model/ModelData.h"

#define TINYGLTF_IMPLEMENTATION
#define TINYGLTF_NO_STB_IMAGE
#define TINYGLTF_NO_STB_IMAGE_WRITE
#define TINYGLTF_NO_EXTERNAL_IMAGE
#include <tiny_gltf.h>

#include <algorithm>
#include <fstream>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/gtx/transform.hpp>

namespace engine {

namespace {

// A full matrix of 16 values wins over separate translation, rotation and scale. Both glTF and glm
// store matrices column by column, so the values are copied straight across. Absent fields are
// empty and leave the identity as it is.
glm::mat4 NodeMatrix(const tinygltf::Node& node) {
    if (node.matrix.size() == 16) {
        glm::mat4 m;
        for (int i = 0; i < 16; ++i)
            glm::value_ptr(m)[i] = static_cast<float>(node.matrix[static_cast<size_t>(i)]);
        return m;
    }
    glm::mat4 m(1.0f);
    if (node.translation.size() == 3)
        m = glm::translate(glm::vec3(node.translation[0], node.translation[1], node.translation[2]));
    // glTF stores a quaternion as x, y, z, w, while this constructor takes w first, hence index 3
    // in front. Multiplying on the right makes scale act on a point first, then rotation, then
    // translation.
    if (node.rotation.size() == 4)
        m *= glm::mat4_cast(
            glm::quat(static_cast<float>(node.rotation[3]), static_cast<float>(node.rotation[0]),
                      static_cast<float>(node.rotation[1]), static_cast<float>(node.rotation[2])));
    if (node.scale.size() == 3) m *= glm::scale(glm::vec3(node.scale[0], node.scale[1], node.scale[2]));
    return m;
}

/// Reads element `i` of a float VEC3 accessor, or of an index accessor; false when out of range.
bool ReadVec3(const tinygltf::Model& model, const tinygltf::Accessor& a, size_t i, glm::vec3& out) {
    if (a.type != TINYGLTF_TYPE_VEC3 || a.componentType != TINYGLTF_COMPONENT_TYPE_FLOAT) return false;
    if (a.bufferView < 0 || static_cast<size_t>(a.bufferView) >= model.bufferViews.size()) return false;
    const tinygltf::BufferView& view = model.bufferViews[static_cast<size_t>(a.bufferView)];
    if (view.buffer < 0 || static_cast<size_t>(view.buffer) >= model.buffers.size()) return false;
    const std::vector<unsigned char>& data = model.buffers[static_cast<size_t>(view.buffer)].data;
    // A byteStride of 0 means tightly packed, so the step is 12 bytes, three floats. With
    // interleaved data of stride 24, element 2 starts 48 bytes past the two offsets.
    const size_t stride = view.byteStride != 0 ? view.byteStride : 12;
    const size_t at = view.byteOffset + a.byteOffset + i * stride;
    // The element has to end inside the buffer as well as inside its view, because the view's
    // length comes from the file and may claim more than the buffer holds.
    if (i >= a.count || at + 12 > data.size() || at + 12 > view.byteOffset + view.byteLength) return false;
    std::memcpy(&out, data.data() + at, 12);
    return true;
}

bool ReadIndex(const tinygltf::Model& model, const tinygltf::Accessor& a, size_t i, uint32_t& out) {
    if (a.type != TINYGLTF_TYPE_SCALAR) return false;
    if (a.bufferView < 0 || static_cast<size_t>(a.bufferView) >= model.bufferViews.size()) return false;
    const tinygltf::BufferView& view = model.bufferViews[static_cast<size_t>(a.bufferView)];
    if (view.buffer < 0 || static_cast<size_t>(view.buffer) >= model.buffers.size()) return false;
    const std::vector<unsigned char>& data = model.buffers[static_cast<size_t>(view.buffer)].data;
    // Any component type but the three unsigned integer ones gives 0, which the next check turns
    // into a failure.
    const size_t size = a.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT     ? 4
                        : a.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT ? 2
                        : a.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE  ? 1
                                                                                    : 0;
    if (size == 0) return false;
    const size_t at = view.byteOffset + a.byteOffset + i * (view.byteStride != 0 ? view.byteStride : size);
    if (i >= a.count || at + size > data.size() || at + size > view.byteOffset + view.byteLength)
        return false;
    out = 0;
    if (size == 4) std::memcpy(&out, data.data() + at, 4);
    if (size == 2) {
        uint16_t v = 0;
        std::memcpy(&v, data.data() + at, 2);
        out = v;
    }
    if (size == 1) out = data[at];
    return true;
}

/// Appends the triangles of `mesh`, transformed by `m`, to `part`; false with `error` on bad data.
bool AppendMesh(const tinygltf::Model& model, const tinygltf::Mesh& mesh, const glm::mat4& m, ModelPart& part,
                glm::vec3& paint, std::string& error) {
    for (const tinygltf::Primitive& prim : mesh.primitives) {
        // Points, lines, strips and fans are skipped without an error; a mode of -1, meaning none
        // was set, counts as triangles.
        if (prim.mode != TINYGLTF_MODE_TRIANGLES && prim.mode != -1) continue;
        const auto pos = prim.attributes.find("POSITION");
        if (pos == prim.attributes.end() || pos->second < 0 ||
            static_cast<size_t>(pos->second) >= model.accessors.size()) {
            error = "a primitive of mesh \"" + mesh.name + "\" has no positions";
            return false;
        }
        const tinygltf::Accessor& positions = model.accessors[static_cast<size_t>(pos->second)];
        glm::vec4 color(1.0f);
        if (prim.material >= 0 && static_cast<size_t>(prim.material) < model.materials.size()) {
            const tinygltf::Material& mat = model.materials[static_cast<size_t>(prim.material)];
            const auto& f = mat.pbrMetallicRoughness.baseColorFactor;
            // The file's alpha is dropped, since the vertex alpha tells the kind of surface: 1
            // plain, 0.5 lamp glass, 0 paint.
            if (f.size() >= 3) color = glm::vec4(f[0], f[1], f[2], 1.0);
            // The material's own colour becomes the default paint of the whole model, so with
            // several such materials the last one read wins. The vertices turn white, so that
            // multiplying by the paint gives exactly the paint.
            if (mat.name.rfind("Paint", 0) == 0) {
                paint = glm::vec3(color);
                color = glm::vec4(1.0f, 1.0f, 1.0f, 0.0f);
            } else if (mat.name.rfind("lamp", 0) == 0 || mat.name.rfind("taillight", 0) == 0) {
                color.a = ModelVertex::kLampAlpha;
            }
        }
        const bool indexed = prim.indices >= 0;
        if (indexed && static_cast<size_t>(prim.indices) >= model.accessors.size()) {
            error = "mesh \"" + mesh.name + "\" names a missing index accessor";
            return false;
        }
        const size_t count =
            indexed ? model.accessors[static_cast<size_t>(prim.indices)].count : positions.count;
        // Takes whole triangles only: a count of 7 gives two and leaves out the seventh corner.
        for (size_t t = 0; t + 2 < count; t += 3) {
            glm::vec3 p[3];
            for (size_t k = 0; k < 3; ++k) {
                uint32_t index = static_cast<uint32_t>(t + k);
                if (indexed &&
                    !ReadIndex(model, model.accessors[static_cast<size_t>(prim.indices)], t + k, index)) {
                    error = "mesh \"" + mesh.name + "\" has an unreadable index";
                    return false;
                }
                if (!ReadVec3(model, positions, index, p[k])) {
                    error = "mesh \"" + mesh.name + "\" has an unreadable position";
                    return false;
                }
                p[k] = glm::vec3(m * glm::vec4(p[k], 1.0f));
            }
            // Taken from corners already moved by m, so rotation and uneven scale are in it
            // without a separate normal matrix. Normals stored in the file are not read.
            glm::vec3 n = glm::cross(p[1] - p[0], p[2] - p[0]);
            const float len = glm::length(n);
            // The length is twice the triangle's area. Skipping tiny ones also keeps the next line
            // from dividing by zero.
            if (len < 1e-9f) continue;  // a sliver: nothing to see
            n /= len;
            for (const glm::vec3& q : p) part.vertices.push_back({q, n, color});
        }
    }
    return true;
}

// Vertices go through their part's transform, so wheels and tiles count where they stand in the
// model. The first vertex seeds both corners, as starting from the zero defaults would pull the
// origin into the box. Without vertices the bounds stay as they were.
void Bounds(ModelData& data) {
    bool first = true;
    for (const ModelPart& part : data.parts)
        for (const ModelVertex& v : part.vertices) {
            const glm::vec3 p = glm::vec3(part.transform * glm::vec4(v.position, 1.0f));
            data.boundsMin = first ? p : glm::min(data.boundsMin, p);
            data.boundsMax = first ? p : glm::max(data.boundsMax, p);
            first = false;
        }
}

}  // namespace

size_t ModelData::TriangleCount() const {
    size_t n = 0;
    for (const ModelPart& p : parts) n += p.vertices.size() / 3;
    return n;
}

// Works in stages: decode the container, flatten the node tree, order the parts, measure them. A
// failure at any stage gives up the whole model instead of returning what was read so far.
std::optional<ModelData> ModelFile::Parse(const std::vector<unsigned char>& bytes, std::string& error) {
    tinygltf::TinyGLTF loader;
    loader.SetImageLoader(
        [](tinygltf::Image*, const int, std::string*, std::string*, int, int, const unsigned char*, int,
           void*) {
            return true;  // models carry no textures; any image is ignored
        },
        nullptr);
    tinygltf::Model model;
    std::string err, warn;
    // The loader takes its length as an unsigned int, so larger input is refused before the cast
    // could cut the size short.
    if (bytes.size() > std::numeric_limits<unsigned int>::max() ||
        !loader.LoadBinaryFromMemory(&model, &err, &warn, bytes.data(),
                                     static_cast<unsigned int>(bytes.size()))) {
        error = err.empty() ? "not a binary glTF file" : err;
        // Loader messages can span several lines; newlines become blanks and trailing ones are
        // stripped to keep the error on one line.
        std::replace(error.begin(), error.end(), '\n', ' ');
        while (!error.empty() && error.back() == ' ') error.pop_back();
        return std::nullopt;
    }

    ModelData data;
    ModelPart body;
    body.name = "Body";
    // Walk the default scene's node trees (every node when the file names no scene).
    std::vector<std::pair<int, glm::mat4>> stack;
    // A default scene of -1 means the file names none, and scene 0 is tried. All nodes become
    // roots only when the chosen index is not in the file.
    const int sceneIndex = model.defaultScene >= 0 ? model.defaultScene : 0;
    if (static_cast<size_t>(sceneIndex) < model.scenes.size()) {
        for (int n : model.scenes[static_cast<size_t>(sceneIndex)].nodes)
            stack.emplace_back(n, glm::mat4(1.0f));
    } else {
        for (size_t n = 0; n < model.nodes.size(); ++n)
            stack.emplace_back(static_cast<int>(n), glm::mat4(1.0f));
    }
    // Counts the nodes taken off the stack. For a file of 10 nodes the limit below is 4 * 10 + 16
    // = 56, so the 57th visit fails.
    size_t visited = 0;
    while (!stack.empty()) {
        const auto [index, parent] = stack.back();
        stack.pop_back();
        // A cycle in the node graph would never end: no sane model has more visits than nodes.
        if (index < 0 || static_cast<size_t>(index) >= model.nodes.size() ||
            ++visited > 4 * model.nodes.size() + 16) {
            error = "the node tree is broken";
            return std::nullopt;
        }
        const tinygltf::Node& node = model.nodes[static_cast<size_t>(index)];
        const glm::mat4 world = parent * NodeMatrix(node);
        // Children are pushed before the mesh test, so a node without a mesh still hands its
        // transform down to them.
        for (int child : node.children) stack.emplace_back(child, world);
        if (node.mesh < 0) continue;
        if (static_cast<size_t>(node.mesh) >= model.meshes.size()) {
            error = "node \"" + node.name + "\" names a missing mesh";
            return std::nullopt;
        }
        const tinygltf::Mesh& mesh = model.meshes[static_cast<size_t>(node.mesh)];
        const bool wheel = node.name.rfind("Wheel", 0) == 0;
        // Wheels and tiles are read with the identity, which leaves their vertices in their own
        // space, and world becomes the part's transform. Other meshes are baked with world into
        // body, whose own transform stays the identity; applying world there too would move them
        // twice.
        if (wheel || node.name.rfind("Tile", 0) == 0) {
            ModelPart part;
            part.name = node.name;
            part.wheel = wheel;
            part.transform = world;
            if (!AppendMesh(model, mesh, glm::mat4(1.0f), part, data.paint, error)) return std::nullopt;
            if (!part.vertices.empty()) data.parts.push_back(std::move(part));
        } else if (!AppendMesh(model, mesh, world, body, data.paint, error)) {
            return std::nullopt;
        }
    }
    // Inserted only after the walk, when all static meshes have been merged. A model made of tiles
    // or wheels alone gets no body, which the sort below allows for.
    if (!body.vertices.empty()) data.parts.insert(data.parts.begin(), std::move(body));
    // Past this check at least one part has a triangle, so Bounds has a vertex to start from.
    if (data.TriangleCount() == 0) {
        error = "the file holds no triangles";
        return std::nullopt;
    }
    // The body first, then the tiles and wheels in the order of their names, whatever the file's order.
    std::stable_sort(data.parts.begin() + (data.parts.empty() || data.parts[0].name != "Body" ? 0 : 1),
                     data.parts.end(),
                     [](const ModelPart& a, const ModelPart& b) { return a.name < b.name; });
    Bounds(data);
    return data;
}

// Reads the whole file into memory, as Parse needs the bytes in one piece, and puts the path in
// front of Parse's message.
std::optional<ModelData> ModelFile::Load(const std::filesystem::path& file, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = file.string() + ": cannot be read";
        return std::nullopt;
    }
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::optional<ModelData> data = Parse(bytes, error);
    if (!data) error = file.string() + ": " + error;
    return data;
}

// Built from numbers alone, so it needs no file. Six faces of four squares with two triangles each
// make 48 triangles, spanning -1 to 1 in x and z and 0 to 2 in y.
ModelData ModelFile::StandIn() {
    ModelData data;
    data.standIn = true;
    ModelPart part;
    part.name = "StandIn";
    // A 2 m crate on the ground, each face split in four squares of alternating magenta and black.
    const glm::vec4 colors[2] = {{1.0f, 0.0f, 1.0f, 1.0f}, {0.05f, 0.05f, 0.05f, 1.0f}};
    const glm::vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (int a = 0; a < 3; ++a)
        for (float s : {-1.0f, 1.0f}) {
            const glm::vec3 n = axes[a] * s;
            // Only u takes the sign s, so that u cross w points outward on both sides and the
            // corners wind the same way seen from outside. For a = 0 and s = -1, u = (0, -1, 0)
            // and w = (0, 0, 1) give (-1, 0, 0), which is n.
            const glm::vec3 u = axes[(a + 1) % 3] * s;
            const glm::vec3 w = axes[(a + 2) % 3];
            for (int i = 0; i < 2; ++i)
                for (int j = 0; j < 2; ++j) {
                    // The centre of one 1 m square: the face's centre n, moved half a metre along
                    // u and w, then lifted by 1 so the crate stands on y = 0.
                    const glm::vec3 c = n + u * (i - 0.5f) + w * (j - 0.5f) + glm::vec3(0, 1, 0);
                    const glm::vec3 p[4] = {c - u * 0.5f - w * 0.5f, c + u * 0.5f - w * 0.5f,
                                            c + u * 0.5f + w * 0.5f, c - u * 0.5f + w * 0.5f};
                    // Neighbouring squares on a face differ by one in i or j, which flips the
                    // parity and so the colour.
                    const glm::vec4 color = colors[(i + j + a) % 2];
                    for (int k : {0, 1, 2, 0, 2, 3}) part.vertices.push_back({p[k], n, color});
                }
        }
    data.parts.push_back(std::move(part));
    Bounds(data);
    return data;
}

}  // namespace engine
