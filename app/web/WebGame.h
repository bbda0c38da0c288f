#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/GameView.h"
#include "app/QualityControl.h"
#include "app/WindowControls.h"
#include "engine/core/Engine.h"
#include "engine/input/InputEvent.h"
#include "engine/platform/UserAgent.h"
#include "engine/render/RenderScale.h"
#include "engine/render/web/GameWindow.h"
#include "kits/vehicle/Autopilot.h"

namespace app {

/// The game in a web page: the window build's view and controls on the page's canvas (GameWindow),
/// one frame per animation frame of the browser, sound through Web Audio, the saved state in a folder
/// the page keeps in IndexedDB. Each flush of the store (by its own policy, or when the page is
/// hidden, which pauses the application) is copied to IndexedDB at the end of that frame. The world
/// is drawn at a quality tier (QualityControl), whose render scale the drawing buffer takes (never
/// over two pixels a CSS pixel); at the lowest tier on Auto, frames still slower than 30 a second
/// bring the render scale down further, and it comes back when they are quick. A page that pins the
/// render scale (?scale=) also keeps the tier it starts at (the picked or saved one). The page reads
/// what it shows around the game (the rotate hint, the recenter button) and the tests read the game's
/// state through Stats, Ui and Field. Main thread; one per page, alive for the page's lifetime.
class WebGame {
public:
    /// Opens the canvas and boots the game at the first scene of the build order; nullptr with a
    /// one-line reason when the browser has no WebGL2 or the view cannot be built.
    static std::unique_ptr<WebGame> Start(const std::filesystem::path& storeFolder, std::string& error);

    /// One frame: input, the engine's frame, drawing, the render scale, the store's copy.
    void Frame();

    /// The sounds (music, radio, ambience and effects), left out of the data package and fetched by
    /// the page after the first frame; each is silent until it lands.
    static constexpr const char* kLateFiles[] = {
        "sounds/menu_music.ogg",    "sounds/radio_1.ogg",      "sounds/radio_2.ogg",     "sounds/radio_3.ogg",
        "sounds/radio_4.ogg",       "sounds/radio_5.ogg",      "sounds/click.ogg",       "sounds/coins_falling.ogg",
        "sounds/gas.ogg",           "sounds/horn.ogg",         "sounds/loss.ogg",        "sounds/popup.ogg",
        "sounds/refuel_loop.ogg",   "sounds/reward.ogg",       "sounds/victory.ogg",     "ambience/background.ogg",
        "ambience/birds.ogg",       "ambience/machinery.ogg",  "ambience/market.ogg",    "ambience/rain.ogg"};
    /// The models and pictures only a level uses, also fetched by the page after the first frame
    /// (the build's list, app/web/CMakeLists.txt). Until every one has arrived a level scene does not
    /// load: the scene that asked for it (the splash's loading screen, the menu) goes on meanwhile.
    static std::vector<std::string> LevelFiles();
    /// The late file `relative` is now under the asset folder: the sounds that wait for it get it, and
    /// a level waiting for it may load.
    void FileArrived(const std::string& relative);
    /// The page gave up fetching the late file `relative` (`why`: the status or the network's error).
    /// A sound stays silent; a level file keeps every level from loading, and the page says so the
    /// moment a level is asked for, rather than showing a level with pieces missing.
    void FileFailed(const std::string& relative, const std::string& why);
    /// The file the player picked on the page comes in (`whole` false: too large, no bytes): it
    /// goes to whoever asked for it (Platform::filePicked), if anyone still does.
    void FilePicked(std::string_view bytes, bool whole);

    /// {"scene", "levelFilesWaiting" (level files not here yet), "played" (seconds of play stepped), "granted" (held play left to step), "frameMs" (the game's work in a frame), "intervalMs" (between frames), "renderScale", "quality" (the tier's name), "qualityAuto", "buffer", "css", "platform", "control", "tilt"} as JSON.
    std::string Stats() const;
    /// The UI drawn in the last frame, as JSON: [{"name", "x", "y", "w", "h" (CSS pixels), "button",
    /// "interactable", "text"}] in draw order.
    std::string Ui() const;
    /// The value at a field path (see FieldPath), or "error: ..." when there is none.
    std::string Field(const std::string& path);
    void Recenter() { m_window->Recenter(); }
    /// The tests' held clock: while held, a frame plays only time granted to it, in fixed steps of
    /// kHeldStep (the longest step a frame takes anyway), and a frame with nothing granted does
    /// nothing at all (its input waits, queued, for the next step). A test that decides between
    /// steps then plays the same game on any machine, however slowly the page draws. Letting go
    /// returns to the page's own clock.
    void HoldClock(bool held);
    /// Adds `seconds` (at most a second at a time) to the play a held clock may step through.
    void Grant(double seconds);
    static constexpr double kHeldStep = 0.1;
    /// The player's truck: {"present", "throttle", "brake", "steer", "reverse", "speed", "canControl"}.
    std::string Vehicle() const;
    /// What the headless autopilot would ask of the truck this moment along the path line the game
    /// shows ({"state", "throttle", "brake", "steer", "reverse"}), without driving it: the browser
    /// tests follow the route with the touch controls by it.
    std::string Advice();
    /// The on-screen driving controls: {"shown", "mode", "wheelAngle", "items": [{"name", "x", "y",
    /// "w", "h"}]} in CSS pixels.
    std::string Controls() const;
    /// The saved integer under `key`; with `value`, stores it first (flushed by the store's policy).
    int StoreInt(const std::string& key, const int* value);
    /// Calls the bound operation "TYPE.OPERATION" on the first live component of that type, as the
    /// scenario runner's `call` does, with an integer argument when `arg` is given: "ok", or
    /// "error: ..." naming what is missing.
    std::string Call(const std::string& operation, const int* arg);
    /// The saved text under `key`; with `value`, stores it first (flushed by the store's policy).
    std::string StoreText(const std::string& key, const std::string* value);

private:
    WebGame() = default;
    void CopyStoreIfFlushed();
    /// The render scale the tier asks for, or below the lowest tier the fallback's.
    void ApplyQuality();
    /// Whether the scene `name` may load now (see LevelFiles).
    bool SceneMayLoad(const std::string& name);

    std::filesystem::path m_storeFile;
    std::unique_ptr<engine::GameWindow> m_window;
    std::unique_ptr<GameView> m_view;
    std::unique_ptr<engine::Engine> m_engine;
    std::unique_ptr<WindowControls> m_controls;
    std::vector<engine::InputEvent> m_events;
    std::unique_ptr<QualityControl> m_quality;
    /// Below the lowest tier: a finer render scale, for a device that cannot hold it at 30 a second.
    engine::RenderScale m_scale;
    bool m_fixedScale = false;
    engine::DevicePlatform m_platform = engine::DevicePlatform::Other;
    double m_last = 0;
    /// Seconds of play the frames have stepped the game by (each frame's step is capped): the clock
    /// the browser tests wait on, so a slow page waits longer in real time, not less in the game's.
    double m_played = 0;
    /// The held clock (HoldClock): whether it holds, the play still granted, and whether the last
    /// frame stepped (an interval measured from an idle frame says nothing of the frame's cost).
    bool m_held = false;
    double m_granted = 0;
    bool m_stepped = false;
    /// The game's own work per frame and the interval between frames, smoothed, in milliseconds.
    float m_frameMs = 0;
    float m_intervalMs = 0;
    long long m_storeStamp = -1;
    std::unique_ptr<kits::Autopilot> m_advisor;
    /// The level files not here yet, and those the page could not fetch (with why).
    std::set<std::string> m_levelWaiting;
    std::map<std::string, std::string> m_levelFailed;
    bool m_toldWaiting = false;
    bool m_toldFailed = false;
};

}  // namespace app
