#pragma once

#include <functional>
#include <glm/vec4.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// A stretch of a label drawn in one colour.
struct TextRun {
    std::string text;
    glm::vec4 color{1.0f};
};

/// Splits a label into colour runs by its `<color=#RRGGBB>` / `<color=#RRGGBBAA>` tags (nested tags
/// stack; a closing tag returns to the enclosing colour; the tags themselves are not shown). A fully
/// transparent run stays in, with alpha 0 and everything nested inside it transparent too (the text
/// Text::VisibleText leaves out): it is not drawn but takes its space, so a typewriter's hidden rest
/// does not shift or resize what is shown. Empty runs are left out. A tag that does not parse is shown as
/// written, so a typo in scene data is visible rather than silently eaten. Pure; any thread.
std::vector<TextRun> SplitColorRuns(std::string_view text, glm::vec4 baseColor);

/// Width of `text` at `fontSize` in canvas units.
using MeasureText = std::function<float(std::string_view text, float fontSize)>;

/// A width estimate for when no font is at hand (headless layout, tests): 0.55 em per character.
float EstimateTextWidth(std::string_view text, float fontSize);

/// Breaks runs into lines no wider than `maxWidth` at spaces and at '\n' (a word longer than a line
/// stays whole on its own line). The painter and the layout share it, so they agree on line counts.
std::vector<std::vector<TextRun>> WrapRuns(const std::vector<TextRun>& runs, float fontSize, float maxWidth,
                                           const MeasureText& measure);
/// The width of the widest line of `text` (colour tags taken out) wrapped at `maxWidth`, at `fontSize`.
float WidestLine(std::string_view text, float fontSize, float maxWidth, const MeasureText& measure);

}  // namespace engine
