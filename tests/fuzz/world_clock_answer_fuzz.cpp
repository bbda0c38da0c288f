// A network time service's answer comes from outside: reading it never crashes, and an answer
// that reads gives a date the calendar can write.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "game/menu/WorldClockAnswer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view body(reinterpret_cast<const char*>(data), size);
    std::string error;
    auto t = game::ParseWorldClockAnswer(body, "yyyy-MM-dd'T'HH:mmzzz", error);
    if (t) {
        if (!engine::DateTime::ParseRoundTrip(t->ToRoundTrip())) std::abort();
    } else if (error.empty()) {
        std::abort();  // a refusal always says why
    }
    return 0;
}
