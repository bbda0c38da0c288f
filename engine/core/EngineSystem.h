#pragma once

namespace engine {

/// A service the frame loop drives besides the components (the physics world, the audio mixer).
/// Registered with Engine::AddSystem; called on the main thread.
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    /// After the components' FixedUpdate, once per physics step of `dt` game seconds.
    virtual void FixedStep(double /*dt*/) {}
    /// Once per frame after LateUpdate, with the frame's real seconds.
    virtual void FrameEnd(double /*realDt*/) {}
    /// Before a scene's objects are torn down for a scene load.
    virtual void BeforeSceneUnload() {}
    /// Once, when the engine is being destroyed, before any object is torn down.
    virtual void BeforeShutdown() {}
};

}  // namespace engine
