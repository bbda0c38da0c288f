/*
 * Drives the frame loop and the life of scenes, objects and components. RunFrame advances time,
 * runs posted work and pending starts, steps the hook lists and ends in EndOfFrame, where queued
 * destruction and scene loads take effect. New components wait in m_joining and enter the hook
 * lists at the start of a pass. Destroyed ones are flagged, dropped from those lists by PurgeDead
 * and then freed, in that order, because the lists hold raw pointers. During a build, components
 * are registered without being woken, so a whole tree exists before its first Awake.
 */
#include "engine/core/Engine.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/EngineTypes.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/StopSignal.h"
#include "engine/store/PersistentStore.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/Text.h"

namespace engine {

Engine::Engine(EngineConfig config) : m_config(std::move(config)) {
    if (m_config.virtualClock) {
        auto clock = std::make_unique<VirtualClock>();
        m_virtualClock = clock.get();
        m_clock = std::move(clock);
    } else {
        m_clock = std::make_unique<SteadyClock>();
    }
    m_lastClock = m_clock->Now();
    m_platform.deviceClock().UseRealTime([clock = m_clock.get()] { return clock->Now(); },
                                         m_virtualClock == nullptr);
    m_random.Seed(m_config.randomSeed);
    const auto folder =
        m_config.storeFolder.empty() ? PersistentStore::DefaultFolder() : m_config.storeFolder;
    m_store = std::make_unique<PersistentStore>(
        folder, [this](LogLevel level, std::string_view line) { m_log.Write(level, line); });
    // What went wrong while opening the store reaches the player's terminal in every mode, even before
    // anyone turns the log's echo on.
    m_log.ShowPending(LogLevel::Warning);
    // Attached after the store has opened, so a lock problem met while opening needs the separate
    // check below. The callback only keeps the text; RunFrame builds the notice object later, at a
    // fixed point of the frame.
    m_store->onSaveFailed = [this](const std::string& reason) {
        const std::string line = std::string(kSaveNoticePrefix) + reason;
        m_log.LogError(line);
        std::fprintf(stderr, "haulroad: %s\n", line.c_str());
        m_pendingSaveNotice = line;
    };
    if (m_store->LockedOut()) {
        m_pendingSaveNotice = kSaveNoticePrefix;
        m_pendingSaveNotice.append(m_store->LockProblem());
    }
    m_scheduler.onError = [this](const std::string& what) { m_log.LogError("routine failed: " + what); };
    m_platform.urls().onError = [this](std::string_view line) { m_log.LogError(line); };
    m_survivors = std::make_unique<Scene>(*this, "DontDestroyOnLoad", -1);
    RegisterEngineTypes(m_bindings);
}

// Both scenes are torn down before either is freed, so the hooks run while the objects of both are
// in memory. The store's OnQuit comes last, after those hooks have had their chance to write.
Engine::~Engine() {
    m_http.reset();  // no completion arrives while the objects are torn down
    for (auto& s : m_systems) s->BeforeShutdown();
    for (Scene* scene : {m_activeScene.get(), m_survivors.get()}) {
        if (scene == nullptr) continue;
        for (size_t i = 0; i < scene->m_roots.size(); ++i) TearDown(*scene->m_roots[i]);
    }
    m_activeScene.reset();
    m_survivors.reset();
    m_graveyard.clear();
    m_componentGraveyard.clear();
    m_store->OnQuit();
}

// ---- frame loop ---------------------------------------------------------------------------------

template <typename F>
void Engine::ForEachLive(std::vector<Component*>& list, F&& hook) {
    JoinNewComponents();
    // Components made during the pass wait in m_joining, so the list holds still under the loop.
    Component* const* items = list.data();
    const size_t n = list.size();
    constexpr size_t kAhead = 16;  // components live apart in their pool: fetch a few ahead
    for (size_t i = 0; i < n; ++i) {
        if (i + kAhead < n) __builtin_prefetch(items[i + kAhead]);
        Component* c = items[i];
        // Tested at each call, because an earlier hook in the same pass may have disabled,
        // deactivated or destroyed this component.
        if (c->LiveForFrame()) hook(*c);
    }
}

// A component enters one list for each hook in its mask: a mask of 6 (Update and LateUpdate) puts
// it in two, a mask of 0 in none. Inactive components join too, since LiveForFrame filters them.
void Engine::JoinNewComponents() {
    if (m_joining.empty()) return;
    for (Component* c : m_joining) {
        if (c->Flag(Component::kFlagDestroyed)) continue;
        if (c->m_hooks & kFixedUpdateHook) m_fixedUpdaters.push_back(c);
        if (c->m_hooks & kUpdateHook) m_updaters.push_back(c);
        if (c->m_hooks & kLateUpdateHook) m_lateUpdaters.push_back(c);
    }
    m_joining.clear();
}

// Must run before destroyed components are freed. The flag set by TearDown spares the scans when
// nothing died, and erase_if keeps the remaining components in order.
void Engine::PurgeDead() {
    if (!m_someDied) return;
    m_someDied = false;
    const auto dead = [](const Component* c) { return c->Flag(Component::kFlagDestroyed); };
    std::erase_if(m_joining, dead);
    std::erase_if(m_fixedUpdaters, dead);
    std::erase_if(m_updaters, dead);
    std::erase_if(m_lateUpdaters, dead);
    std::erase_if(m_components, [](const Handle<Component>& h) { return !h; });
}

void Engine::RunFrame(double realDt) {
    if (m_virtualClock != nullptr) m_virtualClock->Advance(realDt);
    const double now = m_clock->Now();
    const double real = std::max(0.0, now - m_lastClock);
    m_lastClock = now;

    m_time.m_unscaledDeltaTime = real;
    m_time.m_realtime += real;
    // Game time is capped and scaled, real time is not. At a scale of 0.5, a real frame of 0.02 s
    // below the cap advances game time by 0.01 s.
    m_time.m_deltaTime = std::min(real, Time::kMaximumDeltaTime) * m_time.m_timeScale;
    m_time.m_time += m_time.m_deltaTime;
    ++m_time.m_frameCount;

    if (m_http) {
        m_http->DropOrphans();
        if (m_virtualClock != nullptr) m_http->WaitIdle([] { return StopSignal::Received(); });
        // Stopping: nothing waits for a server that hangs, and no answer arrives during the shutdown.
        if (StopSignal::Received()) m_http->AbandonAll();
    }
    {
        std::lock_guard lock(m_postMutex);
        // Only the swap happens under the lock, so the work may call Post itself; what it posts
        // runs in the next frame.
        m_running.swap(m_posted);
    }
    for (auto& work : m_running) work();
    m_running.clear();

    RunPendingStarts();

    if (m_time.m_timeScale > 0) {
        const double step = m_time.m_fixedDeltaTime;
        m_time.m_fixedAccumulator += m_time.m_deltaTime;
        // Game time is spent in whole steps and the rest is carried over: 0.05 s gathered with a
        // step of 0.02 s gives two steps and leaves 0.01 s. The small tolerance keeps rounding
        // from delaying a step that is due.
        while (m_time.m_fixedAccumulator + 1e-9 >= step) {
            m_time.m_fixedAccumulator -= step;
            m_time.m_inFixedStep = true;
            ForEachLive(m_fixedUpdaters, [](Component& c) { c.FixedUpdate(); });
            for (auto& s : m_systems) s->FixedStep(step);
            m_time.m_inFixedStep = false;
            if (m_time.m_timeScale <= 0) break;  // a step paused the game
        }
    }

    ForEachLive(m_updaters, [](Component& c) { c.Update(); });
    m_scheduler.Resume();
    m_scheduler.FireInvokes([this](Component& c, const std::string& name) { CallOperation(c, name); });
    ForEachLive(m_lateUpdaters, [](Component& c) { c.LateUpdate(); });
    for (auto& s : m_systems) s->FrameEnd(real);
    m_store->Tick(real);
    if (!m_pendingSaveNotice.empty()) ShowSaveNotice();
    // Counts in real time, so the notice also goes away while the game is paused.
    if (m_saveNotice && (m_saveNoticeLeft -= real) <= 0) {
        DestroyImmediate(*m_saveNotice);
        m_saveNotice = {};
    }
    EndOfFrame();
    if (StopSignal::Received() && !m_quitRequested) {
        m_log.LogWarning("stopping: signal " + std::to_string(StopSignal::Number()) + " received");
        Quit();
    }
}

void Engine::ShowSaveNotice() {
    if (m_saveNotice) DestroyImmediate(*m_saveNotice);
    GameObject& notice = CreateObject("SaveNotice");
    DontDestroyOnLoad(notice);
    auto& layout = notice.AddComponent<RectLayout>();
    layout.Pin({0.5f, 1.0f}, {1000.0f, 48.0f}, {0.0f, -12.0f});
    auto& text = notice.AddComponent<Text>();
    text.text = std::move(m_pendingSaveNotice);
    text.fontSize = 28;
    m_pendingSaveNotice.clear();
    m_saveNotice = Handle<GameObject>(notice);
    m_saveNoticeLeft = kSaveNoticeSeconds;
}

void Engine::RunFor(double seconds, double frameDt) {
    if (frameDt <= 0) return;
    // Rounded to the nearest whole frame: 1 s in frames of 0.3 s is 3.33, so 3 frames run and 0.9
    // s pass.
    const long frames = std::lround(seconds / frameDt);
    for (long i = 0; i < frames && !m_quitRequested; ++i) RunFrame(frameDt);
}

HttpClient& Engine::http() {
    if (!m_http)
        m_http = std::make_unique<HttpClient>([this](std::function<void()> work) { Post(std::move(work)); });
    return *m_http;
}

void Engine::Post(std::function<void()> work) {
    std::lock_guard lock(m_postMutex);
    m_posted.push_back(std::move(work));
}

void Engine::RunPendingStarts() {
    // A Start may create components whose Start must also run before their first update.
    for (int round = 0; round < 8 && !m_pendingStarts.empty(); ++round) {
        std::vector<Handle<Component>> pending;
        // Swapping the list out lets a Start add entries during the round; they form the next one.
        // After eight rounds the rest waits for the next frame, which bounds a chain of starts.
        pending.swap(m_pendingStarts);
        for (auto& h : pending) {
            Component* c = h.Get();
            // A component disabled before its turn is dropped here, and EnableComponent queues it
            // again later. One queued twice by being toggled is caught by the started flag.
            if (c == nullptr || c->Flag(Component::kFlagStarted) || !c->isActiveAndEnabled()) continue;
            c->SetFlag(Component::kFlagStarted, true);
            c->Start();
        }
    }
}

void Engine::EndOfFrame() {
    if (!m_destroyQueue.empty() || !m_componentDestroyQueue.empty()) {
        // Taken into locals, so a Destroy called from a hook goes into the emptied queue and waits
        // for the next frame's end. Handles cover entries that died meanwhile, such as a component
        // queued twice.
        auto objects = std::move(m_destroyQueue);
        auto components = std::move(m_componentDestroyQueue);
        m_destroyQueue.clear();
        m_componentDestroyQueue.clear();
        for (auto& h : components)
            if (Component* c = h.Get()) DestroyImmediate(*c);
        for (auto& h : objects)
            if (GameObject* g = h.Get()) DestroyImmediate(*g);
    }
    // A gate that refuses leaves the request in place for the next frame's end. The request is
    // cleared before the load, so a LoadScene made by the new scene's Awake is kept and not lost.
    if (m_pendingLoad &&
        (!m_sceneLoadGate || m_sceneLoadGate(m_buildOrder[static_cast<size_t>(*m_pendingLoad)]))) {
        const int index = *m_pendingLoad;
        m_pendingLoad.reset();
        ApplySceneLoad(index);
    }
    PurgeDead();
    m_graveyard.clear();
    m_componentGraveyard.clear();
}

// ---- scenes -------------------------------------------------------------------------------------

void Engine::SetBuildOrder(std::vector<SceneDefinition> order) {
    m_buildOrder = std::move(order);
}

int Engine::BuildIndexOf(std::string_view name) const {
    for (size_t i = 0; i < m_buildOrder.size(); ++i)
        if (m_buildOrder[i].name == name) return static_cast<int>(i);
    return -1;
}

void Engine::LoadScene(std::string_view name) {
    const int index = BuildIndexOf(name);
    if (index < 0) {
        m_log.LogError("no scene named \"" + std::string(name) + "\" in the build order");
        return;
    }
    m_pendingLoad = index;
}

void Engine::LoadScene(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= static_cast<int>(m_buildOrder.size())) {
        m_log.LogError("no scene at build index " + std::to_string(buildIndex));
        return;
    }
    m_pendingLoad = buildIndex;
}

void Engine::LoadSceneNow(std::string_view name) {
    const int index = BuildIndexOf(name);
    if (index < 0) {
        m_log.LogError("no scene named \"" + std::string(name) + "\" in the build order");
        return;
    }
    // Drops an earlier deferred request, which would otherwise replace this scene at the end of
    // the frame.
    m_pendingLoad.reset();
    ApplySceneLoad(index);
    PurgeDead();  // what the new scene's wake destroyed leaves the frame loop before its memory goes
    m_graveyard.clear();
    m_componentGraveyard.clear();
}

void Engine::ApplySceneLoad(int buildIndex) {
    for (auto& s : m_systems) s->BeforeSceneUnload();
    if (m_activeScene) {
        // Moved out first, so m_activeScene is empty while the old scene's hooks run. Outside a
        // build, an object that CreateObject makes from OnDestroy then goes to the survivors, not
        // into the scene being freed.
        std::unique_ptr<Scene> old = std::move(m_activeScene);
        for (size_t i = 0; i < old->m_roots.size(); ++i) TearDown(*old->m_roots[i]);
        PurgeDead();
        old.reset();
    }
    // The weather belongs to the scene that made it; the sky stays as the game last set it.
    m_renderSettings.rain = 0.0f;
    const SceneDefinition& def = m_buildOrder[static_cast<size_t>(buildIndex)];
    m_activeScene = std::make_unique<Scene>(*this, def.name, buildIndex);
    Scene& scene = *m_activeScene;
    // Directs CreateObject to the new scene, while the raised depth holds Awake back until the
    // build function has finished. Start comes later still, in a following RunFrame.
    m_buildingScene = &scene;
    ++m_buildDepth;
    if (def.build) def.build(scene);
    --m_buildDepth;
    m_buildingScene = nullptr;
    WakeRoots(scene);
    if (onSceneLoaded) onSceneLoaded(scene);
    // A copy: a listener may remove itself, or others, while it is called.
    const auto listeners = m_sceneLoadListeners;
    // The lookup by id skips a listener that an earlier one removed. One added during the loop is
    // not in the copy and waits for the next load.
    for (const auto& [id, listener] : listeners) {
        const bool stillThere = std::any_of(m_sceneLoadListeners.begin(), m_sceneLoadListeners.end(),
                                            [id = id](const auto& entry) { return entry.first == id; });
        if (stillThere) listener(scene);
    }
}

int Engine::AddSceneLoadListener(std::function<void(Scene&)> listener) {
    const int id = m_nextSceneLoadListener++;
    m_sceneLoadListeners.emplace_back(id, std::move(listener));
    return id;
}

void Engine::RemoveSceneLoadListener(int id) {
    m_sceneLoadListeners.erase(std::remove_if(m_sceneLoadListeners.begin(), m_sceneLoadListeners.end(),
                                              [id](const auto& entry) { return entry.first == id; }),
                               m_sceneLoadListeners.end());
}

void Engine::DontDestroyOnLoad(GameObject& object) {
    if (object.m_parent != nullptr) {
        m_log.LogError("only root objects survive scene loads: \"" + object.name() + "\"");
        return;
    }
    if (object.m_scene == m_survivors.get()) return;
    MarkTreeChanged();
    // Detach finds the root list through the object's present scene, so it must run before the
    // scene is changed.
    std::unique_ptr<GameObject> self = Detach(object);
    object.SetSceneRecursive(m_survivors.get());
    m_survivors->m_roots.push_back(std::move(self));
}

// Searches depth first, the active scene before the survivors, and returns the first match. An
// inactive object is skipped together with its whole subtree.
GameObject* Engine::Find(std::string_view name) const {
    std::function<GameObject*(GameObject&)> search = [&](GameObject& g) -> GameObject* {
        if (!g.IsAlive() || !g.m_activeInHierarchy) return nullptr;
        if (g.name() == name) return &g;
        for (auto& c : g.m_children)
            if (GameObject* hit = search(*c)) return hit;
        return nullptr;
    };
    for (Scene* scene : {m_activeScene.get(), m_survivors.get()}) {
        if (scene == nullptr) continue;
        for (auto& root : scene->m_roots)
            if (GameObject* hit = search(*root)) return hit;
    }
    return nullptr;
}

GameObject& Engine::CreateObject(std::string name) {
    Scene* scene = m_buildingScene != nullptr ? m_buildingScene : m_activeScene.get();
    if (scene == nullptr) scene = m_survivors.get();
    return scene->CreateObject(std::move(name));
}

// Nested builds wake nothing; the outermost call does it at its end. Walking the roots of both
// scenes is harmless to older objects, since WakeTree passes over components already awake.
void Engine::Build(const std::function<void()>& build) {
    ++m_buildDepth;
    build();
    --m_buildDepth;
    if (m_buildDepth > 0) return;
    for (Scene* scene : {m_activeScene.get(), m_survivors.get()}) {
        if (scene == nullptr) continue;
        WakeRoots(*scene);
    }
}

void Engine::WakeRoots(Scene& scene) {
    // An Awake may move its root to the survivors (or destroy it): walk a copy of the list.
    std::vector<Handle<GameObject>> roots;
    roots.reserve(scene.m_roots.size());
    for (auto& root : scene.m_roots) roots.emplace_back(*root);
    for (auto& h : roots)
        if (GameObject* root = h.Get()) WakeTree(*root);
}

GameObject& Engine::Instantiate(const Prefab& prefab, const Pose& pose) {
    GameObject* root = nullptr;
    ++m_buildDepth;
    root = &CreateObject(prefab.name);
    if (prefab.build) prefab.build(*root);
    // Set while the build is still open, so Awake already sees the final pose.
    root->SetPose(pose);
    --m_buildDepth;
    if (m_buildDepth == 0) WakeTree(*root);
    return *root;
}

// ---- lifecycle ----------------------------------------------------------------------------------

void Engine::RegisterComponent(Component& c) {
    m_components.emplace_back(c);
    ++m_componentsMade;
    m_joining.push_back(&c);
    if (building() || !c.m_gameObject->m_activeInHierarchy) return;
    // Set before the call, so that code run by Awake cannot lead back to a second Awake. The tests
    // after it are needed because Awake may disable or destroy the component or deactivate its
    // object.
    c.SetFlag(Component::kFlagAwake, true);
    c.Awake();
    if (c.Flag(Component::kFlagEnabled) && c.IsAlive() && c.m_gameObject->m_activeInHierarchy) EnableComponent(c);
}

// An object's components wake before those of its children. Each is enabled right after its own
// Awake, so an OnEnable may run before a sibling's Awake.
void Engine::WakeTree(GameObject& root) {
    if (!root.IsAlive() || !root.m_activeInHierarchy) return;
    for (size_t i = 0; i < root.m_components.size(); ++i) {
        Component& c = *root.m_components[i];
        if (c.Flag(Component::kFlagAwake) || c.Flag(Component::kFlagDestroyed)) continue;
        c.SetFlag(Component::kFlagAwake, true);
        c.Awake();
        if (c.Flag(Component::kFlagEnabled) && c.IsAlive() && c.m_gameObject->m_activeInHierarchy) EnableComponent(c);
    }
    for (size_t i = 0; i < root.m_children.size(); ++i) WakeTree(*root.m_children[i]);
}

// Expects m_activeInHierarchy to be up to date. Unlike WakeTree, it also enables components that
// woke earlier, since OnEnable belongs to each activation. A child whose own m_activeSelf is off
// is left out with its subtree.
void Engine::OnBecameActive(GameObject& object) {
    if (building() || !object.IsAlive() || !object.m_activeInHierarchy) return;
    for (size_t i = 0; i < object.m_components.size(); ++i) {
        Component& c = *object.m_components[i];
        if (c.Flag(Component::kFlagDestroyed)) continue;
        if (!c.Flag(Component::kFlagAwake)) {
            c.SetFlag(Component::kFlagAwake, true);
            c.Awake();
        }
        if (c.Flag(Component::kFlagEnabled) && c.IsAlive() && object.m_activeInHierarchy) EnableComponent(c);
    }
    for (size_t i = 0; i < object.m_children.size(); ++i) {
        GameObject& child = *object.m_children[i];
        if (child.m_activeSelf) OnBecameActive(child);
    }
}

// Components that have not woken are skipped. A disabled one gets no OnDisable here, but its
// routines are stopped all the same. CancelInvoke is not called, in contrast to TearDown.
void Engine::OnBecameInactive(GameObject& object) {
    if (building() || !object.IsAlive()) return;
    for (size_t i = 0; i < object.m_components.size(); ++i) {
        Component& c = *object.m_components[i];
        if (c.Flag(Component::kFlagDestroyed) || !c.Flag(Component::kFlagAwake)) continue;
        if (c.Flag(Component::kFlagEnabled)) DisableComponent(c);
        m_scheduler.StopAll(c);
    }
    for (size_t i = 0; i < object.m_children.size(); ++i) {
        GameObject& child = *object.m_children[i];
        if (child.m_activeSelf) OnBecameInactive(child);
    }
}

void Engine::EnableComponent(Component& c) {
    c.OnEnable();
    if (!c.Flag(Component::kFlagStarted)) m_pendingStarts.emplace_back(c);
}

void Engine::DisableComponent(Component& c) {
    c.OnDisable();
}

// The destroyed flag goes up first, so a hook that leads back here returns at once. MarkDead comes
// last, so the component still counts as alive inside its own OnDisable and OnDestroy.
void Engine::TearDown(Component& c) {
    if (c.Flag(Component::kFlagDestroyed)) return;
    c.SetFlag(Component::kFlagDestroyed, true);
    m_someDied = true;
    if (c.Flag(Component::kFlagAwake)) {
        if (c.Flag(Component::kFlagEnabled) && c.m_gameObject->m_activeInHierarchy) c.OnDisable();
        c.OnDestroy();
    }
    m_scheduler.StopAll(c);
    m_scheduler.CancelInvoke(c, {});
    c.MarkDead();
}

void Engine::TearDown(GameObject& object) {
    if (!object.IsAlive()) return;
    for (size_t i = 0; i < object.m_components.size(); ++i) TearDown(*object.m_components[i]);
    for (size_t i = 0; i < object.m_children.size(); ++i) TearDown(*object.m_children[i]);
    object.MarkDead();
}

// Takes the object out of its parent's children or its scene's roots and hands ownership to the
// caller. Returns null when it is not in that list, which Bury accepts.
std::unique_ptr<GameObject> Engine::Detach(GameObject& object) {
    auto& list = object.m_parent != nullptr ? object.m_parent->m_children : object.m_scene->m_roots;
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &object; });
    if (it == list.end()) return nullptr;
    std::unique_ptr<GameObject> out = std::move(*it);
    list.erase(it);
    object.m_parent = nullptr;
    return out;
}

void Engine::Bury(std::unique_ptr<GameObject> object) {
    if (object) m_graveyard.push_back(std::move(object));
}

// The queued mark keeps repeated calls from adding the object twice. It stays alive until
// EndOfFrame.
void Engine::Destroy(GameObject& object) {
    if (!object.IsAlive() || object.m_destroyQueued) return;
    object.m_destroyQueued = true;
    m_destroyQueue.emplace_back(object);
}

void Engine::Destroy(Component& component) {
    if (component.IsAlive()) m_componentDestroyQueue.emplace_back(component);
}

// TearDown runs before Detach, so the hooks still find the object in its place in the tree. Bury
// then keeps the memory, because the caller may be one of the object's own hooks.
void Engine::DestroyImmediate(GameObject& object) {
    if (!object.IsAlive()) return;
    TearDown(object);
    Bury(Detach(object));
}

void Engine::DestroyImmediate(Component& component) {
    if (!component.IsAlive()) return;
    MarkTreeChanged();
    GameObject& owner = *component.m_gameObject;
    TearDown(component);
    auto& list = owner.m_components;
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &component; });
    if (it != list.end()) {
        // Ownership moves to the graveyard before the slot is erased; erasing alone would free the
        // component, perhaps under its own running hook.
        m_componentGraveyard.push_back(std::move(*it));
        list.erase(it);
    }
}

// ---- lookups and bindings -----------------------------------------------------------------------

std::vector<Component*> Engine::AllComponents() const {
    std::vector<Component*> out;
    out.reserve(m_components.size());
    for (auto& h : m_components)
        if (Component* c = h.Get()) out.push_back(c);
    return out;
}

// Prefers the first registered component whose object is active and falls back to the first
// inactive one. The component's own enabled flag plays no part.
Component* Engine::FindComponentByType(std::string_view typeName) const {
    Component* fallback = nullptr;
    for (auto& h : m_components) {
        Component* c = h.Get();
        if (c == nullptr || c->TypeName() != typeName) continue;
        if (c->m_gameObject->m_activeInHierarchy) return c;
        if (fallback == nullptr) fallback = c;
    }
    return fallback;
}

// Failures are logged here as well as returned, because the delayed calls fired in RunFrame ignore
// the result.
bool Engine::CallOperation(Component& component, std::string_view op, std::span<const Value> args) {
    const TypeBinding* type = m_bindings.Find(component.TypeName());
    const OpBinding* binding = type != nullptr ? type->FindOp(op) : nullptr;
    if (binding == nullptr) {
        m_log.LogError("no operation " + std::string(component.TypeName()) + "." + std::string(op));
        return false;
    }
    std::string error;
    if (!binding->call(component, args, error)) {
        m_log.LogError(std::string(component.TypeName()) + "." + std::string(op) + ": " + error);
        return false;
    }
    return true;
}

// ---- application state --------------------------------------------------------------------------

void Engine::SetApplicationPaused(bool paused) {
    for (Component* c : AllComponents())
        if (c->Flag(Component::kFlagAwake) && c->isActiveAndEnabled()) c->OnApplicationPause(paused);
    // Told after the components, so what their hooks write is already in the store.
    m_store->OnApplicationPause(paused);
}

void Engine::SetApplicationFocus(bool focused) {
    for (Component* c : AllComponents())
        if (c->Flag(Component::kFlagAwake) && c->isActiveAndEnabled()) c->OnApplicationFocus(focused);
}

// Raises a flag that RunFor tests between frames, so the current frame runs to its end. The
// destructor calls the store's OnQuit again, after the OnDestroy hooks.
void Engine::Quit() {
    m_quitRequested = true;
    m_store->OnQuit();
}

}  // namespace engine
