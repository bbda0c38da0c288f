/*
 * Converts an image's tint between float channels and hex text, and registers the widget's fields
 * under names. The bound colour travels as that text in both directions, so a write by name passes
 * the same parsing checks as a direct call.
 */
#include "engine/ui/Image.h"

#include <fmt/format.h>

#include <cmath>

#include "engine/bindings/Bindings.h"

namespace engine {

// Clamping keeps every channel to two hex digits; 0.5 becomes 127.5, rounds to 128 and prints as
// 80.
std::string Image::ColorText() const {
    auto byte = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return fmt::format("#{:02X}{:02X}{:02X}{:02X}", byte(color.r), byte(color.g), byte(color.b),
                       byte(color.a));
}

// The length test comes first because the loops index up to text[8].
bool Image::SetColorText(std::string_view text) {
    if (text.size() != 9 || text[0] != '#') return false;
    float channels[4];
    for (int i = 0; i < 4; ++i) {
        int value = 0;
        for (int k = 0; k < 2; ++k) {
            const char c = text[1 + 2 * i + k];
            const int digit = c >= '0' && c <= '9'   ? c - '0'
                              : c >= 'A' && c <= 'F' ? c - 'A' + 10
                              : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                                     : -1;
            if (digit < 0) return false;
            // High digit first: "80" gives 8 * 16 + 0 = 128, stored as about 0.502.
            value = value * 16 + digit;
        }
        channels[i] = static_cast<float>(value) / 255.0f;
    }
    // Assigned only once all eight digits have parsed, so rejected text leaves the old tint whole.
    color = {channels[0], channels[1], channels[2], channels[3]};
    return true;
}

void Image::Bind(BindingRegistry& r) {
    FieldBinding colorField;
    colorField.get = [](Component& c) -> Value { return static_cast<Image&>(c).ColorText(); };
    colorField.set = [](Component& c, const Value& v) {
        // A value that holds no string gives null here, and the set reports false.
        auto* text = std::get_if<std::string>(&v);
        return text != nullptr && static_cast<Image&>(c).SetColorText(*text);
    };
    r.Type<Image>()
        .Property("fillAmount", &Image::fillAmount, &Image::SetFillAmount)
        .Field("sprite", &Image::sprite)
        .Custom("color", std::move(colorField))
        // A downloaded picture's size and pivot (0 and 0.5 without one).
        .Getter<Image>("pictureWidth", [](Image& i) { return int64_t{i.picture ? i.picture->width : 0}; })
        .Getter<Image>("pictureHeight", [](Image& i) { return int64_t{i.picture ? i.picture->height : 0}; })
        .Getter<Image>("pivotX", [](Image& i) { return double{i.picture ? i.picture->pivotX : 0.5f}; })
        .Getter<Image>("pivotY", [](Image& i) { return double{i.picture ? i.picture->pivotY : 0.5f}; })
        .Custom("enabled", EnabledField());
}

}  // namespace engine
