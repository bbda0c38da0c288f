#pragma once

#include <filesystem>
#include <glm/vec4.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

/// The look of the interface in one place: the colours of each kind of thing the painter draws, the
/// corner radii of cards and buttons, and the spacing the layout leaves. Read from assets/ui/theme.json
/// at start; the painter reads its colours here and nowhere else, the layout its spacing. Colours are
/// "#RRGGBB" or "#RRGGBBAA"; radii and spacing are canvas units.
/// A value the file leaves out keeps its default, the look the game ships with.
struct Theme {
    glm::vec4 card{0.06f, 0.08f, 0.12f, 1.0f};  // opaque: a card over a card hides the words under it
    glm::vec4 cardEdge{1.0f, 1.0f, 1.0f, 0.18f};
    glm::vec4 scrim{0.02f, 0.03f, 0.06f, 0.62f};
    glm::vec4 button{0.96f, 0.58f, 0.10f, 1.0f};
    glm::vec4 buttonEdge{0.55f, 0.28f, 0.02f, 1.0f};
    glm::vec4 buttonChosen{0.16f, 0.66f, 0.45f, 1.0f};
    glm::vec4 buttonOff{0.45f, 0.45f, 0.47f, 0.9f};
    glm::vec4 gaugeTrack{0.1f, 0.1f, 0.1f, 0.75f};
    glm::vec4 text{1.0f, 1.0f, 1.0f, 1.0f};
    glm::vec4 unlabelled{1.0f, 1.0f, 1.0f, 0.75f};
    float cardRadius = 26.0f;
    float buttonRadius = 20.0f;
    /// The room the layout leaves, canvas units: round the screen's edge, between the items of a
    /// column or a row, and inside a card round its items.
    float margin = 20.0f;
    float gap = 14.0f;
    float cardPadding = 24.0f;

    /// The theme of a JSON document: an object with "colors" (name to colour), "radii" (name to
    /// a number from 0 to 200) and "spacing" ("margin", "gap", "cardPadding": numbers from 0 to 100). None, with a message naming the field, when the text is not JSON, a
    /// colour is not one, or a name is unknown (a typo would otherwise go unnoticed).
    static std::optional<Theme> Parse(std::string_view json, std::string& error);
    /// Parse of a file (at most 1 MB); the message then names the file.
    static std::optional<Theme> Load(const std::filesystem::path& file, std::string& error);
    /// The file the interface reads, relative to the assets folder.
    static constexpr const char* kFile = "ui/theme.json";
};

}  // namespace engine
