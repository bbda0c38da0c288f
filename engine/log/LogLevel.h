#pragma once

namespace engine {

/// Severity of a debug-log line, also used by engine systems that report through a log callback. Error
/// means data was lost or could not be saved, Warning means something was off but handled, Info is routine.
enum class LogLevel { Info, Warning, Error };

}  // namespace engine
