#pragma once

namespace app {

/// A start-up trace for timing the way to the first frame: with HAULROAD_STARTUP_TRACE set in the
/// environment each Mark prints one line on stderr, "startup: MS ms STEP", MS counted from the
/// process's start (the kernel's start time of the process, to its 10 ms tick, plus the steady clock
/// since the first mark). Without the variable a mark costs one flag test and prints nothing. Main
/// thread.
class StartupTrace {
public:
    static void Mark(const char* step);
};

}  // namespace app
