// The scenario script splitter and number readers on arbitrary text. Invariants: every line kept has
// words, no word is empty or holds a blank outside quotes, a quoted word keeps both quotes, line
// numbers rise, no line is longer than the cap; a number read is whole and within its range.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "app/ScenarioScript.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    namespace ss = app::scenario_script;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const ss::SplitResult result = ss::Split(text);
    int last = 0;
    for (const ss::ScriptLine& line : result.lines) {
        if (line.number <= last || line.words.empty() || line.text.size() > ss::kMaxLineLength) std::abort();
        last = line.number;
        for (const std::string& word : line.words) {
            if (word.empty()) std::abort();
            if (word.front() == '"') {
                if (!ss::IsQuoted(word)) std::abort();
            } else if (word.find_first_of(" \t") != std::string::npos) {
                std::abort();
            }
            int64_t i = 0;
            if (ss::ParseIntIn(word, 0, ss::kMaxFrames, i) && (i < 0 || i > ss::kMaxFrames)) std::abort();
            double d = 0;
            if (ss::ParseDouble(word, d) && !std::isfinite(d)) std::abort();
            (void)line.RestAfter(line.words.size());
        }
    }
    if (!result.error.empty() && result.errorLine <= last) std::abort();
    return 0;
}
