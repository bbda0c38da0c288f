/*
 * Keeps log lines in memory and copies them to stderr when echo is on. A cursor, m_shown, marks
 * how far the echo has come, so lines written while echo is off can be shown later without
 * repeating earlier ones.
 */
#include "engine/log/DebugLog.h"

#include <algorithm>
#include <cstdio>

namespace engine {

namespace {

void Echo(LogLevel level, std::string_view text) {
    const char* tag = level == LogLevel::Error ? "error: " : level == LogLevel::Warning ? "warning: " : "";
    // A string_view need not end in a null character, so its length is passed along.
    std::fprintf(stderr, "%s%.*s\n", tag, static_cast<int>(text.size()), text.data());
}

}  // namespace

void DebugLog::Write(LogLevel level, std::string_view text) {
    Write(level, text, level);
}

void DebugLog::Write(LogLevel level, std::string_view text, LogLevel echoAs) {
    m_lines.push_back(Line{level, std::string(text), echoAs});
    // With echo off the cursor stays put, which leaves this line pending for ShowPending.
    if (!m_echo) return;
    if (echoAs >= m_echoLevel) Echo(echoAs, text);
    // Moves on even when the line was below the echo level, so a later, lower level does not bring
    // it back.
    m_shown = m_lines.size();
}

void DebugLog::SetEcho(bool on, LogLevel level) {
    m_echo = on;
    m_echoLevel = level;
    if (on) ShowPending(level);
}

void DebugLog::ShowPending(LogLevel level) {
    for (size_t i = m_shown; i < m_lines.size(); ++i)
        if (m_lines[i].echoAs >= level) Echo(m_lines[i].echoAs, m_lines[i].text);
    m_shown = m_lines.size();
}

bool DebugLog::Contains(std::string_view text) const {
    return Count(text) > 0;
}

bool DebugLog::ContainsPrefix(std::string_view prefix) const {
    return std::any_of(m_lines.begin(), m_lines.end(), [&](const Line& l) {
        // substr shortens itself to the line's length, so a line shorter than the prefix simply
        // does not match.
        return std::string_view(l.text).substr(0, prefix.size()) == prefix;
    });
}

size_t DebugLog::Count(std::string_view text) const {
    return static_cast<size_t>(
        std::count_if(m_lines.begin(), m_lines.end(), [&](const Line& l) { return l.text == text; }));
}

size_t DebugLog::ErrorCount() const {
    return static_cast<size_t>(std::count_if(m_lines.begin(), m_lines.end(),
                                             [](const Line& l) { return l.level == LogLevel::Error; }));
}

}  // namespace engine
