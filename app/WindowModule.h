#pragma once

#include <string>
#include <vector>

#include "app/TouchPlay.h"
#include "app/WindowGame.h"

namespace app {

/// The window half of the haulroad executable: `play`, `screenshot` and `touchplay`, with SDL2, GL ES and the
/// sound device. It is a module of its own (haulroad-window.so beside the executable), opened only
/// by those two commands, so that the autoplay, the scenarios and `--help` never map SDL2, the GL
/// libraries and their dozens of dependencies. The module takes the engine and the game from the
/// executable, which exports them. Main thread.
struct WindowModule {
    /// The module's file name, looked up in the executable's own folder.
    static constexpr const char* kFileName = "haulroad-window.so";
    /// The function the module exports, returning its table.
    static constexpr const char* kEntryName = "haulroad_window_module";

    /// RunPlay.
    int (*play)(const PlayOptions& options);
    /// `haulroad screenshot ARGS...` (the words after `screenshot`): prints what it wrote or why not
    /// and returns the exit status; calls `usage` before returning 2 for bad words.
    int (*screenshot)(const std::vector<std::string>& args, void (*usage)());
    /// RunTouchPlay.
    int (*touchplay)(const TouchPlayOptions& options);

    /// Opens the module once (later calls return the same table); nullptr with a one-line reason when
    /// it is missing or does not load.
    static const WindowModule* Load(std::string& error);
};

}  // namespace app
