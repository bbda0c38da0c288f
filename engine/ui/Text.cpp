/*
 * Scans a label once, dropping colour tags and the characters inside fully transparent ones, and
 * registers the label's fields.
 */
#include "engine/ui/Text.h"

#include "engine/bindings/Bindings.h"

namespace engine {

std::string Text::VisibleText() const {
    std::string out;
    int hiddenDepth = 0;
    size_t i = 0;
    while (i < text.size()) {
        if (text.compare(i, 7, "<color=") == 0) {
            const size_t close = text.find('>', i);
            if (close != std::string::npos) {
                const std::string value = text.substr(i + 7, close - i - 7);
                // Alpha is the last two digits, so "#FF000000" hides its run and "#FF0000" does
                // not.
                const bool transparent = value.size() == 9 && value[0] == '#' && value.substr(7) == "00";
                // Tags nested in a hidden run are counted too, so their closing tags do not end it
                // early.
                if (transparent || hiddenDepth > 0) ++hiddenDepth;
                i = close + 1;
                continue;
            }
        }
        if (text.compare(i, 8, "</color>") == 0) {
            if (hiddenDepth > 0) --hiddenDepth;
            i += 8;
            continue;
        }
        if (hiddenDepth == 0) out += text[i];
        ++i;
    }
    return out;
}

void Text::Bind(BindingRegistry& r) {
    r.Type<Text>()
        .Field("text", &Text::text)
        .Field("fontSize", &Text::fontSize)
        .Custom("enabled", EnabledField());
}

}  // namespace engine
