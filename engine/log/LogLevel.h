#pragma once

namespace engine {

/// Severity of a debug-log line.
enum class LogLevel { Info, Warning, Error };

}  // namespace engine
