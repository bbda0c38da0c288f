#pragma once

#include "engine/core/Component.h"

namespace engine {

class Engine;

/// A view into the scene. The window build draws through the main camera; logic reads its pose.
class Camera : public Component {
public:
    static constexpr std::string_view kTypeName = "Camera";
    std::string_view TypeName() const override { return kTypeName; }
    /// Registers the fields and operations that scene data and scenarios reach by name.
    static void Bind(BindingRegistry& registry);
    float fieldOfView = 60.0f;

    /// The scene's main camera: an enabled camera on an active object tagged "MainCamera" (the first
    /// one in creation order when it is looked up; the same one afterwards for as long as it stays
    /// so), or nullptr when there is none. Cheap enough for every frame. Do not keep the pointer
    /// across frames.
    static Camera* Main(Engine& engine);
};

}  // namespace engine
