#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <string>
#include <vector>

#include "engine/render/SkyMaterial.h"

namespace engine {

class GameObject;

/// A box to draw: an oriented box of full extents `size` around `center`. A `color` with alpha below 1
/// is drawn translucent, after the solid boxes. A `lamp` box is lamp glass: it glows under a night sky.
struct RenderBox {
    glm::vec3 center{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 size{1.0f};
    glm::vec4 color{1.0f};
    bool lamp = false;
};

/// A wheel of a drawn vehicle: where its hub is in the vehicle's space, and how far it is steered
/// (about the vehicle's up axis) and rolled (about its axle), radians. The renderer turns each wheel
/// part of the vehicle's model with the wheel nearest to it.
struct RenderWheel {
    glm::vec3 position{0.0f};
    float steer = 0.0f;
    float spin = 0.0f;
};

/// A model to draw: the name of its file under assets/models (without ".glb"), its pose and scale, its
/// paint (negative: the model's own colour) and, for a vehicle, its wheels.
struct RenderModel {
    std::string model;
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};
    glm::vec3 paint{-1.0f};
    bool castsShadow = true;
    std::vector<RenderWheel> wheels;
};

/// A directional light: the direction it shines in (world space, unit length) and its colour
/// multiplied by its intensity.
struct RenderLight {
    glm::vec3 direction{0.0f, -1.0f, 0.0f};
    glm::vec3 color{1.0f};
};

/// A cone of light (a headlight): where it stands and the unit direction it shines in (world space),
/// its colour multiplied by its intensity, the distance at which it has faded out (metres) and the
/// cone's full angle (degrees), its edge soft over the outer fifth.
struct RenderSpotLight {
    glm::vec3 position{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};
    glm::vec3 color{1.0f};
    float range = 40.0f;
    float angle = 50.0f;
};

/// Where the frame is seen from.
struct RenderCamera {
    glm::vec3 position{0.0f, 30.0f, -60.0f};
    glm::vec3 target{0.0f};
    float fieldOfView = 60.0f;  // vertical, degrees
};

/// Everything one frame draws of the world, in plain data: built from the engine's objects by the
/// SceneGatherer on the main thread, then handed to a renderer. Holds no references into the scene
/// except `claimed`, which is only meaningful while the gatherer runs.
struct RenderScene {
    SkyMaterial sky;
    std::vector<RenderLight> lights;
    /// The renderer lights with the first kMaxSpotLights of these and leaves the rest out.
    static constexpr size_t kMaxSpotLights = 4;
    std::vector<RenderSpotLight> spotLights;
    glm::vec3 ambient{0.4f};
    /// The ground plane's height; the ground is an endless field at that height.
    float groundHeight = 0.0f;
    RenderCamera camera;
    /// Whether something placed the camera (a scene camera, a follow camera); false leaves the
    /// default view, which a window may replace by the last placed one so a pause does not jump.
    bool cameraPlaced = false;
    /// Whether the placer eased the camera itself (and kept it out of walls): the window then draws
    /// it as it stands instead of easing it again.
    bool cameraEased = false;
    std::vector<RenderBox> boxes;
    std::vector<RenderModel> models;
    /// How wet the weather is, 0 (dry) to 1 (rain): greys the sky, dims the sun, thickens the fog.
    float rain = 0.0f;
    /// Objects whose colliders a contributor already drew in its own way (a vehicle's hull); the
    /// gatherer skips the colliders on these objects (not those of their children: cargo with a
    /// collider of its own is still drawn).
    std::vector<const GameObject*> claimed;
};

}  // namespace engine
