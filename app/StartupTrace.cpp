#include "app/StartupTrace.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <string>

namespace app {

namespace {

/// Milliseconds from the process's start to now, from /proc/self/stat's start time (clock ticks since
/// boot); 0 when it cannot be read.
double SinceProcessStart() {
    std::ifstream in("/proc/self/stat");
    std::string stat;
    std::getline(in, stat);
    const size_t paren = stat.rfind(')');
    if (paren == std::string::npos) return 0;
    // Field 22 (starttime) is the 20th after the command's closing parenthesis.
    size_t at = paren + 2;
    for (int field = 3; field < 22 && at != std::string::npos; ++field) at = stat.find(' ', at) + 1;
    if (at == std::string::npos || at == 0) return 0;
    const double ticks = std::strtod(stat.c_str() + at, nullptr);
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    const double nowMs = static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
    return nowMs - ticks * 1e3 / static_cast<double>(sysconf(_SC_CLK_TCK));
}

}  // namespace

void StartupTrace::Mark(const char* step) {
    static const bool enabled = std::getenv("HAULROAD_STARTUP_TRACE") != nullptr;
    if (!enabled) return;
    using Clock = std::chrono::steady_clock;
    static const Clock::time_point first = Clock::now();
    static const double firstSinceStart = SinceProcessStart();
    const double ms = firstSinceStart + std::chrono::duration<double, std::milli>(Clock::now() - first).count();
    std::fprintf(stderr, "startup: %7.1f ms %s\n", ms, step);
}

}  // namespace app
