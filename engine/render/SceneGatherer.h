#pragma once

#include <functional>
#include <vector>

#include "engine/render/RenderScene.h"

namespace engine {

class Engine;
class BoxCollider;

/// Builds the RenderScene of a frame from what the engine holds: the sky from the render settings, the
/// active lights, and a box for every enabled box collider on an object active in the hierarchy
/// (solid ones in a colour picked from their object's name, triggers translucent) and every enabled
/// BoxRenderer in its own colour, every enabled ModelRenderer as a model (whose object's colliders are
/// then not drawn), seen through the
/// main camera (Camera::Main) or, without one, from a fixed point above the origin. Layers above the
/// engine add what only they know (vehicles, traffic, a follow camera) through contributors, which run
/// after the lights, models and the default camera and before the colliders, in the order they were added.
///
/// Spot lights shine from their object along its forward axis; night-only ones are gathered only under
/// a night sky, and of more than RenderScene::kMaxSpotLights only the ones nearest the camera are kept.
/// Light direction is the light object's forward axis; a light left unrotated by its scene data shines
/// down at a sun's angle instead of skimming the ground, so an unposed sun still lights the scene; a
/// scene without any active light gets a soft default sun.
/// Main thread only.
class SceneGatherer {
public:
    using Contributor = std::function<void(Engine&, RenderScene&)>;

    void AddContributor(Contributor contributor) { m_contributors.push_back(std::move(contributor)); }
    RenderScene Gather(Engine& engine) const;
    /// The same into `scene`, which is cleared first (RenderScene::Clear): a view that gathers into
    /// the scene it kept from its last frame allocates nothing once the lists have grown, as long as
    /// its contributors add models through RenderScene::AddModel.
    void Gather(Engine& engine, RenderScene& scene) const;

private:
    std::vector<Contributor> m_contributors;
    mutable std::vector<BoxCollider*> m_colliders;  // this gathering's colliders, kept for the next
};

}  // namespace engine
