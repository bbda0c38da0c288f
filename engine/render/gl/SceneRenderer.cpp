#include "engine/render/gl/SceneRenderer.h"

#include <cstring>
#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <vector>

#include "engine/render/CameraView.h"
#include "engine/render/SceneFingerprint.h"

namespace engine {

namespace {

constexpr int kMaxLights = 4;
constexpr int kMaxSpots = static_cast<int>(RenderScene::kMaxSpotLights);
static_assert(kMaxSpots == 4, "the lit shader declares four spot lights");
constexpr float kGroundExtent = 6000.0f;
/// The ground's centre keeps to a grid of this step (metres) under the camera.
constexpr float kGroundSnap = 40.0f;
/// The draw distance: the fog is all but complete there in clear weather.
constexpr float kFar = CameraView::kFar;
constexpr int kMaxBlobs = 4;
/// Half the side of the square the shadow map covers, metres, around where the camera looks.
constexpr float kShadowRadius = 40.0f;

// The sky's rows from `u_bottom` (NDC) to the top of the screen. Each pixel's view direction, up to
// its length, is affine across the screen (the far point's coordinates less the eye's times its w),
// so it is worked out at the corners and interpolated.
const char* kSkyVertex = R"(#version 300 es
layout(location = 0) in vec2 a_pos;
uniform mat4 u_invViewProj;
uniform vec3 u_eye;
uniform float u_bottom;
out vec3 v_dir;
void main() {
    vec2 ndc = vec2(a_pos.x, mix(u_bottom, 1.0, a_pos.y));
    vec4 far = u_invViewProj * vec4(ndc, 1.0, 1.0);
    v_dir = far.xyz - u_eye * far.w;
    gl_Position = vec4(ndc, 1.0, 1.0);
}
)";

// The dome: the colour of each view direction, from the horizon up to the zenith, with the sun's glow.
const char* kSkyFragment = R"(#version 300 es
precision highp float;
in vec3 v_dir;
uniform vec3 u_zenith;
uniform vec3 u_horizon;
uniform vec3 u_sunDir;
uniform vec3 u_sunColor;
uniform float u_rain;
out vec4 o_color;
void main() {
    vec3 dir = normalize(v_dir);
    float up = clamp(dir.y, 0.0, 1.0);
    vec3 color = mix(u_horizon, u_zenith, sqrt(up));
    // The sun's disc and a glow round it, from powers made of products (cheap on any GPU).
    float s = max(dot(dir, -u_sunDir), 0.0);
    float s4 = s * s;
    s4 *= s4;
    float glow = s4 * s4 * s4;
    float disc = smoothstep(0.9993, 0.9997, s);
    color += u_sunColor * (disc * 1.5 + glow * 0.18) * (1.0 - u_rain);
    float grey = dot(color, vec3(0.3, 0.59, 0.11));
    color = mix(color, vec3(grey * 0.75 + 0.08), u_rain * 0.85);
    o_color = vec4(color, 1.0);
}
)";

// Reads position alone, from location 0, as the lit shader does, so the same vertex arrays serve
// both passes. Its matrices must match those of the lit pass, or shadows would part from the
// objects casting them.
const char* kDepthVertex = R"(#version 300 es
layout(location = 0) in vec3 a_pos;
uniform mat4 u_lightViewProj;
uniform mat4 u_model;
void main() { gl_Position = u_lightViewProj * (u_model * vec4(a_pos, 1.0)); }
)";

// Empty because the shadow framebuffer has no colour attachment: the rasteriser writes the depth
// without help.
const char* kDepthFragment = R"(#version 300 es
precision mediump float;
void main() {}
)";

// The lit vertex shader's inputs: a model's transform, normal matrix and paint come from uniforms
// for a model drawn on its own, or from the instance buffer for one of a batch.
const char* kLitVertexSingle = R"(#version 300 es
uniform mat4 u_model;
uniform mat3 u_normalMatrix;
uniform vec3 u_paint;
#define MODEL u_model
#define NORMAL_MATRIX u_normalMatrix
#define PAINT u_paint
)";

const char* kLitVertexInstanced = R"(#version 300 es
layout(location = 3) in mat4 i_model;
layout(location = 7) in mat3 i_normalMatrix;
layout(location = 10) in vec3 i_paint;
#define MODEL i_model
#define NORMAL_MATRIX i_normalMatrix
#define PAINT i_paint
)";

const char* kLitVertexBody = R"(
layout(location = 0) in vec3 a_pos;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec4 a_color;
uniform mat4 u_viewProj;
uniform mat4 u_lightViewProj;
uniform vec4 u_color;
out vec3 v_normal;
out vec3 v_world;
out vec4 v_color;
out vec4 v_shadow;
out float v_lamp;
void main() {
    vec4 world = MODEL * vec4(a_pos, 1.0);
    v_world = world.xyz;
    v_normal = NORMAL_MATRIX * a_normal;
    // Alpha 0 marks paint: the vertex colour is then tinted by the object's paint. Alpha one half
    // marks lamp glass.
    v_color = vec4(a_color.rgb * (a_color.a < 0.25 ? PAINT : vec3(1.0)), 1.0) * u_color;
    v_lamp = a_color.a > 0.25 && a_color.a < 0.75 ? 1.0 : 0.0;
    v_shadow = u_lightViewProj * world;
    gl_Position = u_viewProj * world;
}
)";

const char* kDepthVertexInstanced = R"(#version 300 es
layout(location = 0) in vec3 a_pos;
layout(location = 3) in mat4 i_model;
uniform mat4 u_lightViewProj;
void main() { gl_Position = u_lightViewProj * (i_model * vec4(a_pos, 1.0)); }
)";

// A blob shadow: a soft dark ellipse on the unit ground quad under a vehicle, blended over the road.
const char* kBlobVertex = R"(#version 300 es
layout(location = 0) in vec3 a_pos;
uniform mat4 u_viewProj;
uniform mat4 u_model;
out vec2 v_local;
void main() {
    v_local = a_pos.xz * 2.0;
    gl_Position = u_viewProj * (u_model * vec4(a_pos, 1.0));
}
)";

const char* kBlobFragment = R"(#version 300 es
precision mediump float;
in vec2 v_local;
uniform float u_strength;
out vec4 o_color;
void main() {
    float r = dot(v_local, v_local);
    o_color = vec4(0.0, 0.0, 0.0, (1.0 - smoothstep(0.3, 1.0, r)) * u_strength);
}
)";

/// Where the instance buffer's fields start in the vertex inputs: the transform's four columns,
/// then the normal matrix's three, then the paint.
constexpr GLuint kInstanceModel = 3;
constexpr GLuint kInstanceNormal = 7;
constexpr GLuint kInstancePaint = 10;
constexpr GLuint kInstanceEnd = 11;

const char* kLitFragment = R"(#version 300 es
precision highp float;
precision highp sampler2DShadow;
in vec3 v_normal;
in vec3 v_world;
in vec4 v_color;
in vec4 v_shadow;
in float v_lamp;
// LIGHTS and SPOTS, the numbers of lights and cones the frame has, are defined ahead of this source
// by the program variant: loops of a fixed length cost a software rasterizer far less than loops
// cut short by a uniform, and a frame without cones has no cone loop at all. GROUND is 1 in the
// ground's own variant, which alone draws the grass pattern: a branch on a uniform would have every
// pixel of a software rasterizer pay for it.
uniform vec3 u_lightDir[4];
uniform vec3 u_lightColor[4];
// Headlights: position, direction, colour, and per cone (cos of the outer and inner half-angles,
// 1 / range).
uniform vec3 u_spotPos[4];
uniform vec3 u_spotDir[4];
uniform vec3 u_spotColor[4];
uniform vec3 u_spotCone[4];
uniform float u_lampsLit;
uniform vec3 u_ambient;
uniform vec3 u_fog;
uniform float u_fogDensity;
uniform vec3 u_eye;
// SHADOWS is 1 where the sun's shadow map is drawn; without it (0) nothing is in shadow here, and
// the vehicles get soft blobs laid on the ground instead.
#if SHADOWS
uniform sampler2DShadow u_shadowMap;
#endif
out vec4 o_color;

#if SHADOWS
float Shadow(vec3 n) {
    vec3 p = v_shadow.xyz / v_shadow.w * 0.5 + 0.5;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    float slope = 1.0 - abs(dot(n, -u_lightDir[0]));
    p.z -= 0.0006 + 0.0025 * slope;
    // One filtered lookup: the comparison is blended over the four nearest texels.
    float s = texture(u_shadowMap, p);
    // Fade the shadow out towards the edge of the map, so its end does not show as a line.
    vec2 edge = abs(p.xy - 0.5) * 2.0;
    return mix(s, 1.0, smoothstep(0.8, 1.0, max(edge.x, edge.y)));
}
#else
float Shadow(vec3 n) { return 1.0; }
#endif

void main() {
    vec3 n = normalize(v_normal);
    vec3 base = v_color.rgb;
#if GROUND
    // Grass in broad patches and mown bands, so motion over the field reads without a grid.
    vec2 q = v_world.xz;
    float patches = sin(q.x * 0.021 + q.y * 0.009) * sin(q.y * 0.017 - q.x * 0.006);
    float bands = step(0.5, fract(q.x / 24.0 + q.y / 60.0));
    base *= 0.93 + 0.07 * patches + 0.025 * bands;
#endif
    // Sky-lit ambient, brighter on faces that look up.
    vec3 light = u_ambient * (0.72 + 0.28 * n.y);
    for (int i = 0; i < LIGHTS; ++i) {
        float d = max(dot(n, -u_lightDir[i]), 0.0);
        if (i == 0 && d > 0.0) d *= Shadow(n);
        light += u_lightColor[i] * d;
    }
#if SPOTS > 0
    for (int i = 0; i < SPOTS; ++i) {
        vec3 toLamp = u_spotPos[i] - v_world;
        float dist = length(toLamp);
        vec3 l = toLamp / max(dist, 0.001);
        float cone = smoothstep(u_spotCone[i].x, u_spotCone[i].y, dot(-l, u_spotDir[i]));
        float fade = clamp(1.0 - dist * u_spotCone[i].z, 0.0, 1.0);
        // The power lifts the grazing light on the road ahead, where a real beam reads brightest.
        light += u_spotColor[i] * (pow(max(dot(n, l), 0.0), 0.35) * cone * fade);
    }
#endif
    // A little below one, so a sunlit face keeps its colour instead of washing out.
    vec3 color = base * light * 0.8;
    // Lit lamps shine whatever light falls on them.
    color = mix(color, base * 1.2, v_lamp * u_lampsLit);
    // Fog from nothing at the camera to all at the draw distance (closer in rain), easing in and out.
    float t = clamp(length(v_world - u_eye) * u_fogDensity, 0.0, 1.0);
    o_color = vec4(mix(color, u_fog, t * t * (3.0 - 2.0 * t)), v_color.a);
}
)";

/// A unit cube (36 vertices, flat normals) followed by a unit ground quad (6 vertices, normal up).
std::vector<float> MeshData() {
    // Six floats per vertex, position then normal. Draw relies on the order: the cube is vertices
    // 0 to 35 and the ground quad 36 to 41, so anything new belongs at the end.
    std::vector<float> v;
    auto face = [&](glm::vec3 n, glm::vec3 u, glm::vec3 w) {
        // The face's centre, half a unit out along its normal. The corners go round from there,
        // and the two triangles share the diagonal from corner 0 to corner 2. They wind the right
        // way when u cross w equals n, as y cross z gives x for the first face; a swapped pair
        // would be culled in the main pass.
        const glm::vec3 c = n * 0.5f;
        const glm::vec3 p[4] = {c - u * 0.5f - w * 0.5f, c + u * 0.5f - w * 0.5f, c + u * 0.5f + w * 0.5f,
                                c - u * 0.5f + w * 0.5f};
        for (int i : {0, 1, 2, 0, 2, 3}) v.insert(v.end(), {p[i].x, p[i].y, p[i].z, n.x, n.y, n.z});
    };
    // Each face's (u, w) pair is ordered so its triangles wind counter-clockwise seen from outside.
    face({1, 0, 0}, {0, 1, 0}, {0, 0, 1});
    face({-1, 0, 0}, {0, 0, 1}, {0, 1, 0});
    face({0, 1, 0}, {0, 0, 1}, {1, 0, 0});
    face({0, -1, 0}, {1, 0, 0}, {0, 0, 1});
    face({0, 0, 1}, {1, 0, 0}, {0, 1, 0});
    face({0, 0, -1}, {0, 1, 0}, {1, 0, 0});
    // Pairs of x and z, ordered so that both triangles face up.
    const float q[6][2] = {{-0.5f, -0.5f}, {-0.5f, 0.5f}, {0.5f, 0.5f},
                           {-0.5f, -0.5f}, {0.5f, 0.5f},  {0.5f, -0.5f}};
    for (const auto& p : q) v.insert(v.end(), {p[0], 0.0f, p[1], 0.0f, 1.0f, 0.0f});
    return v;
}

/// The part of a model that `wheels` turns: the wheel nearest to the part's hub, sideways first.
const RenderWheel* NearestWheel(const std::vector<RenderWheel>& wheels, const glm::vec3& hub) {
    // Stays null only for an empty list. The result points into the caller's vector, so it is good
    // for as long as that vector is unchanged.
    const RenderWheel* best = nullptr;
    float bestDistance = 0.0f;
    for (const RenderWheel& w : wheels) {
        const glm::vec3 d = w.position - hub;
        // Sideways offset counts double and height not at all, which keeps a part on its own side
        // of the vehicle. A wheel 1 m further along on the same side scores 1.0, while one 0.6 m
        // across scores 0.36 * 4 = 1.44 and loses. On a tie the earlier wheel stays.
        const float distance = d.x * d.x * 4.0f + d.z * d.z;
        if (best == nullptr || distance < bestDistance) best = &w, bestDistance = distance;
    }
    return best;
}

// Applied right to left: scale, then rotation, then the move into the world. Another order would
// skew a rotated model or scale its position.
glm::mat4 ModelMatrix(const RenderModel& m) {
    return glm::translate(glm::mat4(1), m.position) * glm::mat4_cast(m.rotation) *
           glm::scale(glm::mat4(1), m.scale);
}

// A wheel's turn is applied before the part's own transform, so it goes round the part's origin,
// its hub. Spin about x comes first and steer about y second, so the axle swings with the
// steering. The hub is the translation column of part.transform, in the model's space, and wheel
// positions are compared with it there. With no wheels given, the part stays at rest.
glm::mat4 PartMatrix(const glm::mat4& model, const GpuModel::Part& part, const RenderModel& m) {
    glm::mat4 matrix = model * part.transform;
    if (part.wheel && !m.wheels.empty()) {
        if (const RenderWheel* w = NearestWheel(m.wheels, glm::vec3(part.transform[3]))) {
            matrix = matrix * glm::rotate(glm::mat4(1), w->steer, glm::vec3(0, 1, 0)) *
                     glm::rotate(glm::mat4(1), w->spin, glm::vec3(1, 0, 0));
        }
    }
    return matrix;
}

// Half the diagonal of the bounds times the largest scale, so under uneven scaling it errs on the
// large side. Unit bounds scaled by (1, 2, 1) give 0.87 * 2 = 1.73, where the true half diagonal
// is 1.22. The absolute values allow for mirrored scales.
float Radius(const GpuModel& g, const glm::vec3& scale) {
    const float s = std::max({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)});
    return 0.5f * glm::length(g.boundsMax - g.boundsMin) * s;
}

// The middle of the bounds in the world, since a model's origin may lie elsewhere, for instance at
// its foot.
glm::vec3 Center(const GpuModel& g, const glm::mat4& model) {
    return glm::vec3(model * glm::vec4((g.boundsMin + g.boundsMax) * 0.5f, 1.0f));
}

/// The paint a model is drawn with: its own, or its file's where it asks for none.
glm::vec3 PaintOfModel(const GpuModel& gpu, const RenderModel& m) {
    return glm::any(glm::lessThan(m.paint, glm::vec3(0.0f))) ? gpu.paint : m.paint;
}

glm::mat4 BoxMatrix(const RenderBox& b) {
    return glm::translate(glm::mat4(1), b.center) * glm::mat4_cast(b.rotation) *
           glm::scale(glm::mat4(1), b.size);
}

}  // namespace

SceneRenderer::~SceneRenderer() {
    if (m_instanceVbo[0] != 0) glDeleteBuffers(2, m_instanceVbo);
    if (m_vbo != 0) glDeleteBuffers(1, &m_vbo);
    if (m_vao != 0) glDeleteVertexArrays(1, &m_vao);
    if (m_skyVao != 0) glDeleteVertexArrays(1, &m_skyVao);
    if (m_shadowFbo != 0) glDeleteFramebuffers(1, &m_shadowFbo);
    if (m_shadowMap != 0) glDeleteTextures(1, &m_shadowMap);
}

bool SceneRenderer::Init(std::string& error) {
    if (!m_sky.Build(kSkyVertex, kSkyFragment, error) || !m_depth.Build(kDepthVertex, kDepthFragment, error))
        return false;
    LitVariant& day = m_litVariants[1][1][0];
    if (!day.program.Build(LitVertexSource(false).c_str(), LitSource(1, 0, true).c_str(), error)) return false;
    day.built = true;
    FindUniforms(day.program, day.at);
    LitVariant& dayGround = m_groundVariants[1][1][0];
    if (!dayGround.program.Build(LitVertexSource(false).c_str(), LitSource(1, 0, true, true).c_str(), error))
        return false;
    dayGround.built = true;
    FindUniforms(dayGround.program, dayGround.at);
    // Instancing where its shaders build (GLES 3 and WebGL 2 have it); else each model on its own.
    {
        std::string instancedError;
        LitVariant& dayInstanced = m_litInstanced[1][1][0];
        if (dayInstanced.program.Build(LitVertexSource(true).c_str(), LitSource(1, 0, true).c_str(),
                                       instancedError) &&
            m_depthInstanced.Build(kDepthVertexInstanced, kDepthFragment, instancedError)) {
            dayInstanced.built = true;
            FindUniforms(dayInstanced.program, dayInstanced.at);
            m_depthInstancedViewProj = m_depthInstanced.Uniform("u_lightViewProj");
            glGenBuffers(2, m_instanceVbo);
            m_canInstance = true;
        } else {
            dayInstanced.failed = true;
        }
        m_instancing = m_canInstance;
    }
    m_skyAt.invViewProj = m_sky.Uniform("u_invViewProj");
    m_skyAt.eye = m_sky.Uniform("u_eye");
    m_skyAt.bottom = m_sky.Uniform("u_bottom");
    m_skyAt.zenith = m_sky.Uniform("u_zenith");
    m_skyAt.horizon = m_sky.Uniform("u_horizon");
    m_skyAt.sunDir = m_sky.Uniform("u_sunDir");
    m_skyAt.sunColor = m_sky.Uniform("u_sunColor");
    m_skyAt.rain = m_sky.Uniform("u_rain");
    {
        std::string blobError;
        m_blobReady = m_blob.Build(kBlobVertex, kBlobFragment, blobError);
        m_blobViewProj = m_blob.Uniform("u_viewProj");
        m_blobModelAt = m_blob.Uniform("u_model");
        m_blobStrengthAt = m_blob.Uniform("u_strength");
    }
    m_depthAt.lightViewProj = m_depth.Uniform("u_lightViewProj");
    m_depthAt.model = m_depth.Uniform("u_model");
    const std::vector<float> mesh = MeshData();
    glGenVertexArrays(1, &m_vao);
    glBindVertexArray(m_vao);
    glGenBuffers(1, &m_vbo);
    glBindBuffer(GL_ARRAY_BUFFER, m_vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.size() * sizeof(float)), mesh.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float),
                          reinterpret_cast<const void*>(3 * sizeof(float)));
    // The sky is one band across the screen (x in NDC, y from its bottom row to the top), in an
    // array of its own.
    glGenVertexArrays(1, &m_skyVao);
    glBindVertexArray(m_skyVao);
    GLuint skyVbo = 0;
    glGenBuffers(1, &skyVbo);
    glBindBuffer(GL_ARRAY_BUFFER, skyVbo);
    const float band[] = {-1, 0, 1, 0, 1, 1, -1, 0, 1, 1, -1, 1};
    glBufferData(GL_ARRAY_BUFFER, sizeof(band), band, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
    glBindVertexArray(0);
    // The array keeps the buffer alive; the name can go.
    glDeleteBuffers(1, &skyVbo);

    // The shadow map: a depth texture compared in the shader, filtered for soft edges.
    glGenTextures(1, &m_shadowMap);
    glBindTexture(GL_TEXTURE_2D, m_shadowMap);
    AllocateShadowMap();
    glBindTexture(GL_TEXTURE_2D, m_shadowMap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &m_shadowFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, m_shadowFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, m_shadowMap, 0);
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    const GLenum complete = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glBindTexture(GL_TEXTURE_2D, 0);
    if (complete != GL_FRAMEBUFFER_COMPLETE) {
        error = "the shadow map's framebuffer is incomplete (" + std::to_string(complete) + ")";
        return false;
    }
    const GLenum status = glGetError();
    if (status != GL_NO_ERROR) {
        error = "GL error " + std::to_string(status) + " while creating the scene meshes";
        return false;
    }
    m_ready = true;
    return true;
}

void SceneRenderer::SetQuality(const RenderQuality& quality) {
    m_quality = quality;
    if (m_ready && m_quality.shadowMapSize > 0 && m_quality.shadowMapSize != m_shadowSize) AllocateShadowMap();
}

void SceneRenderer::AllocateShadowMap() {
    m_shadowSize = std::max(m_quality.shadowMapSize, 1);
    glBindTexture(GL_TEXTURE_2D, m_shadowMap);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, m_shadowSize, m_shadowSize, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_INT, nullptr);
    glBindTexture(GL_TEXTURE_2D, 0);
}

void SceneRenderer::FindBlobs(Frame& f) const {
    // The nearest vehicles, by insertion into a list of four.
    const Item* nearest[kMaxBlobs] = {};
    float distance[kMaxBlobs] = {};
    int count = 0;
    for (const Item& item : m_items) {
        if (item.model->wheels.empty()) continue;
        const float d = glm::distance(item.center, f.cam.position);
        int at = count;
        if (count == kMaxBlobs) {
            if (d >= distance[kMaxBlobs - 1]) continue;
            at = kMaxBlobs - 1;
        } else {
            ++count;
        }
        for (; at > 0 && distance[at - 1] > d; --at) nearest[at] = nearest[at - 1], distance[at] = distance[at - 1];
        nearest[at] = &item;
        distance[at] = d;
    }
    f.blobCount = count;
    for (int i = 0; i < count; ++i) {
        const Item& item = *nearest[i];
        // The model's footprint a little enlarged, a quarter metre over the bottom of its bounds
        // (the tyres sit a little into the road's box), turned and tilted with the vehicle.
        const glm::vec3 lo = item.gpu->boundsMin;
        const glm::vec3 hi = item.gpu->boundsMax;
        const glm::vec3 bottom{(lo.x + hi.x) * 0.5f, lo.y, (lo.z + hi.z) * 0.5f};
        const float lift = 0.25f / std::max(std::abs(item.model->scale.y), 0.01f);
        f.blobModel[i] = item.matrix * glm::translate(glm::mat4(1), bottom + glm::vec3(0, lift, 0)) *
                         glm::scale(glm::mat4(1), glm::vec3((hi.x - lo.x) * 1.4f, 1.0f, (hi.z - lo.z) * 1.2f));
        // Fading into the fog as the lit faces do, and fainter as clouds take the sun away.
        const float t = std::clamp(distance[i] * f.fogDensity, 0.0f, 1.0f);
        f.blobStrength[i] = 0.6f * (1.0f - t * t * (3.0f - 2.0f * t)) * (1.0f - 0.5f * f.rain);
    }
}

void SceneRenderer::BlobPass(const Frame& f) {
    if (f.blobCount == 0 || !m_blobReady) return;
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1.0f, -4.0f);
    m_blob.Use();
    glUniformMatrix4fv(m_blobViewProj, 1, GL_FALSE, glm::value_ptr(f.viewProj));
    glBindVertexArray(m_vao);
    for (int i = 0; i < f.blobCount; ++i) {
        glUniformMatrix4fv(m_blobModelAt, 1, GL_FALSE, glm::value_ptr(f.blobModel[i]));
        glUniform1f(m_blobStrengthAt, f.blobStrength[i]);
        glDrawArrays(GL_TRIANGLES, 36, 6);
        ++m_stats.drawCalls;
        m_stats.triangles += 2;
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    f.lit->program.Use();
}

void SceneRenderer::FindUniforms(const ShaderProgram& lit, LitUniforms& at) {
    at.shadowMap = lit.Uniform("u_shadowMap");
    at.viewProj = lit.Uniform("u_viewProj");
    at.lightViewProj = lit.Uniform("u_lightViewProj");
    at.eye = lit.Uniform("u_eye");
    at.ambient = lit.Uniform("u_ambient");
    at.fog = lit.Uniform("u_fog");
    at.fogDensity = lit.Uniform("u_fogDensity");
    at.lightDir = lit.Uniform("u_lightDir");
    at.lightColor = lit.Uniform("u_lightColor");
    at.spotPos = lit.Uniform("u_spotPos");
    at.spotDir = lit.Uniform("u_spotDir");
    at.spotColor = lit.Uniform("u_spotColor");
    at.spotCone = lit.Uniform("u_spotCone");
    at.lampsLit = lit.Uniform("u_lampsLit");
    at.model = lit.Uniform("u_model");
    at.normalMatrix = lit.Uniform("u_normalMatrix");
    at.color = lit.Uniform("u_color");
    at.paint = lit.Uniform("u_paint");
}

std::string SceneRenderer::LitSource(int lights, int spots, bool shadows, bool ground) {
    // The defines go straight after the #version line, which must come first.
    const std::string source = kLitFragment;
    const size_t line = source.find('\n') + 1;
    return source.substr(0, line) + "#define LIGHTS " + std::to_string(lights) + "\n#define SPOTS " +
           std::to_string(spots) + "\n#define SHADOWS " + (shadows ? "1" : "0") + "\n#define GROUND " +
           (ground ? "1" : "0") + "\n" + source.substr(line);
}

std::string SceneRenderer::LitVertexSource(bool instanced) {
    return std::string(instanced ? kLitVertexInstanced : kLitVertexSingle) + kLitVertexBody;
}

const SceneRenderer::LitVariant& SceneRenderer::Variant(LitVariant (&table)[2][5][5], bool instanced, bool ground,
                                                        int lights, int spots, bool shadows, const char* what,
                                                        const ErrorSink& errors) {
    LitVariant& variant = table[shadows ? 1 : 0][lights][spots];
    if (variant.built) return variant;
    if (!variant.failed) {
        std::string error;
        if (variant.program.Build(LitVertexSource(instanced).c_str(), LitSource(lights, spots, shadows, ground).c_str(),
                                  error)) {
            variant.built = true;
            FindUniforms(variant.program, variant.at);
            return variant;
        }
        variant.failed = true;
        if (errors)
            errors(std::string("world: ") + what + " for " + std::to_string(lights) + " lights and " +
                   std::to_string(spots) + " cones: " + error);
    }
    return table[1][1][0];  // built by Init: the sun alone
}

const SceneRenderer::LitVariant& SceneRenderer::Ground(int lights, int spots, bool shadows, const ErrorSink& errors) {
    return Variant(m_groundVariants, false, true, lights, spots, shadows, "the ground's lit shader", errors);
}

const SceneRenderer::LitVariant& SceneRenderer::LitInstanced(int lights, int spots, bool shadows,
                                                             const ErrorSink& errors) {
    return Variant(m_litInstanced, true, false, lights, spots, shadows, "the instanced lit shader", errors);
}

const SceneRenderer::LitVariant& SceneRenderer::Lit(int lights, int spots, bool shadows, const ErrorSink& errors) {
    return Variant(m_litVariants, false, false, lights, spots, shadows, "the lit shader", errors);
}

// A placed camera is enough to draw ground and sky in an otherwise empty scene. Lights alone are
// not.
bool SceneRenderer::ShowsNothing(const RenderScene& scene) {
    return !scene.cameraPlaced && scene.models.empty() && scene.boxes.empty();
}

void SceneRenderer::Draw(const RenderScene& scene, glm::ivec2 viewport, const ErrorSink& errors, bool depthAfter) {
    m_stats = {};
    m_lastReused = false;
    if (!m_ready || ShowsNothing(scene)) {
        glClearColor(scene.sky.zenith.r, scene.sky.zenith.g, scene.sky.zenith.b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        return;
    }
    if (!m_reuse || depthAfter) {
        // A frame that is never a copy (the guidance over a level) is not fingerprinted either, and
        // the kept picture's memory goes back until a still world comes again.
        m_lastFingerprint = 0;
        m_cache.Release();
        DrawPasses(scene, viewport, errors);
        return;
    }
    int target = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &target);
    // The same world seen the same way into the same framebuffer draws the same picture.
    uint64_t fingerprint = SceneFingerprint(scene);
    // The quality tier changes the picture too (shadows, blobs, how far the models go).
    uint32_t distanceBits = 0;
    std::memcpy(&distanceBits, &m_quality.drawDistance, sizeof distanceBits);
    for (const uint64_t v : {static_cast<uint64_t>(viewport.x), static_cast<uint64_t>(viewport.y),
                             static_cast<uint64_t>(target), static_cast<uint64_t>(m_instancing),
                             static_cast<uint64_t>(m_quality.shadowMapSize),
                             static_cast<uint64_t>(m_quality.blobShadows), static_cast<uint64_t>(distanceBits)})
        fingerprint = (fingerprint ^ v) * 0x100000001b3ull;
    const bool unchanged = fingerprint == m_lastFingerprint;
    m_lastFingerprint = fingerprint;
    if (!unchanged) {
        DrawPasses(scene, viewport, errors);
        return;
    }
    if (!m_cache.Holds(fingerprint, viewport)) {
        // The second frame alike: drawn once more into the picture, which later frames copy.
        std::string error;
        if (!m_cache.ready() && !m_cache.Init(error)) {
            m_reuse = false;
            if (errors) errors("world: frames are drawn anew, the kept picture cannot be: " + error);
            DrawPasses(scene, viewport, errors);
            return;
        }
        if (!m_cache.BeginCapture(viewport)) {
            glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
            DrawPasses(scene, viewport, errors);
            return;
        }
        DrawPasses(scene, viewport, errors);
        m_cache.EndCapture(fingerprint);
    }
    m_cache.Show(target);
    m_lastReused = true;
    m_stats = {1, 1};
}

void SceneRenderer::DrawPasses(const RenderScene& scene, glm::ivec2 viewport, const ErrorSink& errors) {
    const Frame f = Prepare(scene, viewport, errors);
    ShadowPass(scene, f);
    OpaquePass(scene, f);
    BlobPass(f);
    SkyPass(scene, f);
    TranslucentPass(scene, f);
}

SceneRenderer::Frame SceneRenderer::Prepare(const RenderScene& scene, glm::ivec2 viewport, const ErrorSink& errors) {
    Frame f;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &f.target);
    f.viewport = viewport;

    f.cam = scene.camera;
    const CameraView camView = CameraView::Of(f.cam, viewport);
    f.aspect = camView.aspect;
    f.lookAt = camView.target;
    f.fovY = camView.fovY;
    f.viewProj = camView.viewProjection;

    f.rain = std::clamp(scene.rain, 0.0f, 1.0f);
    f.lightCount = static_cast<int>(std::min<size_t>(scene.lights.size(), kMaxLights));
    for (int i = 0; i < f.lightCount; ++i) {
        f.dirs[i] = scene.lights[static_cast<size_t>(i)].direction;
        // Clouds take most of the direct light away.
        f.colors[i] = scene.lights[static_cast<size_t>(i)].color * (1.0f - 0.55f * f.rain);
    }
    f.sunDir = f.lightCount > 0 ? f.dirs[0] : glm::vec3(0, -1, 0);
    f.spotCount = static_cast<int>(std::min<size_t>(scene.spotLights.size(), kMaxSpots));
    for (int i = 0; i < f.spotCount; ++i) {
        const RenderSpotLight& s = scene.spotLights[static_cast<size_t>(i)];
        const float half = glm::radians(std::clamp(s.angle, 1.0f, 170.0f) * 0.5f);
        f.spotPos[i] = s.position;
        f.spotDir[i] = glm::length(s.direction) > 1e-4f ? glm::normalize(s.direction) : glm::vec3(0, 0, 1);
        f.spotColor[i] = s.color;
        f.spotCone[i] = {std::cos(half), std::cos(half * 0.8f), 1.0f / std::max(s.range, 0.1f)};
    }
    f.ambient = scene.ambient * (1.0f - 0.15f * f.rain);
    const float grey = glm::dot(scene.sky.horizon, glm::vec3(0.3f, 0.59f, 0.11f));
    f.fogColor = glm::mix(scene.sky.horizon, glm::vec3(grey * 0.75f + 0.08f), f.rain * 0.85f);
    // Clear weather fogs out at the draw distance; rain closes it in to a few hundred metres.
    f.drawDistance = std::clamp(m_quality.drawDistance, 50.0f, kFar);
    f.fogDensity = glm::mix(1.0f / (0.95f * f.drawDistance), 1.0f / 420.0f, f.rain);

    // What to draw, resolved once for both passes, in a list kept from frame to frame.
    m_items.clear();
    for (const RenderModel& m : scene.models) {
        const GpuModel& gpu = m_models.Get(m.model, errors);
        const glm::mat4 matrix = ModelMatrix(m);
        m_items.push_back({&gpu, &m, matrix, Center(gpu, matrix), Radius(gpu, m.scale)});
    }
    // Room for as much as the passes could draw of these models, so a frame that sees more of them
    // than any before does not grow the lists.
    size_t parts = 0;
    for (const Item& item : m_items) parts += item.gpu->parts.size();
    m_order.reserve(m_items.size());
    m_casters.reserve(m_items.size());
    m_kinds.reserve(m_items.size());
    m_instances.reserve(parts);
    m_batches.reserve(parts);

    // The shadow map covers a square round the point on the ground the camera looks at, snapped to
    // its texels so the shadows' edges do not crawl as the camera moves.
    f.focus = f.lookAt;
    {
        const glm::vec3 d = f.lookAt - f.cam.position;
        if (d.y < -0.01f)
            f.focus = f.cam.position + d * std::min((f.cam.position.y - scene.groundHeight) / -d.y, 1.0f);
        f.focus = glm::mix(f.cam.position, f.focus, 0.6f);
        f.focus.y = scene.groundHeight;
    }
    const glm::vec3 lightUp = std::abs(f.sunDir.y) > 0.95f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    glm::mat4 lightView = glm::lookAt(f.focus - f.sunDir * 200.0f, f.focus, lightUp);
    {
        const float texel = 2.0f * kShadowRadius / static_cast<float>(m_shadowSize);
        glm::vec4 origin = lightView * glm::vec4(f.focus, 1.0f);
        const glm::vec2 snapped = glm::floor(glm::vec2(origin) / texel) * texel;
        lightView = glm::translate(glm::mat4(1), glm::vec3(snapped - glm::vec2(origin), 0.0f)) * lightView;
    }
    const glm::mat4 lightProj =
        glm::ortho(-kShadowRadius, kShadowRadius, -kShadowRadius, kShadowRadius, 1.0f, 420.0f);
    f.lightViewProj = lightProj * lightView;
    // Without a shadow map the sun lights everything, and the vehicles stand on blobs.
    const bool shadowMap = m_quality.shadowMapSize > 0;
    f.shadows = f.lightCount > 0 && shadowMap;
    if (!shadowMap && m_quality.blobShadows && f.lightCount > 0) FindBlobs(f);
    f.lit = &Lit(f.lightCount, f.spotCount, shadowMap, errors);
    f.ground = &Ground(f.lightCount, f.spotCount, shadowMap, errors);
    if (m_instancing) f.litInstanced = &LitInstanced(f.lightCount, f.spotCount, shadowMap, errors);
    return f;
}

void SceneRenderer::UseLit(const LitVariant& variant, const RenderScene& scene, const Frame& f) {
    const LitUniforms& litAt = variant.at;
    variant.program.Use();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, m_shadowMap);
    if (litAt.shadowMap >= 0) glUniform1i(litAt.shadowMap, 0);

    glUniformMatrix4fv(litAt.viewProj, 1, GL_FALSE, glm::value_ptr(f.viewProj));
    // Without a light the map is never drawn into: aim the lookup outside it, where it reads as lit.
    const glm::mat4 noShadow = glm::translate(glm::mat4(1), glm::vec3(10.0f, 10.0f, 0.0f)) *
                               glm::scale(glm::mat4(1), glm::vec3(0.0f));
    glUniformMatrix4fv(litAt.lightViewProj, 1, GL_FALSE,
                       glm::value_ptr(f.shadows ? f.lightViewProj : noShadow));
    glUniform3fv(litAt.eye, 1, glm::value_ptr(f.cam.position));
    glUniform3fv(litAt.ambient, 1, glm::value_ptr(f.ambient));
    glUniform3fv(litAt.fog, 1, glm::value_ptr(f.fogColor));
    glUniform1f(litAt.fogDensity, f.fogDensity);
    glUniform3fv(litAt.lightDir, kMaxLights, glm::value_ptr(f.dirs[0]));
    glUniform3fv(litAt.lightColor, kMaxLights, glm::value_ptr(f.colors[0]));
    glUniform3fv(litAt.spotPos, kMaxSpots, glm::value_ptr(f.spotPos[0]));
    glUniform3fv(litAt.spotDir, kMaxSpots, glm::value_ptr(f.spotDir[0]));
    glUniform3fv(litAt.spotColor, kMaxSpots, glm::value_ptr(f.spotColor[0]));
    glUniform3fv(litAt.spotCone, kMaxSpots, glm::value_ptr(f.spotCone[0]));
    glUniform1f(litAt.lampsLit, scene.sky.night ? 1.0f : 0.0f);
}

template <typename Keep>
void SceneRenderer::BuildBatches(std::vector<Near>& order, int buffer, bool depthOnly, const Keep& keep) {
    m_kinds.clear();
    m_instances.clear();
    m_batches.clear();
    for (size_t i = 0; i < order.size(); ++i) {
        Near& n = order[i];
        n.rank = static_cast<int>(i);
        const auto known = std::find(m_kinds.begin(), m_kinds.end(), n.item->gpu);
        n.kind = static_cast<int>(known - m_kinds.begin());
        if (known == m_kinds.end()) m_kinds.push_back(n.item->gpu);
    }
    // Kinds in the order their first model came (nearest first in the lit pass), each kind's models
    // in theirs.
    std::sort(order.begin(), order.end(), [](const Near& a, const Near& b) {
        return a.kind != b.kind ? a.kind < b.kind : a.rank < b.rank;
    });
    for (size_t start = 0; start < order.size();) {
        size_t end = start;
        while (end < order.size() && order[end].kind == order[start].kind) ++end;
        const GpuModel* gpu = order[start].item->gpu;
        for (const GpuModel::Part& part : gpu->parts) {
            const size_t first = m_instances.size();
            for (size_t i = start; i < end; ++i) {
                const Item& item = *order[i].item;
                const glm::mat4 m = PartMatrix(item.matrix, part, *item.model);
                if (!keep(item, part, m)) continue;
                if (depthOnly)
                    m_instances.push_back({m, glm::mat3(1.0f), glm::vec3(1.0f)});
                else
                    m_instances.push_back(
                        {m, glm::inverseTranspose(glm::mat3(m)), PaintOfModel(*item.gpu, *item.model)});
            }
            if (m_instances.size() > first)
                m_batches.push_back(
                    {gpu, &part, static_cast<int>(first), static_cast<int>(m_instances.size() - first)});
        }
        start = end;
    }
    // One upload a pass, into a buffer that only grows.
    const size_t bytes = m_instances.size() * sizeof(Instance);
    glBindBuffer(GL_ARRAY_BUFFER, m_instanceVbo[buffer]);
    if (bytes > m_instanceCapacity[buffer]) {
        m_instanceCapacity[buffer] = std::max(bytes, m_instanceCapacity[buffer] * 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_instanceCapacity[buffer]), nullptr,
                     GL_DYNAMIC_DRAW);
    }
    if (bytes > 0) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), m_instances.data());
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

void SceneRenderer::DrawBatches(int buffer, bool depthOnly) {
    static_assert(sizeof(Instance) == 28 * sizeof(float), "the instance buffer is packed floats");
    constexpr GLsizei stride = sizeof(Instance);
    const GLuint end = depthOnly ? kInstanceNormal : kInstanceEnd;
    glBindBuffer(GL_ARRAY_BUFFER, m_instanceVbo[buffer]);
    for (const Batch& batch : m_batches) {
        glBindVertexArray(batch.gpu->vao);
        const size_t base = static_cast<size_t>(batch.first) * sizeof(Instance);
        auto at = [base](size_t offset) { return reinterpret_cast<const void*>(base + offset); };
        for (GLuint c = 0; c < 4; ++c)
            glVertexAttribPointer(kInstanceModel + c, 4, GL_FLOAT, GL_FALSE, stride,
                                  at(offsetof(Instance, model) + c * sizeof(glm::vec4)));
        if (!depthOnly) {
            for (GLuint c = 0; c < 3; ++c)
                glVertexAttribPointer(kInstanceNormal + c, 3, GL_FLOAT, GL_FALSE, stride,
                                      at(offsetof(Instance, normalMatrix) + c * sizeof(glm::vec3)));
            glVertexAttribPointer(kInstancePaint, 3, GL_FLOAT, GL_FALSE, stride,
                                  at(offsetof(Instance, paint)));
        }
        for (GLuint loc = kInstanceModel; loc < end; ++loc) {
            glEnableVertexAttribArray(loc);
            glVertexAttribDivisor(loc, 1);
        }
        glDrawArraysInstanced(GL_TRIANGLES, batch.part->first, batch.part->count, batch.count);
        // The model's array goes back to drawing one model at a time.
        for (GLuint loc = kInstanceModel; loc < end; ++loc) {
            glVertexAttribDivisor(loc, 0);
            glDisableVertexAttribArray(loc);
        }
        ++m_stats.drawCalls;
        m_stats.triangles += static_cast<size_t>(batch.part->count / 3) * static_cast<size_t>(batch.count);
    }
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

void SceneRenderer::DrawPart(const GpuModel::Part& part) {
    glDrawArrays(GL_TRIANGLES, part.first, part.count);
    ++m_stats.drawCalls;
    m_stats.triangles += static_cast<size_t>(part.count / 3);
}

void SceneRenderer::DrawBox(const RenderBox& b, const LitUniforms& litAt) {
    const glm::mat4 model = BoxMatrix(b);
    glUniformMatrix4fv(litAt.model, 1, GL_FALSE, glm::value_ptr(model));
    glUniformMatrix3fv(litAt.normalMatrix, 1, GL_FALSE, glm::value_ptr(glm::mat3(glm::mat4_cast(b.rotation))));
    glUniform4fv(litAt.color, 1, glm::value_ptr(b.color));
    if (b.lamp) glVertexAttrib4f(2, 1.0f, 1.0f, 1.0f, 0.5f);
    glDrawArrays(GL_TRIANGLES, 0, 36);
    if (b.lamp) glVertexAttrib4f(2, 1.0f, 1.0f, 1.0f, 1.0f);
    ++m_stats.drawCalls;
    m_stats.triangles += 12;
}

/// What casts a shadow within reach of the map, into the shadow map.
void SceneRenderer::ShadowPass(const RenderScene& scene, const Frame& f) {
    if (m_quality.shadowMapSize <= 0) return;  // the tier draws no shadow map at all
    glBindFramebuffer(GL_FRAMEBUFFER, m_shadowFbo);
    glViewport(0, 0, m_shadowSize, m_shadowSize);
    glClearDepthf(1.0f);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);  // both faces: thin parts cast, and the lit side does not shadow itself
    m_depth.Use();
    glUniformMatrix4fv(m_depthAt.lightViewProj, 1, GL_FALSE, glm::value_ptr(f.lightViewProj));
    const float reach = kShadowRadius * 1.5f;
    if (f.shadows) {
        m_casters.clear();
        for (const Item& item : m_items) {
            // Something far larger than the shadowed square (the hills round the map) receives shadows
            // but casts none: its own would only darken slopes facing away from the sun.
            if (!item.model->castsShadow || item.radius > 4.0f * kShadowRadius) continue;
            const glm::vec3 d = item.center - f.focus;
            if (glm::length(glm::vec2(d.x, d.z)) > reach + item.radius) continue;
            m_casters.push_back({0.0f, &item});
        }
        if (m_instancing) {
            BuildBatches(m_casters, 0, true,
                         [](const Item&, const GpuModel::Part&, const glm::mat4&) { return true; });
            m_depthInstanced.Use();
            glUniformMatrix4fv(m_depthInstancedViewProj, 1, GL_FALSE, glm::value_ptr(f.lightViewProj));
            DrawBatches(0, true);
            m_depth.Use();
        } else {
            for (const Near& caster : m_casters) {
                const Item& item = *caster.item;
                glBindVertexArray(item.gpu->vao);
                for (const GpuModel::Part& part : item.gpu->parts) {
                    const glm::mat4 m = PartMatrix(item.matrix, part, *item.model);
                    glUniformMatrix4fv(m_depthAt.model, 1, GL_FALSE, glm::value_ptr(m));
                    DrawPart(part);
                }
            }
        }
        glBindVertexArray(m_vao);
        for (const RenderBox& b : scene.boxes) {
            if (b.color.a < 1.0f || b.size.y < 0.1f) continue;  // glass and road strips cast nothing
            const glm::vec3 d = b.center - f.focus;
            if (glm::length(glm::vec2(d.x, d.z)) > reach + glm::length(b.size)) continue;
            glUniformMatrix4fv(m_depthAt.model, 1, GL_FALSE, glm::value_ptr(BoxMatrix(b)));
            glDrawArrays(GL_TRIANGLES, 0, 36);
            ++m_stats.drawCalls;
            m_stats.triangles += 12;
        }
    }
}

/// The solid boxes, the models nearest first and the ground, lit, into the target.
void SceneRenderer::OpaquePass(const RenderScene& scene, const Frame& f) {
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(f.target));
    glViewport(0, 0, f.viewport.x, f.viewport.y);
    glClearColor(f.fogColor.r, f.fogColor.g, f.fogColor.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Its own depth state: a tier without a shadow map has no shadow pass to leave it set.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);  // the mirror turns outward faces clockwise on screen
    UseLit(*f.lit, scene, f);
    const LitUniforms& litAt = f.lit->at;

    // Boxes and the ground have no colour attribute: the constant white lets u_color through.
    glBindVertexArray(m_vao);
    glVertexAttrib4f(2, 1.0f, 1.0f, 1.0f, 1.0f);
    glUniform3f(litAt.paint, 1.0f, 1.0f, 1.0f);

    for (const RenderBox& b : scene.boxes)
        if (b.color.a >= 1.0f) DrawBox(b, litAt);

    // Models, each part with its own matrix; beyond the draw distance they are left out.
    glUniform4f(litAt.color, 1.0f, 1.0f, 1.0f, 1.0f);
    const glm::vec3 forward = glm::normalize(f.lookAt - f.cam.position);
    const float halfFov = f.fovY * 0.5f;
    const float cone = std::cos(std::atan(std::tan(halfFov) * std::max(f.aspect, 1.0f) * 1.45f));
    // Within the draw distance and not behind the camera nor well outside the view cone.
    auto visible = [&](const glm::vec3& center, float radius) {
        const glm::vec3 d = center - f.cam.position;
        const float distance = glm::length(d);
        if (distance - radius > f.drawDistance) return false;
        return distance <= radius || glm::dot(d, forward) >= distance * cone - radius;
    };
    // Nearest first, so the depth test spares the shading of whatever they hide.
    m_order.clear();
    for (const Item& item : m_items)
        if (visible(item.center, item.radius))
            m_order.push_back({glm::distance(item.center, f.cam.position), &item});
    std::sort(m_order.begin(), m_order.end(),
              [](const Near& a, const Near& b) { return a.distance < b.distance; });
    if (f.litInstanced != nullptr) {
        BuildBatches(
            m_order, 1, false, [&](const Item& item, const GpuModel::Part& part, const glm::mat4& m) {
                const float scale = std::max({std::abs(item.model->scale.x), std::abs(item.model->scale.y),
                                              std::abs(item.model->scale.z)});
                return item.gpu->parts.size() <= 1 ||
                       visible(glm::vec3(m * glm::vec4(part.center, 1.0f)), part.radius * scale);
            });
        UseLit(*f.litInstanced, scene, f);
        glUniform4f(f.litInstanced->at.color, 1.0f, 1.0f, 1.0f, 1.0f);
        DrawBatches(1, false);
        f.lit->program.Use();
    } else {
        for (const Near& near : m_order) {
            const Item& item = *near.item;
            glUniform3fv(litAt.paint, 1, glm::value_ptr(PaintOfModel(*item.gpu, *item.model)));
            glBindVertexArray(item.gpu->vao);
            const float scale = std::max({std::abs(item.model->scale.x), std::abs(item.model->scale.y),
                                          std::abs(item.model->scale.z)});
            for (const GpuModel::Part& part : item.gpu->parts) {
                const glm::mat4 m = PartMatrix(item.matrix, part, *item.model);
                if (item.gpu->parts.size() > 1 &&
                    !visible(glm::vec3(m * glm::vec4(part.center, 1.0f)), part.radius * scale))
                    continue;
                glUniformMatrix4fv(litAt.model, 1, GL_FALSE, glm::value_ptr(m));
                glUniformMatrix3fv(litAt.normalMatrix, 1, GL_FALSE,
                                   glm::value_ptr(glm::inverseTranspose(glm::mat3(m))));
                DrawPart(part);
            }
        }
    }

    // Ground after what stands on it, so the depth test spares the field's shading under the hills and
    // buildings: a large quad under the camera, a hand's breadth below the terrain's flat parts, in
    // the lit shader's variant with the grass pattern (which nothing else pays for).
    UseLit(*f.ground, scene, f);
    const LitUniforms& groundAt = f.ground->at;
    glBindVertexArray(m_vao);
    glVertexAttrib4f(2, 1.0f, 1.0f, 1.0f, 1.0f);
    glUniform3f(groundAt.paint, 1.0f, 1.0f, 1.0f);
    const glm::vec3 groundCenter{std::floor(f.cam.position.x / kGroundSnap) * kGroundSnap,
                                 scene.groundHeight - 0.03f,
                                 std::floor(f.cam.position.z / kGroundSnap) * kGroundSnap};
    const glm::mat4 groundModel =
        glm::scale(glm::translate(glm::mat4(1), groundCenter), glm::vec3(kGroundExtent, 1, kGroundExtent));
    glUniformMatrix4fv(groundAt.model, 1, GL_FALSE, glm::value_ptr(groundModel));
    glUniformMatrix3fv(groundAt.normalMatrix, 1, GL_FALSE, glm::value_ptr(glm::mat3(1)));
    glUniform4f(groundAt.color, 0.44f, 0.64f, 0.27f, 1.0f);
    glDrawArrays(GL_TRIANGLES, 36, 6);
    ++m_stats.drawCalls;
    m_stats.triangles += 2;
}

float SceneRenderer::SkyBottom(const RenderScene& scene, const Frame& f) {
    // Below the horizon the ground covers every direction that meets it within its edge, which lies
    // at least `reach` away on every side; the sky shows under the horizon only in the sliver over
    // that edge, and there only in the fog's colour, which the frame was cleared to. So the sky is
    // shaded from a little below the line where the ground's edge can show (lowest towards the
    // screen's sides: three times its slope at the middle, and a few pixels more) up to the top.
    const float height = f.cam.position.y - scene.groundHeight;
    const glm::vec3 ahead = f.lookAt - f.cam.position;
    const glm::vec2 level(ahead.x, ahead.z);
    if (height <= 0.05f || glm::length(level) < 1e-3f * glm::length(ahead)) return -1.0f;
    const float reach = kGroundExtent * 0.5f - kGroundSnap;
    const glm::vec2 h = glm::normalize(level);
    const glm::vec4 clip = f.viewProj * glm::vec4(f.cam.position + glm::vec3(h.x, -3.0f * height / reach, h.y), 1.0f);
    if (clip.w <= 1e-6f) return -1.0f;
    const float margin = 8.0f / static_cast<float>(std::max(f.viewport.y, 1));
    return std::clamp(clip.y / clip.w - margin, -1.0f, 1.0f);
}

void SceneRenderer::SkyPass(const RenderScene& scene, const Frame& f) {
    // Sky after the solid world, only where nothing was drawn (depth still at the far plane), so the
    // ground and buildings cost no sky shading beneath them.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    m_sky.Use();
    glUniformMatrix4fv(m_skyAt.invViewProj, 1, GL_FALSE, glm::value_ptr(glm::inverse(f.viewProj)));
    glUniform3fv(m_skyAt.eye, 1, glm::value_ptr(f.cam.position));
    glUniform3fv(m_skyAt.zenith, 1, glm::value_ptr(scene.sky.zenith));
    glUniform3fv(m_skyAt.horizon, 1, glm::value_ptr(scene.sky.horizon));
    glUniform3fv(m_skyAt.sunDir, 1, glm::value_ptr(f.sunDir));
    glUniform3fv(m_skyAt.sunColor, 1, glm::value_ptr(f.lightCount > 0 ? f.colors[0] : glm::vec3(0)));
    glUniform1f(m_skyAt.rain, f.rain);
    const float bottom = SkyBottom(scene, f);
    glUniform1f(m_skyAt.bottom, bottom);
    if (bottom < 1.0f) {
        glBindVertexArray(m_skyVao);
        glDrawArrays(GL_TRIANGLES, 0, 6);
        ++m_stats.drawCalls;
        m_stats.triangles += 2;
    }
    glDepthMask(GL_TRUE);
    f.lit->program.Use();
    const LitUniforms& litAt = f.lit->at;
    glBindVertexArray(m_vao);
    glVertexAttrib4f(2, 1.0f, 1.0f, 1.0f, 1.0f);
    glUniform3f(litAt.paint, 1.0f, 1.0f, 1.0f);
}

void SceneRenderer::TranslucentPass(const RenderScene& scene, const Frame& f) {
    const LitUniforms& litAt = f.lit->at;
    // Translucent boxes last, without writing depth, so what stands behind and inside shows through.
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    for (const RenderBox& b : scene.boxes)
        if (b.color.a < 1.0f) DrawBox(b, litAt);
    glDepthMask(GL_TRUE);
    glFrontFace(GL_CCW);
    glBindVertexArray(0);
    glBindTexture(GL_TEXTURE_2D, 0);
}

}  // namespace engine
