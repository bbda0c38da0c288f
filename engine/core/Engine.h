#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/bindings/Bindings.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/log/DebugLog.h"
#include "engine/platform/Platform.h"
#include "engine/render/SkyMaterial.h"
#include "engine/routines/RoutineScheduler.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/Scene.h"
#include "engine/time/Clock.h"
#include "engine/time/Time.h"
#include "engine/util/Random.h"

namespace engine {

class HttpClient;
class PersistentStore;

/// How an engine is set up.
struct EngineConfig {
    /// Folder of the persistent store (PersistentStore::DefaultFolder() when empty).
    std::filesystem::path storeFolder;
    /// Headless runs and tests: a virtual clock advanced by RunFrame. Otherwise the steady clock.
    bool virtualClock = true;
    uint64_t randomSeed = 20261222;
};

/// A scene of the build order: its name and the function that builds its objects (the scene data).
struct SceneDefinition {
    std::string name;
    std::function<void(Scene&)> build;
};

/// The engine: scenes, the frame loop, time, routines, the store, the log, random numbers, bindings and
/// the platform services. One per process at a time, created by the executable or a test. Everything
/// runs on the main thread except Post, which any thread may call.
class Engine {
public:
    explicit Engine(EngineConfig config = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // Services.
    Time& time() { return m_time; }
    DebugLog& log() { return m_log; }
    PersistentStore& store() { return *m_store; }
    Random& random() { return m_random; }
    BindingRegistry& bindings() { return m_bindings; }
    RoutineScheduler& routines() { return m_scheduler; }
    Platform& platform() { return m_platform; }
    RenderSettings& renderSettings() { return m_renderSettings; }
    /// HTTP GET for components; made on first use. On the virtual clock every frame first waits for the
    /// requests in flight to finish (real time, bounded by their time-outs), so an answer arrives in
    /// the frame after its request however fast the virtual clock runs.
    HttpClient& http();
    /// The virtual clock of a headless engine, or nullptr.
    VirtualClock* virtualClock() { return m_virtualClock; }

    /// Adds a frame-loop service; the engine owns it. It is found again by FindSystem<T> under the
    /// type it was added as (the T of the unique_ptr handed in).
    template <typename T>
    T& AddSystem(std::unique_ptr<T> system) {
        T& ref = *system;
        m_systemKeys.push_back(&kSystemKey<T>);
        m_systems.push_back(std::move(system));
        return ref;
    }
    /// The first system added as exactly T, or nullptr. A few pointer comparisons and no cast, so
    /// per-frame code may call it.
    template <typename T>
    T* FindSystem() const {
        for (size_t i = 0; i < m_systemKeys.size(); ++i)
            if (m_systemKeys[i] == &kSystemKey<T>) return static_cast<T*>(m_systems[i].get());
        return nullptr;
    }

    // Frame loop.
    /// One frame: starts, physics steps, Update, routines, delayed calls, LateUpdate, systems, then the
    /// deferred destroys and scene load. A headless engine first advances its clock by `realDt`.
    void RunFrame(double realDt = 1.0 / 60.0);
    /// Frames of `frameDt` until `seconds` of real time have passed.
    void RunFor(double seconds, double frameDt = 1.0 / 60.0);
    /// Posts work from any thread; it runs on the main thread at the start of the next frame.
    void Post(std::function<void()> work);

    // Scenes.
    void SetBuildOrder(std::vector<SceneDefinition> order);
    const std::vector<SceneDefinition>& buildOrder() const { return m_buildOrder; }
    int BuildIndexOf(std::string_view name) const;
    /// Requests a scene load at the end of the frame; the last request of a frame wins. Unknown
    /// names are logged as errors and ignored.
    void LoadScene(std::string_view name);
    void LoadScene(int buildIndex);
    /// Loads at once; for boots and tests, never from inside a hook.
    void LoadSceneNow(std::string_view name);
    /// Asked at the end of each frame before a requested scene loads: while it says no (files the
    /// scene needs still on their way), the request waits and the current scene goes on; a newer
    /// request replaces it as usual. An empty gate lets every load through. LoadSceneNow skips it.
    void SetSceneLoadGate(std::function<bool(const SceneDefinition&)> gate) { m_sceneLoadGate = std::move(gate); }
    /// The build index of the scene load requested and not yet done, if any.
    std::optional<int> pendingSceneLoad() const { return m_pendingLoad; }
    Scene* activeScene() const { return m_activeScene.get(); }
    Scene& survivors() { return *m_survivors; }
    /// Moves a root object out of its scene so it survives scene loads.
    void DontDestroyOnLoad(GameObject& object);
    /// The first object active in the hierarchy with this name, in the active scene and then the survivors.
    GameObject* Find(std::string_view name) const;
    /// A new root object in the active scene (or the scene being built).
    GameObject& CreateObject(std::string name);
    /// Builds a copy of `prefab` at `pose` in the active scene and wakes it.
    GameObject& Instantiate(const Prefab& prefab, const Pose& pose);
    /// Runs `build` with hooks held back, then wakes whatever it created, as a scene load does.
    void Build(const std::function<void()>& build);
    /// Destroys at the end of the frame.
    void Destroy(GameObject& object);
    void Destroy(Component& component);
    /// Destroys now: hooks run and handles read none at once; memory is freed at the end of the frame.
    void DestroyImmediate(GameObject& object);
    void DestroyImmediate(Component& component);

    /// Every live component, in creation order (including those on inactive objects).
    std::vector<Component*> AllComponents() const;
    /// How many components have been made since the engine started. Code that keeps the components
    /// it looked up by type looks again when this has changed (destroyed ones read as none through
    /// their handles).
    uint64_t componentsMade() const { return m_componentsMade; }
    /// Calls `visit(component)` for every live component, in creation order; allocates nothing.
    /// `visit` must not create or destroy components.
    template <typename F>
    void ForEachComponent(F&& visit) const {
        for (const auto& h : m_components)
            if (Component* c = h.Get()) visit(*c);
    }
    /// The first live component, in creation order, for which `match(component)` holds; allocates nothing.
    template <typename F>
    Component* FindComponent(F&& match) const {
        for (const auto& h : m_components)
            if (Component* c = h.Get(); c != nullptr && match(*c)) return c;
        return nullptr;
    }
    /// The first component of this bound type on an object active in the hierarchy; failing that, the
    /// first one in a loaded scene or among the survivors.
    Component* FindComponentByType(std::string_view typeName) const;
    /// Calls bound operation `op` on `component`; logs an error and returns false when it cannot.
    bool CallOperation(Component& component, std::string_view op, std::span<const Value> args = {});

    // Application state.
    void SetApplicationPaused(bool paused);
    void SetApplicationFocus(bool focused);
    /// Flushes the store and marks the application as quitting.
    void Quit();
    bool quitRequested() const { return m_quitRequested; }

    /// Text of the notice shown when saving fails ("Progress cannot be saved: <reason>").
    static constexpr std::string_view kSaveNoticePrefix = "Progress cannot be saved: ";
    /// Seconds of real time the notice stays on screen.
    static constexpr double kSaveNoticeSeconds = 8.0;
    /// The on-screen save notice while it shows (a surviving object named "SaveNotice"), else none.
    /// It appears at the frame after the first failed save of a run of failures, once per run; the
    /// line also goes to the log as an error and to stderr.
    Handle<GameObject> saveNotice() const { return m_saveNotice; }

    /// Called after every scene load, once the new scene's objects are awake.
    std::function<void(Scene&)> onSceneLoaded;
    /// Listeners called after every scene load as well (after `onSceneLoaded`), in the order they
    /// were added, before the new scene's first frame is drawn: for objects that survive loads and
    /// act on them. Kept until removed by the id returned (never 0); a listener may remove itself or
    /// others while called. Main thread.
    int AddSceneLoadListener(std::function<void(Scene&)> listener);
    void RemoveSceneLoadListener(int id);

    /// Raised by every change of the object tree's shape: an object created, destroyed, moved,
    /// renamed or shown or hidden, a component added, removed, enabled or disabled. What is derived
    /// from the tree (the canvas layout) compares it to know when to look again. Main thread.
    uint64_t treeVersion() const { return m_treeVersion; }
    void MarkTreeChanged() { ++m_treeVersion; }

private:
    uint64_t m_treeVersion = 0;
    friend class GameObject;
    friend class Component;
    friend class Scene;

    void RegisterComponent(Component& component);
    void WakeTree(GameObject& root);
    void WakeRoots(Scene& scene);
    void OnBecameActive(GameObject& object);
    void OnBecameInactive(GameObject& object);
    void EnableComponent(Component& c);
    void DisableComponent(Component& c);
    void TearDown(GameObject& object);
    void TearDown(Component& component);
    void Bury(std::unique_ptr<GameObject> object);
    std::unique_ptr<GameObject> Detach(GameObject& object);
    void RunPendingStarts();
    void EndOfFrame();
    void ShowSaveNotice();
    void ApplySceneLoad(int buildIndex);
    template <typename F>
    void ForEachLive(std::vector<Component*>& list, F&& hook);
    /// Moves the components made since the last pass into the hook lists, in creation order.
    void JoinNewComponents();
    /// Drops destroyed components from the frame-loop lists; before their memory is released.
    void PurgeDead();
    bool building() const { return m_buildDepth > 0; }

    EngineConfig m_config;
    std::unique_ptr<Clock> m_clock;
    VirtualClock* m_virtualClock = nullptr;
    double m_lastClock = 0;
    Time m_time;
    DebugLog m_log;
    Random m_random;
    BindingRegistry m_bindings;
    RoutineScheduler m_scheduler{m_time};
    Platform m_platform;
    RenderSettings m_renderSettings;
    std::unique_ptr<PersistentStore> m_store;
    std::vector<std::unique_ptr<EngineSystem>> m_systems;
    // One distinct address per system type: what FindSystem compares, beside m_systems.
    template <typename T>
    static constexpr char kSystemKey = 0;
    std::vector<const char*> m_systemKeys;

    std::vector<SceneDefinition> m_buildOrder;
    std::unique_ptr<Scene> m_activeScene;
    std::unique_ptr<Scene> m_survivors;
    Scene* m_buildingScene = nullptr;
    std::optional<int> m_pendingLoad;
    std::function<bool(const SceneDefinition&)> m_sceneLoadGate;
    std::vector<std::pair<int, std::function<void(Scene&)>>> m_sceneLoadListeners;
    int m_nextSceneLoadListener = 1;
    int m_buildDepth = 0;

    std::vector<Handle<Component>> m_components;
    uint64_t m_componentsMade = 0;
    // The frame loop's lists, in creation order: only components whose type overrides the hook.
    // Raw pointers are safe here: a component leaves them (PurgeDead) before its memory goes.
    std::vector<Component*> m_fixedUpdaters;
    std::vector<Component*> m_updaters;
    std::vector<Component*> m_lateUpdaters;
    // Made since the last pass began, not yet in the lists above: a pass never sees its list grow.
    // Not started yet either, so they would not have run in that pass anyway.
    std::vector<Component*> m_joining;
    bool m_someDied = false;
    std::vector<Handle<Component>> m_pendingStarts;
    std::vector<Handle<GameObject>> m_destroyQueue;
    std::vector<Handle<Component>> m_componentDestroyQueue;
    std::vector<std::unique_ptr<GameObject>> m_graveyard;
    std::vector<std::unique_ptr<Component>> m_componentGraveyard;

    std::mutex m_postMutex;
    std::vector<std::function<void()>> m_posted;
    std::vector<std::function<void()>> m_running;  // the posted work being run, its buffer reused
    bool m_quitRequested = false;
    std::string m_pendingSaveNotice;
    Handle<GameObject> m_saveNotice;
    double m_saveNoticeLeft = 0;
    // Last: its worker posts into m_posted, so it stops before the queue goes.
    std::unique_ptr<HttpClient> m_http;
};

}  // namespace engine
