#pragma once

namespace engine {

/// SIGINT and SIGTERM as a request to stop. Install once at start-up; the handler only records the
/// signal. Every engine checks it at the end of each frame and quits (the store flushes), so every
/// frame loop ends within one frame; the executable then exits with ExitStatus(). Received is safe
/// from any thread and from the handler; Install and Reset belong to the main thread.
class StopSignal {
public:
    /// Installs the handler for SIGINT and SIGTERM.
    static void Install();
    /// True once SIGINT or SIGTERM has arrived (or Raise was called).
    static bool Received();
    /// The number of the signal received, 0 when none.
    static int Number();
    /// The conventional exit status of a process stopped by that signal (128 + its number), 0 when none.
    static int ExitStatus();
    /// Records `signal` as if it had arrived; for tests.
    static void Raise(int signal);
    /// Forgets a received signal; for tests.
    static void Reset();
};

}  // namespace engine
