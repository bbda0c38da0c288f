#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/time/DateTime.h"

namespace game {

/// Reads a network time service's answer. The answer is either a JSON object whose "currentDateTime"
/// holds the date and time (as public world-clock services send it) or that text alone; either way the
/// text is read with `format` (a custom date pattern such as "yyyy-MM-dd'T'HH:mmzzz"). Any other answer
/// is nullopt with `error` saying what was wrong. Pure; any thread.
std::optional<engine::DateTime> ParseWorldClockAnswer(std::string_view body, std::string_view format,
                                                      std::string& error);

/// The answer a service gives for `at` in the form ParseWorldClockAnswer reads (the runner's stand-in
/// service answers so).
std::string WorldClockAnswerFor(const engine::DateTime& at, std::string_view format);

}  // namespace game
