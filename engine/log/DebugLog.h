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
    };

    void Log(std::string_view text) { Write(LogLevel::Info, text); }
    void LogWarning(std::string_view text) { Write(LogLevel::Warning, text); }
    void LogError(std::string_view text) { Write(LogLevel::Error, text); }
    void Write(LogLevel level, std::string_view text);

    const std::vector<Line>& Lines() const { return m_lines; }
    /// True when a line equal to `text` was written since the start (or the last Clear).
    bool Contains(std::string_view text) const;
    bool ContainsPrefix(std::string_view prefix) const;
    size_t Count(std::string_view text) const;
    size_t ErrorCount() const;
    void Clear() { m_lines.clear(); }

    /// Echo lines at or above `level` to stderr (off by default: headless runs stay quiet).
    void SetEcho(bool on, LogLevel level = LogLevel::Info) {
        m_echo = on;
        m_echoLevel = level;
    }

private:
    std::vector<Line> m_lines;
    bool m_echo = false;
    LogLevel m_echoLevel = LogLevel::Info;
};

}  // namespace engine
