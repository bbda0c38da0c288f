/*
 * Boots the game on the page's canvas and then moves it forward by one step for each call the page
 * makes per animation frame. Start-up goes from window and view to engine, scene gate and first
 * scene, then to controls and quality; the frame step relies on all of these being there. A frame
 * works out how much time to play, adjusts the drawing quality, feeds input to the controls, runs
 * the engine, draws, and has the store copied if its file changed. Level files arrive between
 * frames and shrink a waiting set, which the scene gate consults before it lets a level load. The
 * remaining methods report state as JSON or text, or act on the store and the bound operations for
 * the page and the tests.
 */
#include "app/web/WebGame.h"

#include <emscripten.h>
#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <optional>
#include <system_error>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/ClipLibrary.h"
#include "engine/audio/web/WebAudioOutput.h"
#include "engine/bindings/Bindings.h"
#include "engine/bindings/FieldPath.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/log/DebugLog.h"
#include "engine/scene/Scene.h"
#include "engine/store/PersistentStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/GameBindings.h"
#include "kits/input/TouchDriver.h"
#include "kits/vehicle/VehicleController.h"
#include "kits/vehicle/VehicleSceneManager.h"
#include "kits/vehicle/VehicleSettings.h"

namespace app {

namespace {

/// The most the drawing buffer takes of the screen: a phone's full resolution is costly to fill, and
/// most screens are sharp enough at two pixels per CSS pixel.
float SharpScale() {
    // A device ratio of 3 gives 2/3, so the buffer gets 3 x 2/3 = 2 pixels per CSS pixel. A ratio
    // of 2 or less keeps the full resolution.
    const double ratio = emscripten_get_device_pixel_ratio();
    return ratio > 2.0 ? static_cast<float>(2.0 / ratio) : 1.0f;
}

// clang-format off
EM_JS(char*, haulroad_user_agent, (), { return stringToNewUTF8(navigator.userAgent || ""); });
// The bitwise or turns an undefined value into 0, so a browser without this property reports no
// touch points.
EM_JS(int, haulroad_touch_points, (), { return navigator.maxTouchPoints | 0; });
/// A render scale the page pins (its address's ?scale=, for comparable screenshots); 0 for none.
EM_JS(double, haulroad_fixed_scale, (), { return Number(Module.haulroadFixedScale) || 0; });
// Offers bytes to the player as a downloaded file (the exported progress).
EM_JS(int, haulroad_download, (const char* name, const char* bytes, int length), {
    try {
        // The slice copies the bytes out of the WebAssembly heap, so the download does not depend
        // on the caller's buffer after this returns.
        const url = URL.createObjectURL(new Blob([HEAPU8.slice(bytes, bytes + length)], {type: "application/octet-stream"}));
        const link = document.createElement("a");
        link.href = url;
        link.download = UTF8ToString(name);
        document.body.appendChild(link);
        link.click();
        link.remove();
        // The browser may read the blob after the click has returned, so the address is released
        // 30 seconds later; releasing it at once could cut the download off.
        setTimeout(() => URL.revokeObjectURL(url), 30000);
        return 1;
    } catch (e) {
        return 0;
    }
});
// Opens the page's file picker (the progress to import); its choice comes back through
// haulroad_file_picked.
EM_JS(int, haulroad_pick_file, (), { return Module.haulroadPickFile ? (Module.haulroadPickFile() ? 1 : 0) : 0; });
// Gives 0 both where the browser has no vibration support and where it refuses the request, so the
// caller sees one kind of failure.
EM_JS(int, haulroad_vibrate, (int milliseconds), {
    return navigator.vibrate ? (navigator.vibrate(milliseconds) ? 1 : 0) : 0;
});
// The hook is looked up at each call, so a page that does not define it simply gets no copy.
EM_JS(void, haulroad_save_store, (), { if (Module.haulroadSaveStore) Module.haulroadSaveStore(); });
/// The page's failure screen, with its title and the reason.
EM_JS(void, haulroad_show_failure, (const char* title, const char* why), {
    if (Module.haulroadFailed) Module.haulroadFailed(UTF8ToString(why), UTF8ToString(title));
});
/// The page's safe-area insets (a notch, rounded corners) in CSS pixels: left, top, right, bottom.
EM_JS(void, haulroad_safe_insets, (float* out), {
    var probe = document.getElementById("safe-area");
    var style = probe ? getComputedStyle(probe) : null;
    var read = function(side) { return style ? parseFloat(style.getPropertyValue("padding-" + side)) || 0 : 0; };
    HEAPF32[(out >> 2) + 0] = read("left");
    HEAPF32[(out >> 2) + 1] = read("top");
    HEAPF32[(out >> 2) + 2] = read("right");
    HEAPF32[(out >> 2) + 3] = read("bottom");
});
// clang-format on

engine::DevicePlatform ReadPlatform() {
    // stringToNewUTF8 allocates this string with malloc and hands it over, so it has to be
    // released with free, and not before the platform has been read from it.
    char* ua = haulroad_user_agent();
    const int touchPoints = haulroad_touch_points();
    const engine::DevicePlatform platform = engine::PlatformFromUserAgent(ua != nullptr ? ua : "", touchPoints);
    std::free(ua);
    return platform;
}

// The cast yields null for a missing manager as well as for one of another class, so callers need
// just one null check to cover a scene without a player vehicle.
kits::VehicleController* PlayerVehicle(engine::Engine& e) {
    auto* manager = dynamic_cast<kits::VehicleSceneManager*>(e.FindComponentByType("VehicleSceneManager"));
    return manager != nullptr ? manager->activePlayerVehicle.Get() : nullptr;
}

// Scales the page's CSS pixels to drawing buffer pixels: an inset of 44 at 2 pixels per CSS pixel
// becomes 88. The values are passed on by position, so the order written by the page-side function
// must stay the same as here.
engine::UiInsets SafeInsets(float pixelsPerCss) {
    float css[4] = {0, 0, 0, 0};
    haulroad_safe_insets(css);
    return {css[0] * pixelsPerCss, css[1] * pixelsPerCss, css[2] * pixelsPerCss, css[3] * pixelsPerCss};
}

// The names are what the JSON reports show. TouchScreen leaves the switch and shares "buttons"
// with any value that is not listed.
const char* ControlName(kits::MobileController c) {
    switch (c) {
        case kits::MobileController::Gyro:
            return "tilt";
        case kits::MobileController::SteeringWheel:
            return "wheel";
        case kits::MobileController::TouchScreen:
            break;
    }
    return "buttons";
}

}  // namespace

// On an early return the unique pointer destroys what has been built so far, and the reason is
// left in the caller's error string.
std::unique_ptr<WebGame> WebGame::Start(const std::filesystem::path& storeFolder, std::string& error) {
    std::unique_ptr<WebGame> g(new WebGame());
    engine::WindowConfig windowConfig;
    // Zero, a negative number or text that is not a number all count as no pinned scale, because
    // the page-side read turns NaN into 0 and the test below asks for more than 0.
    const double fixed = haulroad_fixed_scale();
    g->m_fixedScale = fixed > 0;
    windowConfig.renderScale = g->m_fixedScale ? static_cast<float>(fixed) : SharpScale();
    g->m_window = engine::GameWindow::Open(windowConfig, error);
    if (g->m_window == nullptr) return nullptr;
    g->m_view = GameView::Create(error);
    if (g->m_view == nullptr) return nullptr;

    engine::EngineConfig config;
    config.storeFolder = storeFolder;
    config.virtualClock = false;
    g->m_storeFile = storeFolder / "store.dat";
    g->m_engine = std::make_unique<engine::Engine>(config);
    engine::Engine& e = *g->m_engine;
    e.log().SetEcho(true, engine::LogLevel::Error);
    game::Boot(e);
    e.platform().urls().SetMode(engine::UrlOpener::Mode::System);
    e.platform().vibrate = [](int milliseconds) { return haulroad_vibrate(milliseconds) != 0; };
    e.platform().offerDownload = [](const std::string& name, std::string_view bytes) {
        return haulroad_download(name.c_str(), bytes.data(), static_cast<int>(bytes.size())) != 0;
    };
    e.platform().pickFile = [] { return haulroad_pick_file() != 0; };
    g->m_platform = ReadPlatform();
    e.log().Log(std::string("platform: ") + engine::DevicePlatformName(g->m_platform));
    if (auto output = engine::WebAudioOutput::Open())
        engine::AudioMixer::Of(e).AddSink(std::move(output));
    else
        e.log().LogWarning("audio: this browser has no Web Audio; playing silently");
    // The music lands after the first frame: until then its clips wait, silent, at their start.
    for (const char* file : kLateFiles) engine::ClipLibrary::Of(e).ExpectLate(file);
    // This must be filled before a level can be asked for, since the scene gate takes an empty set
    // to mean that everything has arrived.
    for (std::string& file : LevelFiles()) g->m_levelWaiting.insert(std::move(file));
    // The callbacks keep a plain pointer. It stays valid after the return because moving the
    // unique pointer does not move the game object itself.
    WebGame* game = g.get();
    e.SetSceneLoadGate([game](const engine::SceneDefinition& scene) { return game->SceneMayLoad(scene.name); });
    // The gate is installed before this first load. The build order must hold at least one scene,
    // as front() on an empty list is undefined.
    e.LoadSceneNow(e.buildOrder().front().name);
    g->m_controls = std::make_unique<WindowControls>(e);
    g->m_view->SetControls(g->m_controls.get());
    g->m_quality = std::make_unique<QualityControl>(e);
    // The fallback under the lowest tier reacts only to frames under 30 a second.
    g->m_scale.slowMs = 36.0f;
    // At 30 frames a second an interval is 33.3 ms, which lies between the two limits, so a page
    // running steadily at that rate crosses neither.
    g->m_scale.fastMs = 30.0f;
    g->ApplyQuality();
    // A hidden page may get no frame again: the store flushes and its copy goes to IndexedDB right
    // away; the game itself pauses on the Hidden event of the next frame, if there is one.
    WebGame* self = game;
    // The flush comes first because the copy is made only when the store file's time stamp has
    // changed.
    g->m_window->onHidden = [self] {
        self->m_engine->store().Flush();
        self->CopyStoreIfFlushed();
    };
    // Taken at the very end so that the first frame's interval does not include the time spent
    // booting.
    g->m_last = emscripten_get_now();
    return g;
}

void WebGame::Frame() {
    engine::Engine& e = *m_engine;
    const double start = emscripten_get_now();
    const double interval = start - m_last;
    m_last = start;
    // The time of the last frame is already updated here, so idle waiting does not pile up in a
    // later interval. Events are not polled, which leaves them queued for the next step.
    if (m_held && m_granted <= 0) {
        m_stepped = false;
        return;
    }
    // A page coming back from the background resumes where it was rather than jumping ahead.
    double dt = std::clamp(interval / 1000.0, 0.0, 0.1);
    // This has to be read before the held branch sets the flag: at this point it still tells
    // whether the previous frame stepped. Under a held clock an interval therefore counts only
    // between two stepped frames.
    const bool measured = !m_held || m_stepped;
    if (m_held) {
        // A grant of 0.25 seconds is played as steps of 0.1, 0.1 and 0.05.
        dt = std::min(kHeldStep, m_granted);
        // Repeated subtraction leaves rounding dust: one second taken in ten steps of 0.1 ends at
        // about 1e-16 rather than 0. Dropping anything below a microsecond avoids an extra,
        // practically empty step.
        m_granted = m_granted - dt < 1e-6 ? 0 : m_granted - dt;
        m_stepped = true;
    }
    m_played += dt;
    // The whole frame's cost, the GPU's included, shows in the interval between animation frames.
    if (measured) {
        // Zero means nothing measured yet, so the first interval is taken whole. After that each
        // one weighs a twentieth: an average of 16 ms followed by a 36 ms interval becomes 15.2 +
        // 1.8 = 17 ms.
        m_intervalMs = m_intervalMs == 0 ? static_cast<float>(interval)
                                         : m_intervalMs * 0.95f + static_cast<float>(interval) * 0.05f;
    }
    // Only intervals of frames that were drawn one after another say how quick drawing is. A page
    // that pins its render scale (for comparable pictures) keeps the tier it starts with as well.
    if (m_quality->Frame(start / 1000.0, measured && !m_fixedScale && m_view->worldDrawn()))
        ApplyQuality();
    else if (measured && !m_fixedScale && m_quality->automatic() && m_quality->tier() == engine::QualityTier::Low &&
             m_scale.Frame(static_cast<float>(interval)))
        m_window->SetRenderScale(m_scale.scale());

    m_events.clear();
    m_window->PollEvents(m_events);
    // Touches are matched against the layout as it stands before this frame's Render call.
    for (const engine::InputEvent& event : m_events) m_controls->Handle(event, m_view->layout());
    // A density-independent pixel is a CSS pixel; the notch's insets come from the page's CSS.
    const float perCss = m_window->pixelsPerCss();
    const engine::UiInsets safe = SafeInsets(perCss);
    // The first argument is a density in dots per inch. By the usual convention a
    // density-independent pixel equals one pixel at 160, so 2 pixels per CSS pixel give 320.
    m_view->SetScreen(160.0f * perCss, safe);
    // Left empty when there is no tilt reading, which the controls could not tell from a level
    // device if 0 were passed instead.
    std::optional<float> tilt;
    if (m_window->hasTilt()) tilt = m_window->tiltDegrees();
    m_controls->BeginFrame(m_view->layout(), dt, tilt, safe);

    e.RunFrame(dt);
    // The engine is told of a new size only when it differs from the one it holds. The step above
    // has still run with the old resolution, while the drawing below already uses the new size.
    const glm::ivec2 size = m_window->drawableSize();
    if (size.x != e.platform().currentResolution().width || size.y != e.platform().currentResolution().height)
        e.platform().SetResolution(size.x, size.y, true);
    m_view->Render(e, size, dt);
    CopyStoreIfFlushed();

    // Measures the time spent inside this call, without the browser's wait between frames. Held
    // frames that return early do not get here and leave the average as it was.
    const float ms = static_cast<float>(emscripten_get_now() - start);
    m_frameMs = m_frameMs == 0 ? ms : m_frameMs * 0.95f + ms * 0.05f;
}

// With a pinned scale the tier's other settings still reach the view, but the drawing buffer and
// the fallback scale are left alone.
void WebGame::ApplyQuality() {
    const engine::RenderQuality quality = m_quality->quality();
    m_view->SetQuality(quality);
    if (m_fixedScale) return;
    // The smaller limit wins. On a screen with a ratio of 3, a tier scale of 1 gives 0.667, while
    // a tier scale of 0.5 stays 0.5.
    const float scale = std::min(SharpScale(), quality.renderScale);
    // The fallback gets this scale as both its ceiling and its starting point, so a tier change
    // discards any reduction it had made before.
    m_scale.maxScale = scale;
    m_scale.Reset(scale);
    m_window->SetRenderScale(scale);
}

// Both taking hold and letting go drop the unused grant, so time left from an earlier hold is not
// played in a later one.
void WebGame::HoldClock(bool held) {
    m_held = held;
    m_granted = 0;
    m_stepped = false;
}

void WebGame::Grant(double seconds) {
    // Written as a negated comparison so that NaN is refused along with zero and negative values;
    // a NaN added to the grant would spoil it for good.
    if (!m_held || !(seconds > 0)) return;
    // The cap applies to a single call, not to the total: two calls with 3 seconds each add 2
    // seconds.
    m_granted += std::min(seconds, 1.0);
}

void WebGame::FilePicked(std::string_view bytes, bool whole) {
    // A copy: the receiver may ask for another file, which replaces the callback.
    const auto deliver = m_engine->platform().filePicked;
    // When nobody has set a callback the picked bytes are dropped.
    if (deliver) deliver(bytes, whole);
}

void WebGame::CopyStoreIfFlushed() {
    // Every flush replaces the store's file; its new time stamp is the sign to copy it to IndexedDB.
    std::error_code ec;
    // The error code form does not throw when the file is absent. That case becomes -1, which is
    // also the initial stamp, so no copy is requested until a store file exists. A file already
    // there at start differs from -1 and is copied on the first check.
    const auto time = std::filesystem::last_write_time(m_storeFile, ec);
    const long long stamp = ec ? -1 : static_cast<long long>(time.time_since_epoch().count());
    if (stamp == m_storeStamp) return;
    m_storeStamp = stamp;
    haulroad_save_store();
}

std::string WebGame::Stats() const {
    engine::Engine& e = *m_engine;
    nlohmann::json j;
    j["scene"] = e.activeScene() != nullptr ? e.activeScene()->name() : "";
    j["levelFilesWaiting"] = m_levelWaiting.size();
    j["played"] = m_played;
    j["held"] = m_held;
    j["granted"] = m_granted;
    j["frameMs"] = m_frameMs;
    j["intervalMs"] = m_intervalMs;
    j["renderScale"] = m_window->renderScale();
    j["quality"] = engine::QualityTierName(m_quality->tier());
    j["qualityAuto"] = m_quality->automatic();
    // A braced pair of numbers becomes a JSON array, here width then height.
    j["buffer"] = {m_window->drawableSize().x, m_window->drawableSize().y};
    j["css"] = {m_window->cssSize().x, m_window->cssSize().y};
    j["platform"] = engine::DevicePlatformName(m_platform);
    j["control"] = ControlName(kits::VehicleSettings::Of(e).mobileController);
    j["tilt"] = m_window->tiltDegrees();
    return j.dump();
}

std::string WebGame::Ui() const {
    const float perCss = m_window->pixelsPerCss();
    nlohmann::json list = nlohmann::json::array();
    for (const engine::UiElement& element : m_view->layout().elements()) {
        const engine::GameObject* object = element.object.Get();
        // The layout refers to objects that may no longer exist by now, so a null one is skipped,
        // as are backdrops.
        if (object == nullptr || element.backdrop) continue;
        nlohmann::json item;
        item["name"] = object->name();
        // Layout rectangles are in drawing buffer pixels; dividing brings them to the page's
        // units, so 300 at 2 pixels per CSS pixel is reported as 150.
        item["x"] = element.rect.x / perCss;
        item["y"] = element.rect.y / perCss;
        item["w"] = element.rect.w / perCss;
        item["h"] = element.rect.h / perCss;
        const auto* button = object->GetComponent<engine::Button>();
        item["button"] = button != nullptr;
        // An element without a button reports false here, so this flag alone does not tell a
        // disabled button from plain text.
        item["interactable"] = button != nullptr && button->interactable;
        const auto* text = object->GetComponent<engine::Text>();
        item["text"] = text != nullptr ? text->text : "";
        list.push_back(std::move(item));
    }
    // Invalid UTF-8 in a name or text is written as the replacement character; the default handler
    // would throw instead. The -1 keeps the output on one line.
    return list.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string WebGame::Controls() const {
    nlohmann::json j;
    const kits::TouchDriver& touch = m_controls->touch();
    j["shown"] = m_controls->touchShown();
    j["mode"] = ControlName(kits::VehicleSettings::Of(*m_engine).mobileController);
    j["wheelAngle"] = touch.wheelAngle();
    j["wheelLock"] = kits::TouchDriver::kWheelLock;
    j["steer"] = touch.steer();
    // Created as an array up front, so the report holds an empty list rather than null when no
    // controls are shown.
    nlohmann::json items = nlohmann::json::array();
    using C = kits::TouchControl;
    static constexpr std::pair<C, const char*> kNames[] = {{C::Gas, "Gas"},     {C::Brake, "Brake"},
                                                           {C::Left, "Left"},   {C::Right, "Right"},
                                                           {C::Wheel, "Wheel"}, {C::Recenter, "Recenter"}};
    const float perCss = m_window->pixelsPerCss();
    if (m_controls->touchShown())
        for (const auto& [control, name] : kNames) {
            if (!touch.Shown(control)) continue;
            const engine::UiRect& r = touch.rect(control);
            // A braced list whose entries are all pairs starting with a string becomes a JSON
            // object, not an array of arrays.
            items.push_back({{"name", name}, {"x", r.x / perCss}, {"y", r.y / perCss}, {"w", r.w / perCss},
                             {"h", r.h / perCss}});
        }
    j["items"] = std::move(items);
    return j.dump();
}

std::string WebGame::Field(const std::string& path) {
    std::string error;
    const auto r = engine::FieldPath::Resolve(*m_engine, path, error);
    if (!r) return "error: " + error;
    return engine::ToString(r->value);
}


std::string WebGame::Vehicle() const {
    nlohmann::json j;
    kits::VehicleController* v = PlayerVehicle(*m_engine);
    j["present"] = v != nullptr;
    // Without a vehicle the report holds "present" alone, so a reader must check it before using
    // the other keys.
    if (v != nullptr) {
        j["throttle"] = v->input.throttle;
        j["brake"] = v->input.brake;
        j["steer"] = v->input.steer;
        j["reverse"] = v->input.reverse;
        j["speed"] = v->speed;
        j["canControl"] = v->canControl;
    }
    return j.dump();
}

std::string WebGame::Advice() {
    nlohmann::json j;
    kits::VehicleController* v = PlayerVehicle(*m_engine);
    // Made on the first request and kept for later ones, so the same autopilot sees successive
    // calls.
    if (m_advisor == nullptr) m_advisor = std::make_unique<kits::Autopilot>(*m_engine);
    if (v == nullptr) {
        j["state"] = "no vehicle";
        return j.dump();
    }
    // The autopilot writes the truck's input; keep the player's and hand back only the advice.
    const kits::VehicleInput player = v->input;
    // The step is a fixed sixtieth of a second, whatever real time has passed since the previous
    // call.
    const kits::Autopilot::State state = m_advisor->Update(1.0 / 60.0);
    const kits::VehicleInput advice = v->input;
    // The advice must be copied out before this line, and nothing may return between the update
    // and here, or the truck would go on with the autopilot's input.
    v->input = player;
    // Indexed by the numeric value of the autopilot's state, so the order must match that
    // enumeration, and a new state needs an entry here.
    static constexpr const char* kStates[] = {"no vehicle", "no route", "no control", "driving", "recovering",
                                              "arrived"};
    j["state"] = kStates[static_cast<int>(state)];
    j["throttle"] = advice.throttle;
    j["brake"] = advice.brake;
    j["steer"] = advice.steer;
    j["reverse"] = advice.reverse;
    j["toGo"] = m_advisor->distanceToGo();
    return j.dump();
}

int WebGame::StoreInt(const std::string& key, const int* value) {
    // A null pointer makes this a plain read. After a write the value is read back from the store,
    // so the caller gets what the store now holds.
    if (value != nullptr) m_engine->store().SetInt(key, *value);
    return m_engine->store().GetInt(key);
}

std::string WebGame::Call(const std::string& operation, const int* arg) {
    engine::Engine& e = *m_engine;
    // Splits at the first dot, so "A.B.C" means type "A" and operation "B.C".
    const size_t dot = operation.find('.');
    if (dot == std::string::npos) return "error: not TYPE.OPERATION: " + operation;
    const std::string type = operation.substr(0, dot);
    const std::string op = operation.substr(dot + 1);
    engine::Component* target = e.FindComponentByType(type);
    if (target == nullptr) return "error: no " + type + " in the loaded scenes";
    const engine::TypeBinding* binding = e.bindings().Find(type);
    // The operation is looked up before the call, which lets a failed call below be reported as
    // refused arguments rather than as an unknown name.
    if (binding == nullptr || binding->FindOp(op) == nullptr) return "error: no operation " + operation;
    std::vector<engine::Value> args;
    if (arg != nullptr) args.emplace_back(static_cast<int64_t>(*arg));
    return e.CallOperation(*target, op, args) ? "ok" : "error: " + operation + " refused its arguments";
}

std::string WebGame::StoreText(const std::string& key, const std::string* value) {
    if (value != nullptr) m_engine->store().SetString(key, *value);
    return m_engine->store().GetString(key);
}

std::vector<std::string> WebGame::LevelFiles() {
    std::vector<std::string> files;
    const std::string_view list = HAULROAD_WEB_LEVEL_FILES;
    for (size_t at = 0; at < list.size();) {
        // With no further comma, find returns a huge value, which min turns into the end of the
        // list. For "a,,b" the pieces are "a" (0 to 1), an empty one that is skipped, and "b" (3
        // to 4); the position then becomes 5 and the loop ends.
        const size_t comma = std::min(list.find(',', at), list.size());
        if (comma > at) files.emplace_back(list.substr(at, comma - at));
        at = comma + 1;
    }
    return files;
}

bool WebGame::SceneMayLoad(const std::string& name) {
    // The first screens are all in the data package.
    static constexpr std::string_view kFirstScreens[] = {"Logo", "Splash", "Menu"};
    if (std::find(std::begin(kFirstScreens), std::end(kFirstScreens), name) != std::end(kFirstScreens))
        return true;
    // Failures are checked before the waiting set because a failed file has been removed from that
    // set, which could then look complete. Nothing takes a failure back, so levels stay blocked
    // until the page is reloaded.
    if (!m_levelFailed.empty()) {
        // The gate can be asked again and again for the same level, so the flag limits the log
        // line and the failure screen to one showing.
        if (!m_toldFailed) {
            m_toldFailed = true;
            // The map is sorted by path, so this is the first name in order, not the first to
            // fail. With three failures the message names one and adds ", and 2 more".
            const auto& [file, why] = *m_levelFailed.begin();
            const std::string more =
                m_levelFailed.size() > 1 ? fmt::format(", and {} more", m_levelFailed.size() - 1) : "";
            const std::string reason = fmt::format(
                "{} could not be downloaded ({}){}; check the connection and reload the page", file, why, more);
            m_engine->log().LogError("level \"" + name + "\" cannot load: " + reason);
            haulroad_show_failure("The level's files did not load", reason.c_str());
        }
        return false;
    }
    if (m_levelWaiting.empty()) return true;
    // Told once for the whole run, so the number logged is the count at the first refusal.
    if (!m_toldWaiting) {
        m_toldWaiting = true;
        m_engine->log().Log(
            fmt::format("level \"{}\" waits for {} files still downloading", name, m_levelWaiting.size()));
    }
    return false;
}

void WebGame::FileArrived(const std::string& relative) {
    engine::ClipLibrary::Of(*m_engine).Arrived(relative);
    // Erasing a name that is not in the set does nothing, which is the case for sounds. A level
    // file must be spelled exactly as in the build's list, or levels go on waiting for it.
    m_levelWaiting.erase(relative);
}

void WebGame::FileFailed(const std::string& relative, const std::string& why) {
    // The number of erased entries tells the two kinds of file apart: 0 means it was not a level
    // file still awaited, so it is treated as a sound.
    if (m_levelWaiting.erase(relative) == 0) {
        m_engine->log().LogWarning(relative + " did not download (" + why + "); it stays silent");
        return;
    }
    m_engine->log().LogError(relative + " did not download (" + why + "); no level can load without it");
    // The file moves from the waiting set to the failed map, and the gate reports it when a level
    // is next asked for.
    m_levelFailed.emplace(relative, why);
}

}  // namespace app
