#pragma once

#include <functional>
#include <glm/mat3x3.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <string>
#include <vector>

#include "engine/render/RenderQuality.h"
#include "engine/render/RenderScene.h"
#include "engine/render/gl/ModelLibrary.h"
#include "engine/render/gl/ShaderProgram.h"
#include "engine/render/gl/WorldCache.h"

namespace engine {

/// What the last drawn frame cost: GL draw calls and triangles, the shadow pass included.
struct RenderStats {
    int drawCalls = 0;
    size_t triangles = 0;
};

/// Draws a RenderScene with OpenGL ES 3.0: a shadow map of the first light around where the camera
/// looks, then an endless grass field, the models (vertex-coloured, their wheels turned and steered
/// as the scene's wheels stand) and the solid boxes, flat-shaded by the lights, up to four spot lights
/// (headlights, in the same pass, without shadows) and a sky-tinted ambient term, with shadows; under
/// a night sky lamp glass glows, fading into the fog towards the draw distance; then the sky as a
/// gradient dome with a glow round the sun, and the translucent boxes last. Rain greys the sky, dims
/// the light and brings the fog in. Models are read on first use (ModelLibrary): an unreadable one is
/// one error line through the error sink and a stand-in crate in the picture. The camera's field of
/// view spans the viewport's narrower side. A scene with nothing in it to see (no camera placed, no
/// model, no box: the logo) is only the sky's zenith colour, and so is anything drawn before Init:
/// that costs one clear and no shader, which keeps the game's first frame as cheap as a window's.
/// Models of the same kind (the traffic cars, the trees) are drawn instanced: in each pass one draw
/// call per part of a kind, their transforms and paints in an instance buffer kept from frame to
/// frame; where the instanced shaders cannot be built each model is drawn on its own, to the same
/// picture. What it costs follows a RenderQuality (SetQuality): the shadow map's size, or no shadow
/// map and soft blobs under the four vehicles nearest the camera, and the draw distance the models
/// are drawn to and the fog closes at.
/// A world that stays the same from frame to frame (a menu's showroom while nobody drags it) is
/// drawn once more into a picture of its own (WorldCache) and from then on copied, until anything
/// drawn of it changes; the caller says whether it still needs the world's depth after Draw (the
/// guidance tests against it), and only a frame that does not may be a copy.
/// Needs a current GL context from Init (or the first Draw) to destruction, on that context's thread.
class SceneRenderer {
public:
    using ErrorSink = ModelLibrary::ErrorSink;

    SceneRenderer() = default;
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    /// Builds the shaders, meshes and the shadow map; false with a message when the context cannot.
    bool Init(std::string& error);
    bool ready() const { return m_ready; }
    /// Whether `scene` has nothing to see, so Draw only clears.
    static bool ShowsNothing(const RenderScene& scene);
    /// Clears and draws `scene` into the bound framebuffer's `viewport`; model load errors go to
    /// `errors` (once per model). Without `depthAfter` a world unchanged since the last frames may be
    /// copied from the kept picture, leaving the depth buffer cleared instead of the world's.
    void Draw(const RenderScene& scene, glm::ivec2 viewport, const ErrorSink& errors = {},
              bool depthAfter = true);
    const RenderStats& lastStats() const { return m_stats; }
    /// Whether models of one kind are drawn instanced: true after Init when the context can.
    bool instancing() const { return m_instancing; }
    /// Draws each model on its own even where instancing works (false), or instanced again where it
    /// works (true): the same picture either way.
    void SetInstancing(bool on) { m_instancing = on && m_canInstance; }
    /// Draws every frame anew even when the world has not changed (false), or copies an unchanged
    /// world again (true, the default): the same picture either way.
    void SetReuse(bool on) {
        m_reuse = on;
        if (!on) m_cache.Release();
    }
    /// Whether the last Draw copied the kept picture instead of drawing the world.
    bool lastReused() const { return m_lastReused; }
    /// Draws from the next frame on at `quality` (its render scale is the window's business). A new
    /// shadow map size is allocated here when the renderer is ready, else by Init. Default: High.
    void SetQuality(const RenderQuality& quality);
    const RenderQuality& quality() const { return m_quality; }

private:
    /// A model of the scene with what both passes need of it, resolved once a frame.
    struct Item {
        const GpuModel* gpu;
        const RenderModel* model;
        glm::mat4 matrix;
        glm::vec3 center;
        float radius;
    };
    struct Near {
        float distance;  // from the camera to the model's centre
        const Item* item;
        int kind = 0;  // which of the pass's model kinds, numbered as they first come
        int rank = 0;  // where it stood in the pass's order
    };
    /// What one instance of a model part hands the instanced shaders, as the instance buffer holds it.
    struct Instance {
        glm::mat4 model;
        glm::mat3 normalMatrix;
        glm::vec3 paint;
    };
    /// One instanced draw: a part of a model kind, over a run of the instance buffer.
    struct Batch {
        const GpuModel* gpu;
        const GpuModel::Part* part;
        int first;
        int count;
    };
    // Where each program's uniforms are, found once after the programs are linked.
    struct LitUniforms {
        int shadowMap = -1;
        int viewProj = -1;
        int lightViewProj = -1;
        int eye = -1;
        int ambient = -1;
        int fog = -1;
        int fogDensity = -1;
        int lightDir = -1;
        int lightColor = -1;
        int spotPos = -1;
        int spotDir = -1;
        int spotColor = -1;
        int spotCone = -1;
        int lampsLit = -1;
        int model = -1;
        int normalMatrix = -1;
        int color = -1;
        int paint = -1;
    };
    struct SkyUniforms {
        int invViewProj = -1;
        int eye = -1;
        int bottom = -1;
        int zenith = -1;
        int horizon = -1;
        int sunDir = -1;
        int sunColor = -1;
        int rain = -1;
    };
    struct DepthUniforms {
        int lightViewProj = -1;
        int model = -1;
    };

    /// The lit shader, one program for each number of lights (0-4) and cones (0-4) a frame has,
    /// built on first use.
    struct LitVariant {
        ShaderProgram program;
        LitUniforms at;
        bool built = false;
        bool failed = false;
    };
    /// What the passes of one frame share: the target, the camera, the lights and cones as the lit
    /// shader takes them, the fog, the shadow map's square and the lit variant in use.
    struct Frame {
        int target = 0;  // the framebuffer bound when Draw was called
        glm::ivec2 viewport{0};
        RenderCamera cam;
        float aspect = 1.0f;
        glm::vec3 lookAt{0.0f};
        float fovY = 1.0f;
        glm::mat4 viewProj{1.0f};
        float rain = 0.0f;
        int lightCount = 0;
        glm::vec3 dirs[4]{}, colors[4]{};
        glm::vec3 sunDir{0, -1, 0};
        int spotCount = 0;
        glm::vec3 spotPos[4]{}, spotDir[4]{}, spotColor[4]{}, spotCone[4]{};
        glm::vec3 ambient{0.0f};
        glm::vec3 fogColor{0.0f};
        float fogDensity = 0.0f;
        float drawDistance = 0.0f;
        /// The blob shadows: the ground quad's transform and darkness for each.
        int blobCount = 0;
        glm::mat4 blobModel[4]{};
        float blobStrength[4]{};
        glm::vec3 focus{0.0f};  // the shadow map's centre on the ground
        glm::mat4 lightViewProj{1.0f};
        bool shadows = false;
        const LitVariant* lit = nullptr;
        /// The ground's variant of the same lights and cones.
        const LitVariant* ground = nullptr;
        /// The instanced lit variant, or null when models are drawn one by one this frame.
        const LitVariant* litInstanced = nullptr;
    };
    Frame Prepare(const RenderScene& scene, glm::ivec2 viewport, const ErrorSink& errors);
    /// The passes of one frame into the bound framebuffer.
    void DrawPasses(const RenderScene& scene, glm::ivec2 viewport, const ErrorSink& errors);
    void ShadowPass(const RenderScene& scene, const Frame& f);
    void OpaquePass(const RenderScene& scene, const Frame& f);
    void SkyPass(const RenderScene& scene, const Frame& f);
    /// The lowest row (NDC y) where the sky can show over the ground; -1 when it may show anywhere.
    static float SkyBottom(const RenderScene& scene, const Frame& f);
    void TranslucentPass(const RenderScene& scene, const Frame& f);
    void DrawPart(const GpuModel::Part& part);
    /// Groups `order` by model kind (kinds in the order they first come, each kept in its order),
    /// fills the instance buffer `buffer` and the batches with what passes `keep`, and uploads it.
    template <typename Keep>
    void BuildBatches(std::vector<Near>& order, int buffer, bool depthOnly, const Keep& keep);
    /// Draws the batches built last, instanced; `depthOnly` binds only the transforms.
    void DrawBatches(int buffer, bool depthOnly);
    /// Sets what every lit draw of the frame shares on `variant`'s program, which it leaves in use.
    void UseLit(const LitVariant& variant, const RenderScene& scene, const Frame& f);
    void DrawBox(const RenderBox& box, const LitUniforms& litAt);
    /// `shadows`: the variant that reads the shadow map; `ground`: the ground's own, with the grass pattern.
    static std::string LitSource(int lights, int spots, bool shadows, bool ground = false);
    static std::string LitVertexSource(bool instanced);
    static void FindUniforms(const ShaderProgram& lit, LitUniforms& at);
    /// The variant for this many lights and cones, with the shadow map or with blobs; the shadowed
    /// sun-only one when it cannot be built (the reason goes to `errors` once).
    const LitVariant& Lit(int lights, int spots, bool shadows, const ErrorSink& errors);
    /// The ground's variant (with the grass pattern) for this many lights and cones, with the shadow
    /// map or without; the shadowed sun-only one when it cannot be built.
    const LitVariant& Ground(int lights, int spots, bool shadows, const ErrorSink& errors);
    /// The variant of `table` for this many lights and cones, built on first use (`what` names it
    /// in the one error line a failed build gives); the table's sun-only one when it cannot be built.
    const LitVariant& Variant(LitVariant (&table)[2][5][5], bool instanced, bool ground, int lights, int spots,
                              bool shadows, const char* what, const ErrorSink& errors);
    /// The instanced variant for this many lights and cones, the instanced sun-only one when it
    /// cannot be built.
    const LitVariant& LitInstanced(int lights, int spots, bool shadows, const ErrorSink& errors);
    /// Fills the frame's blobs from the vehicles (models with wheels) nearest the camera.
    void FindBlobs(Frame& f) const;
    /// The blobs, over the solid world and under the sky and the glass.
    void BlobPass(const Frame& f);
    void AllocateShadowMap();

    ShaderProgram m_sky;
    /// [with the shadow map][lights][cones]
    LitVariant m_litVariants[2][5][5];
    LitVariant m_litInstanced[2][5][5];
    LitVariant m_groundVariants[2][5][5];
    ShaderProgram m_depth;
    ShaderProgram m_blob;
    bool m_blobReady = false;
    int m_blobViewProj = -1;
    int m_blobModelAt = -1;
    int m_blobStrengthAt = -1;
    ShaderProgram m_depthInstanced;
    int m_depthInstancedViewProj = -1;
    SkyUniforms m_skyAt;
    DepthUniforms m_depthAt;
    std::vector<Item> m_items;
    std::vector<Near> m_order;             // the visible models of the main pass, nearest first
    std::vector<Near> m_casters;           // the models of the shadow pass
    std::vector<const GpuModel*> m_kinds;  // the model kinds of the pass being batched
    std::vector<Instance> m_instances;
    std::vector<Batch> m_batches;
    /// The instance buffers of the shadow pass (0) and the lit pass (1), and what each can hold.
    unsigned m_instanceVbo[2] = {0, 0};
    size_t m_instanceCapacity[2] = {0, 0};
    bool m_canInstance = false;
    bool m_instancing = false;
    ModelLibrary m_models;
    RenderStats m_stats;
    unsigned m_vao = 0;
    unsigned m_vbo = 0;
    unsigned m_skyVao = 0;
    unsigned m_shadowFbo = 0;
    unsigned m_shadowMap = 0;
    WorldCache m_cache;
    /// The fingerprint of the last frame drawn.
    uint64_t m_lastFingerprint = 0;
    bool m_reuse = true;
    bool m_lastReused = false;
    int m_shadowSize = 1;  // the side the shadow map is allocated at
    RenderQuality m_quality;
    bool m_ready = false;
};

}  // namespace engine
