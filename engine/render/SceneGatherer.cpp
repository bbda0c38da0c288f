#include "engine/render/SceneGatherer.h"

#include <algorithm>
#include <glm/geometric.hpp>

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/BoxRenderer.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/ModelRenderer.h"
#include "engine/render/SpotLight.h"

namespace engine {

namespace {

/// Building colours: plaster, brick, concrete, slate, sand.
constexpr glm::vec4 kPalette[] = {{0.85f, 0.78f, 0.65f, 1.0f},
                                  {0.66f, 0.33f, 0.26f, 1.0f},
                                  {0.62f, 0.63f, 0.64f, 1.0f},
                                  {0.42f, 0.48f, 0.56f, 1.0f},
                                  {0.80f, 0.68f, 0.45f, 1.0f}};
constexpr glm::vec4 kTriggerColor{0.25f, 0.95f, 0.35f, 0.35f};

glm::vec4 ColorFor(const std::string& name) {
    size_t hash = 1469598103u;
    for (char c : name) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    return kPalette[hash % std::size(kPalette)];
}

bool Claimed(const RenderScene& scene, const GameObject* g) {
    return std::find(scene.claimed.begin(), scene.claimed.end(), g) != scene.claimed.end();
}

}  // namespace

RenderScene SceneGatherer::Gather(Engine& engine) const {
    RenderScene scene;
    Gather(engine, scene);
    return scene;
}

void SceneGatherer::Gather(Engine& engine, RenderScene& scene) const {
    scene.Clear();
    scene.sky = engine.renderSettings().skybox;
    // A night sky lights less from everywhere, so what lamps light stands out.
    scene.ambient = 0.35f * scene.sky.horizon + glm::vec3(scene.sky.night ? 0.11f : 0.2f);
    scene.rain = std::clamp(engine.renderSettings().rain, 0.0f, 1.0f);

    std::vector<BoxCollider*>& colliders = m_colliders;
    colliders.clear();
    engine.ForEachComponent([&](Component& component) {
        Component* c = &component;
        if (!c->isActiveAndEnabled()) return;
        if (auto* light = dynamic_cast<Light*>(c)) {
            glm::vec3 dir = light->gameObject().forward();
            // An unrotated light would skim the ground along +z; give it a sun's height instead.
            if (std::abs(dir.y) < 0.05f) dir += glm::vec3(0.35f, -1.4f, 0.0f);
            scene.lights.push_back({glm::normalize(dir), light->color * light->intensity});
        } else if (auto* spot = dynamic_cast<SpotLight*>(c)) {
            if (spot->nightOnly && !scene.sky.night) return;
            const GameObject& g = spot->gameObject();
            scene.spotLights.push_back(
                {g.position(), g.forward(), spot->color * spot->intensity, spot->range, spot->spotAngle});
        } else if (auto* box = dynamic_cast<BoxCollider*>(c)) {
            colliders.push_back(box);
        } else if (auto* model = dynamic_cast<ModelRenderer*>(c)) {
            const GameObject& g = model->gameObject();
            if (model->model.empty()) {
                // Shown by its children's models: its colliders are not drawn as boxes either.
                scene.claimed.push_back(&g);
                return;
            }
            RenderModel& m = scene.AddModel();
            m.model = model->model;
            m.position = g.position();
            m.rotation = g.rotation();
            m.scale = g.lossyScale();
            m.paint = model->paint;
            m.castsShadow = model->castShadows;
            // The model shows the object: its colliders are not drawn as boxes.
            scene.claimed.push_back(&g);
        } else if (auto* shown = dynamic_cast<BoxRenderer*>(c)) {
            const GameObject& g = shown->gameObject();
            const glm::vec3 scale = g.lossyScale();
            const glm::quat rotation = g.rotation();
            scene.boxes.push_back({g.position() + rotation * (shown->center * scale), rotation,
                                   glm::abs(shown->size * scale), glm::vec4(shown->color, shown->alpha)});
        }
    });

    // A scene with no light of its own (a menu) is lit as by a soft sun, not left in the dark.
    if (scene.lights.empty())
        scene.lights.push_back({glm::normalize(glm::vec3(0.4f, -1.0f, 0.6f)), glm::vec3(0.75f)});

    if (const Camera* camera = Camera::Main(engine)) {
        const GameObject& g = camera->gameObject();
        scene.camera.position = g.position();
        scene.camera.target = g.position() + g.forward() * 10.0f;
        scene.camera.fieldOfView = camera->fieldOfView;
        scene.cameraPlaced = true;
    }

    for (const Contributor& contribute : m_contributors) contribute(engine, scene);

    // The renderer has room for a few cones: the ones nearest the camera, which light what is seen.
    if (scene.spotLights.size() > RenderScene::kMaxSpotLights) {
        const glm::vec3 eye = scene.camera.position;
        std::stable_sort(scene.spotLights.begin(), scene.spotLights.end(),
                         [&eye](const RenderSpotLight& a, const RenderSpotLight& b) {
                             return glm::length(a.position - eye) < glm::length(b.position - eye);
                         });
        scene.spotLights.resize(RenderScene::kMaxSpotLights);
    }

    for (BoxCollider* box : colliders) {
        const GameObject& g = box->gameObject();
        if (Claimed(scene, &g)) continue;
        const glm::vec3 scale = g.lossyScale();
        const glm::quat rotation = g.rotation();
        RenderBox b;
        b.rotation = rotation;
        b.center = g.position() + rotation * (box->center * scale);
        b.size = glm::abs(box->size * scale);
        b.color = box->isTrigger ? kTriggerColor : ColorFor(g.name());
        scene.boxes.push_back(b);
    }
}

}  // namespace engine
