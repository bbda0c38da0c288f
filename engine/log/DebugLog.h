#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/log/LogLevel.h"

namespace engine {

/// The game's debug log. Every line is kept (tests and scenarios read them back) and, when echo is on,
/// also written to stderr. Main thread only; lives as long as its engine.
class DebugLog {
public:
    struct Line {
        LogLevel level;
        std::string text;
        /// The level the echo shows it at.
        LogLevel echoAs = level;
    };

    void Log(std::string_view text) { Write(LogLevel::Info, text); }
    void LogWarning(std::string_view text) { Write(LogLevel::Warning, text); }
    void LogError(std::string_view text) { Write(LogLevel::Error, text); }
    void Write(LogLevel level, std::string_view text);
    /// A line kept at `level` (what tests and the log's readers see) but echoed as `echoAs`: for the
    /// game's fixed report lines that the log files at error level although nothing went wrong.
    void Write(LogLevel level, std::string_view text, LogLevel echoAs);
    /// An error-level report line that is echoed as plain information ("Current Resolution: ...").
    void LogErrorReport(std::string_view text) { Write(LogLevel::Error, text, LogLevel::Info); }

    const std::vector<Line>& Lines() const { return m_lines; }
    /// True when a line equal to `text` was written since the start (or the last Clear).
    bool Contains(std::string_view text) const;
    bool ContainsPrefix(std::string_view prefix) const;
    size_t Count(std::string_view text) const;
    size_t ErrorCount() const;
    void Clear() {
        m_lines.clear();
        m_shown = 0;
    }

    /// Echo lines at or above `level` to stderr (off by default: headless runs stay quiet). Turning it
    /// on also echoes the lines at that level written before and not shown yet (what the store said
    /// while the engine was being built).
    void SetEcho(bool on, LogLevel level = LogLevel::Info);
    /// Writes the lines at or above `level` that no echo has shown yet to stderr, at once.
    void ShowPending(LogLevel level);

private:
    std::vector<Line> m_lines;
    bool m_echo = false;
    LogLevel m_echoLevel = LogLevel::Info;
    /// Lines before this index were echoed already, or passed over by an echo.
    size_t m_shown = 0;
};

}  // namespace engine
