// The round-trip date-time form and the custom patterns read saved and served text: whatever comes
// in, reading never crashes, and whatever reads writes back to the same text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/time/DateTime.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (auto t = engine::DateTime::ParseRoundTrip(text)) {
        const std::string written = t->ToRoundTrip();
        auto again = engine::DateTime::ParseRoundTrip(written);
        if (!again || !again->SameAs(*t)) std::abort();
        // "Z" reads as +00:00; every other accepted text is written back exactly.
        if (text.empty() || text.back() != 'Z') {
            if (written != text) std::abort();
        }
        (void)(*t + engine::TimeSpan::FromHours(24 * 400));
        (void)(*t - engine::TimeSpan::FromHours(24 * 400));
    }
    // The first line is a pattern, the rest a text to read with it.
    const size_t newline = text.find('\n');
    if (newline != std::string_view::npos) {
        const std::string_view pattern = text.substr(0, newline);
        std::string error;
        if (auto t = engine::DateTime::ParseExact(text.substr(newline + 1), pattern, &error))
            (void)t->Format(pattern);
    }
    return 0;
}
