// The browser build's entry: mounts the saved state's folder on IndexedDB, waits for the browser to
// read it back, then starts the game on the page's animation frames. The page (web/index.html)
// reaches the game through the exported haulroad_* functions.
#include <emscripten.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "app/web/WebGame.h"

namespace {

std::unique_ptr<app::WebGame> g_game;
std::string g_reply;

constexpr const char* kStoreFolder = "/save/haulroad";

void RunFrame(void*) {
    g_game->Frame();
}

// clang-format off
/// Mounts the store's folder on IndexedDB and reads it back; calls haulroad_start when done.
EM_JS(void, haulroad_mount_store, (), {
    FS.mkdir('/save');
    FS.mount(IDBFS, {}, '/save');
    var saving = false;
    var again = false;
    // Copies the store's folder to IndexedDB; one copy at a time, a request meanwhile runs after it.
    // haulroadSaving says whether a copy is under way or asked for.
    Module.haulroadSaving = function() { return saving || again; };
    Module.haulroadSaveStore = function() {
        if (saving) { again = true; return; }
        saving = true;
        FS.syncfs(false, function(err) {
            saving = false;
            if (err) console.warn('haulroad: saving to IndexedDB failed: ' + err);
            else Module.haulroadSaves = (Module.haulroadSaves || 0) + 1;
            if (again) { again = false; Module.haulroadSaveStore(); }
        });
    };
    FS.syncfs(true, function(err) {
        if (err) console.warn('haulroad: reading the saved state failed, starting fresh: ' + err);
        Module._haulroad_start();
    });
});

/// The page learns that the game runs (1) or could not start (0, with the reason).
EM_JS(void, haulroad_tell_page, (int started, const char* why), {
    if (started) { if (Module.haulroadStarted) Module.haulroadStarted(); }
    else if (Module.haulroadFailed) Module.haulroadFailed(UTF8ToString(why));
});
// clang-format on

const char* Reply(std::string text) {
    g_reply = std::move(text);
    return g_reply.c_str();
}

}  // namespace

extern "C" {

/// Called by the page once the saved state is back from IndexedDB.
EMSCRIPTEN_KEEPALIVE void haulroad_start() {
    if (g_game != nullptr) return;
    std::string error;
    g_game = app::WebGame::Start(kStoreFolder, error);
    if (g_game == nullptr) {
        std::fprintf(stderr, "haulroad: %s\n", error.c_str());
        haulroad_tell_page(0, error.c_str());
        return;
    }
    haulroad_tell_page(1, "");
    emscripten_set_main_loop_arg(RunFrame, nullptr, 0, 0);
}

EMSCRIPTEN_KEEPALIVE const char* haulroad_stats() {
    return Reply(g_game != nullptr ? g_game->Stats() : "{}");
}

EMSCRIPTEN_KEEPALIVE const char* haulroad_ui() {
    return Reply(g_game != nullptr ? g_game->Ui() : "[]");
}

EMSCRIPTEN_KEEPALIVE const char* haulroad_field(const char* path) {
    return Reply(g_game != nullptr ? g_game->Field(path) : "error: not started");
}

EMSCRIPTEN_KEEPALIVE const char* haulroad_vehicle() {
    return Reply(g_game != nullptr ? g_game->Vehicle() : "{}");
}

EMSCRIPTEN_KEEPALIVE const char* haulroad_advice() {
    return Reply(g_game != nullptr ? g_game->Advice() : "{}");
}

EMSCRIPTEN_KEEPALIVE const char* haulroad_controls() {
    return Reply(g_game != nullptr ? g_game->Controls() : "{}");
}

/// The saved integer under `key`; stores `value` first when `set` is non-zero.
EMSCRIPTEN_KEEPALIVE int haulroad_store_int(const char* key, int set, int value) {
    if (g_game == nullptr) return 0;
    return g_game->StoreInt(key, set != 0 ? &value : nullptr);
}

/// Calls a bound operation ("TYPE.OPERATION"), with the integer `arg` when `hasArg` is non-zero.
EMSCRIPTEN_KEEPALIVE const char* haulroad_call(const char* operation, int hasArg, int arg) {
    if (g_game == nullptr) return "error: not started";
    return Reply(g_game->Call(operation, hasArg != 0 ? &arg : nullptr));
}

/// The saved text under `key`; stores `value` first when it is not null.
EMSCRIPTEN_KEEPALIVE const char* haulroad_store_text(const char* key, const char* value) {
    if (g_game == nullptr) return "";
    std::string text;
    if (value != nullptr) text = value;
    return Reply(g_game->StoreText(key, value != nullptr ? &text : nullptr));
}

/// The asset files the page fetches after the first frame, as a JSON list of paths under the asset
/// folder; the page writes each into /assets and calls haulroad_file_arrived.
EMSCRIPTEN_KEEPALIVE const char* haulroad_late_files() {
    // The level's files first: a level waits for them, a sound only stays silent.
    std::string list = "[";
    for (const std::string& file : app::WebGame::LevelFiles())
        list += std::string(list.size() > 1 ? "," : "") + '"' + file + '"';
    for (const char* file : app::WebGame::kLateFiles)
        list += std::string(list.size() > 1 ? "," : "") + '"' + file + '"';
    return Reply(list + "]");
}

/// The late file `relative` ("sounds/radio_1.ogg") is now in /assets.
EMSCRIPTEN_KEEPALIVE void haulroad_file_arrived(const char* relative) {
    if (g_game != nullptr) g_game->FileArrived(relative);
}

/// The page gave up fetching the late file `relative`; `why` is the status or the error.
EMSCRIPTEN_KEEPALIVE void haulroad_file_failed(const char* relative, const char* why) {
    if (g_game != nullptr) g_game->FileFailed(relative, why != nullptr ? why : "");
}

/// The page's file picker chose a file: its `length` bytes, or none with `whole` 0 when it was too
/// large to hand over.
EMSCRIPTEN_KEEPALIVE void haulroad_file_picked(const char* bytes, int length, int whole) {
    if (g_game == nullptr) return;
    const bool ok = whole != 0 && bytes != nullptr && length >= 0;
    g_game->FilePicked(ok ? std::string_view(bytes, static_cast<size_t>(length)) : std::string_view(), ok);
}

/// Holds the game's clock (`held` non-zero) for a test that steps it, or lets it go; see WebGame.
EMSCRIPTEN_KEEPALIVE void haulroad_hold_clock(int held) {
    if (g_game != nullptr) g_game->HoldClock(held != 0);
}

/// Grants a held clock `seconds` more of play.
EMSCRIPTEN_KEEPALIVE void haulroad_grant(double seconds) {
    if (g_game != nullptr) g_game->Grant(seconds);
}

EMSCRIPTEN_KEEPALIVE void haulroad_recenter() {
    if (g_game != nullptr) g_game->Recenter();
}

}  // extern "C"

int main() {
    // The sounds and level files are packaged under /assets (see app/web/CMakeLists.txt).
    setenv("HAULROAD_ASSETS", "/assets", 1);
    haulroad_mount_store();
    return 0;
}
