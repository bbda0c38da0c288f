#pragma once

namespace engine {
class Engine;
}

namespace app {

/// A player's thumb on the on-screen joystick in the cow level: steers the cow that is showing
/// towards the loading trigger at the parked truck, by the main camera's axes as the cow reads them,
/// and lets go once the cow has walked in (the cow's own looks are hidden). Call Update once per frame
/// before Engine::RunFrame. Main thread; keeps no references across frames.
class CowWalker {
public:
    enum class State {
        NoCow,    // no steerable cow showing (not the cow level, or the loading is over)
        Walking,  // pushing the stick towards the truck
        Loaded,   // the cow on screen has walked in; the stick is released
    };

    explicit CowWalker(engine::Engine& engine) : m_engine(engine) {}

    State Update();
    /// Cows seen walking in so far.
    int cowsLoaded() const { return m_loaded; }

private:
    engine::Engine& m_engine;
    bool m_wasWalking = false;
    int m_loaded = 0;
};

}  // namespace app
