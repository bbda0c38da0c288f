/*
 * Turns text with colour tags into runs of one colour each and breaks those runs into lines that
 * fit a width. Tags are taken out first, so wrapping measures only the text that remains. Widths
 * come from a measuring function the caller passes in, which keeps the wrapping independent of any
 * font code.
 */
#include "engine/ui/TextRun.h"

#include <algorithm>
#include <cctype>
#include <optional>

namespace engine {

namespace {

// Accepts exactly "#RRGGBB" or "#RRGGBBAA", in either letter case; any other length or character
// gives nullopt. With six digits the loop never reaches the fourth component, so alpha keeps its
// initial 1.
std::optional<glm::vec4> ParseHexColor(std::string_view v) {
    if (v.size() != 7 && v.size() != 9) return std::nullopt;
    if (v[0] != '#') return std::nullopt;
    glm::vec4 c{1.0f};
    for (size_t i = 1, k = 0; i < v.size(); i += 2, ++k) {
        int value = 0;
        for (size_t j = i; j < i + 2; ++j) {
            const char ch = static_cast<char>(std::tolower(static_cast<unsigned char>(v[j])));
            int digit = 0;
            if (ch >= '0' && ch <= '9')
                digit = ch - '0';
            else if (ch >= 'a' && ch <= 'f')
                digit = ch - 'a' + 10;
            else
                return std::nullopt;
            value = value * 16 + digit;
        }
        // Two digits make one channel: "80" is 8 * 16 + 0 = 128, stored as 128 / 255, about 0.5.
        c[static_cast<int>(k)] = static_cast<float>(value) / 255.0f;
    }
    return c;
}

// Moves the pending text into the runs, joining it to the last run if the colour is equal, so
// neighbours differ in colour and no run is empty.
void Push(std::vector<TextRun>& runs, std::string& pending, const glm::vec4& color) {
    if (pending.empty()) return;
    if (!runs.empty() && runs.back().color == color)
        runs.back().text += pending;
    else
        runs.push_back({pending, color});
    pending.clear();
}

}  // namespace

std::vector<TextRun> SplitColorRuns(std::string_view text, glm::vec4 baseColor) {
    std::vector<TextRun> runs;
    // The base colour stays at the bottom: a closing tag pops only while more than one entry is
    // left, so back() is always valid.
    std::vector<glm::vec4> stack{baseColor};
    std::string pending;
    size_t i = 0;
    while (i < text.size()) {
        if (text.substr(i, 7) == "<color=") {
            const size_t close = text.find('>', i);
            if (close != std::string_view::npos) {
                // A tag whose colour does not parse falls through and is kept as ordinary text,
                // character by character.
                if (auto c = ParseHexColor(text.substr(i + 7, close - i - 7))) {
                    Push(runs, pending, stack.back());
                    // Inside a hidden run everything stays hidden, as Text::VisibleText has it.
                    stack.push_back(stack.back().a > 0.0f ? *c : glm::vec4(0.0f));
                    i = close + 1;
                    continue;
                }
            }
        }
        // A closing tag with nothing open is kept as text too.
        if (text.substr(i, 8) == "</color>" && stack.size() > 1) {
            Push(runs, pending, stack.back());
            stack.pop_back();
            i += 8;
            continue;
        }
        pending += text[i];
        ++i;
    }
    Push(runs, pending, stack.back());
    return runs;
}

// Counts bytes, not characters: 10 bytes at size 20 give 110, and a UTF-8 letter of two bytes
// counts twice.
float EstimateTextWidth(std::string_view text, float fontSize) {
    return 0.55f * fontSize * static_cast<float>(text.size());
}

std::vector<std::vector<TextRun>> WrapRuns(const std::vector<TextRun>& runs, float fontSize, float maxWidth,
                                           const MeasureText& measure) {
    // Words are cut at spaces and carry their colour; a word may span runs, so its pieces stay together.
    struct Piece {
        std::string text;
        glm::vec4 color;
    };
    struct Word {
        std::vector<Piece> pieces;
        bool breakBefore = false;  // an explicit '\n' precedes it
    };
    std::vector<Word> words(1);
    for (const TextRun& run : runs) {
        for (char ch : run.text) {
            if (ch == ' ' || ch == '\n') {
                // Repeated spaces collapse into one gap, while every newline starts a word even
                // after an empty one, so "a\n\nb" keeps its blank line.
                if (!words.back().pieces.empty() || ch == '\n') words.emplace_back();
                if (ch == '\n') words.back().breakBefore = true;
                continue;
            }
            auto& pieces = words.back().pieces;
            if (pieces.empty() || pieces.back().color != run.color) pieces.push_back({{}, run.color});
            pieces.back().text += ch;
        }
    }
    auto wordWidth = [&](const Word& w) {
        float width = 0;
        for (const Piece& p : w.pieces) width += measure(p.text, fontSize);
        return width;
    };
    const float space = measure(" ", fontSize);

    std::vector<std::vector<TextRun>> lines(1);
    float lineWidth = 0;
    bool lineEmpty = true;
    for (const Word& w : words) {
        if (w.breakBefore) {
            lines.emplace_back();
            lineWidth = 0;
            lineEmpty = true;
        }
        if (w.pieces.empty()) continue;
        const float width = wordWidth(w);
        // With a limit of 100 and a space of 5, a word of 40 after one of 60 needs 105 and moves
        // down. A word wider than the limit gets its own line and overruns it, since words are
        // never split.
        if (!lineEmpty && lineWidth + space + width > maxWidth) {
            lines.emplace_back();
            lineWidth = 0;
            lineEmpty = true;
        }
        auto& line = lines.back();
        for (size_t k = 0; k < w.pieces.size(); ++k) {
            std::string text = w.pieces[k].text;
            // The gap goes into the word's first piece and takes its colour; a word that starts a
            // line gets none.
            if (k == 0 && !lineEmpty) text.insert(text.begin(), ' ');
            if (!line.empty() && line.back().color == w.pieces[k].color)
                line.back().text += text;
            else
                line.push_back({text, w.pieces[k].color});
        }
        lineWidth += (lineEmpty ? 0 : space) + width;
        lineEmpty = false;
    }
    while (lines.size() > 1 && lines.back().empty()) lines.pop_back();
    return lines;
}

// The base colour has no effect on the widths; it is there because splitting needs one. Empty text
// gives 0.
float WidestLine(std::string_view text, float fontSize, float maxWidth, const MeasureText& measure) {
    float widest = 0;
    for (const auto& line : WrapRuns(SplitColorRuns(text, glm::vec4(1)), fontSize, maxWidth, measure)) {
        float w = 0;
        for (const auto& run : line) w += measure(run.text, fontSize);
        widest = std::max(widest, w);
    }
    return widest;
}

}  // namespace engine
