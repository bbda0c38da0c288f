#include "engine/render/gl/SceneRenderer.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <vector>

namespace engine {

namespace {

constexpr int kMaxLights = 4;
constexpr float kGroundExtent = 6000.0f;
constexpr float kFar = 3000.0f;

const char* kSkyVertex = R"(#version 300 es
layout(location = 0) in vec2 a_pos;
out vec2 v_ndc;
void main() { v_ndc = a_pos; gl_Position = vec4(a_pos, 1.0, 1.0); }
)";

const char* kSkyFragment = R"(#version 300 es
precision highp float;
in vec2 v_ndc;
uniform mat4 u_invViewProj;
uniform vec3 u_eye;
uniform vec3 u_zenith;
uniform vec3 u_horizon;
out vec4 o_color;
void main() {
    vec4 far = u_invViewProj * vec4(v_ndc, 1.0, 1.0);
    vec3 dir = normalize(far.xyz / far.w - u_eye);
    float up = clamp(dir.y, 0.0, 1.0);
    o_color = vec4(mix(u_horizon, u_zenith, pow(up, 0.55)), 1.0);
}
)";

const char* kLitVertex = R"(#version 300 es
layout(location = 0) in vec3 a_pos;
layout(location = 1) in vec3 a_normal;
uniform mat4 u_viewProj;
uniform mat4 u_model;
uniform mat3 u_normalMatrix;
out vec3 v_normal;
out vec3 v_world;
void main() {
    vec4 world = u_model * vec4(a_pos, 1.0);
    v_world = world.xyz;
    v_normal = u_normalMatrix * a_normal;
    gl_Position = u_viewProj * world;
}
)";

const char* kLitFragment = R"(#version 300 es
precision highp float;
in vec3 v_normal;
in vec3 v_world;
uniform vec4 u_color;
uniform int u_lightCount;
uniform vec3 u_lightDir[4];
uniform vec3 u_lightColor[4];
uniform vec3 u_ambient;
uniform vec3 u_fog;
uniform vec3 u_eye;
uniform int u_ground;
out vec4 o_color;
void main() {
    vec3 n = normalize(v_normal);
    vec3 base = u_color.rgb;
    if (u_ground == 1) {
        // Grass with a faint 10 m grid and a larger checker, so motion over the ground reads.
        // The lines are about a pixel wide whatever the distance, and fade out far away where they
        // would only shimmer.
        vec2 cell = v_world.xz / 10.0;
        vec2 g = abs(fract(cell - 0.5) - 0.5) / max(fwidth(cell), vec2(1e-4));
        float line = (1.0 - min(min(g.x, g.y), 1.0)) * clamp(1.0 - length(v_world - u_eye) / 400.0, 0.0, 1.0);
        float checker = mod(floor(cell.x / 4.0) + floor(cell.y / 4.0), 2.0);
        base = mix(base, base * 0.9, checker);
        base = mix(base, base * 0.72, line);
    }
    vec3 light = u_ambient;
    for (int i = 0; i < 4; ++i) {
        if (i >= u_lightCount) break;
        light += u_lightColor[i] * max(dot(n, -u_lightDir[i]), 0.0);
    }
    vec3 color = base * light;
    float dist = length(v_world - u_eye);
    float fog = 1.0 - exp(-dist * 0.0022);
    o_color = vec4(mix(color, u_fog, clamp(fog, 0.0, 1.0)), u_color.a);
}
)";

/// A unit cube (36 vertices, flat normals) followed by a unit ground quad (6 vertices, normal up).
std::vector<float> MeshData() {
    std::vector<float> v;
    auto face = [&](glm::vec3 n, glm::vec3 u, glm::vec3 w) {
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
    const float q[6][2] = {{-0.5f, -0.5f}, {-0.5f, 0.5f}, {0.5f, 0.5f},
                           {-0.5f, -0.5f}, {0.5f, 0.5f},  {0.5f, -0.5f}};
    for (const auto& p : q) v.insert(v.end(), {p[0], 0.0f, p[1], 0.0f, 1.0f, 0.0f});
    return v;
}

}  // namespace

SceneRenderer::~SceneRenderer() {
    if (m_vbo != 0) glDeleteBuffers(1, &m_vbo);
    if (m_vao != 0) glDeleteVertexArrays(1, &m_vao);
    if (m_skyVao != 0) glDeleteVertexArrays(1, &m_skyVao);
}

bool SceneRenderer::Init(std::string& error) {
    if (!m_sky.Build(kSkyVertex, kSkyFragment, error) || !m_lit.Build(kLitVertex, kLitFragment, error))
        return false;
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
    // The sky is one triangle covering the screen, in an array of its own.
    glGenVertexArrays(1, &m_skyVao);
    glBindVertexArray(m_skyVao);
    GLuint skyVbo = 0;
    glGenBuffers(1, &skyVbo);
    glBindBuffer(GL_ARRAY_BUFFER, skyVbo);
    const float tri[] = {-1, -1, 3, -1, -1, 3};
    glBufferData(GL_ARRAY_BUFFER, sizeof(tri), tri, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
    glBindVertexArray(0);
    // The array keeps the buffer alive; the name can go.
    glDeleteBuffers(1, &skyVbo);
    const GLenum status = glGetError();
    if (status != GL_NO_ERROR) {
        error = "GL error " + std::to_string(status) + " while creating the scene meshes";
        return false;
    }
    return true;
}

void SceneRenderer::Draw(const RenderScene& scene, glm::ivec2 viewport) {
    glViewport(0, 0, viewport.x, viewport.y);
    glClearColor(scene.sky.horizon.r, scene.sky.horizon.g, scene.sky.horizon.b, 1.0f);
    glClearDepthf(1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    // A minimised window reports a zero size; the projection still needs a positive aspect.
    const float aspect =
        static_cast<float>(std::max(viewport.x, 1)) / static_cast<float>(std::max(viewport.y, 1));
    const RenderCamera& cam = scene.camera;
    glm::vec3 target = cam.target;
    if (glm::length(target - cam.position) < 1e-3f) target = cam.position + glm::vec3(0, 0, 1);
    const glm::mat4 view = glm::lookAt(cam.position, target, glm::vec3(0, 1, 0));
    // The world's axes are left-handed (+x is an object's right, yaw turns +z towards +x): the
    // mirrored projection puts +x on the screen's right, so what turns right is seen turning right.
    const glm::mat4 proj = glm::scale(glm::mat4(1), glm::vec3(-1, 1, 1)) *
                           glm::perspective(glm::radians(cam.fieldOfView), aspect, 0.3f, kFar);
    const glm::mat4 viewProj = proj * view;

    // World.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);  // the mirror turns the boxes' outward faces clockwise on screen
    m_lit.Use();
    glBindVertexArray(m_vao);
    glUniformMatrix4fv(m_lit.Uniform("u_viewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
    glUniform3fv(m_lit.Uniform("u_eye"), 1, glm::value_ptr(cam.position));
    glUniform3fv(m_lit.Uniform("u_ambient"), 1, glm::value_ptr(scene.ambient));
    glUniform3fv(m_lit.Uniform("u_fog"), 1, glm::value_ptr(scene.sky.horizon));
    const int lightCount = static_cast<int>(std::min<size_t>(scene.lights.size(), kMaxLights));
    glm::vec3 dirs[kMaxLights]{}, colors[kMaxLights]{};
    for (int i = 0; i < lightCount; ++i) {
        dirs[i] = scene.lights[static_cast<size_t>(i)].direction;
        colors[i] = scene.lights[static_cast<size_t>(i)].color;
    }
    glUniform1i(m_lit.Uniform("u_lightCount"), lightCount);
    glUniform3fv(m_lit.Uniform("u_lightDir"), kMaxLights, glm::value_ptr(dirs[0]));
    glUniform3fv(m_lit.Uniform("u_lightColor"), kMaxLights, glm::value_ptr(colors[0]));
    const int uModel = m_lit.Uniform("u_model");
    const int uNormal = m_lit.Uniform("u_normalMatrix");
    const int uColor = m_lit.Uniform("u_color");
    const int uGround = m_lit.Uniform("u_ground");

    // Ground: a large quad under the camera, snapped to the grid so the pattern does not swim.
    const glm::vec3 groundCenter{std::floor(cam.position.x / 40.0f) * 40.0f, scene.groundHeight,
                                 std::floor(cam.position.z / 40.0f) * 40.0f};
    const glm::mat4 groundModel =
        glm::scale(glm::translate(glm::mat4(1), groundCenter), glm::vec3(kGroundExtent, 1, kGroundExtent));
    glUniformMatrix4fv(uModel, 1, GL_FALSE, glm::value_ptr(groundModel));
    glUniformMatrix3fv(uNormal, 1, GL_FALSE, glm::value_ptr(glm::mat3(1)));
    glUniform4f(uColor, 0.36f, 0.55f, 0.25f, 1.0f);
    glUniform1i(uGround, 1);
    glDrawArrays(GL_TRIANGLES, 36, 6);
    glUniform1i(uGround, 0);

    auto drawBox = [&](const RenderBox& b) {
        const glm::mat4 rot = glm::mat4_cast(b.rotation);
        const glm::mat4 model =
            glm::translate(glm::mat4(1), b.center) * rot * glm::scale(glm::mat4(1), b.size);
        glUniformMatrix4fv(uModel, 1, GL_FALSE, glm::value_ptr(model));
        glUniformMatrix3fv(uNormal, 1, GL_FALSE, glm::value_ptr(glm::mat3(rot)));
        glUniform4fv(uColor, 1, glm::value_ptr(b.color));
        glDrawArrays(GL_TRIANGLES, 0, 36);
    };
    for (const RenderBox& b : scene.boxes)
        if (b.color.a >= 1.0f) drawBox(b);

    // Sky after the solid world, only where nothing was drawn (depth still at the far plane), so the
    // ground and buildings cost no sky shading beneath them.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    m_sky.Use();
    glUniformMatrix4fv(m_sky.Uniform("u_invViewProj"), 1, GL_FALSE, glm::value_ptr(glm::inverse(viewProj)));
    glUniform3fv(m_sky.Uniform("u_eye"), 1, glm::value_ptr(cam.position));
    glUniform3fv(m_sky.Uniform("u_zenith"), 1, glm::value_ptr(scene.sky.zenith));
    glUniform3fv(m_sky.Uniform("u_horizon"), 1, glm::value_ptr(scene.sky.horizon));
    glBindVertexArray(m_skyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glDepthMask(GL_TRUE);
    m_lit.Use();
    glBindVertexArray(m_vao);

    // Translucent boxes last, without writing depth, so what stands behind and inside shows through.
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    for (const RenderBox& b : scene.boxes)
        if (b.color.a < 1.0f) drawBox(b);
    glDepthMask(GL_TRUE);
    glFrontFace(GL_CCW);
    glBindVertexArray(0);
}

}  // namespace engine
