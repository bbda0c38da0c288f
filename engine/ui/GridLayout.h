#pragma once

#include "engine/core/Component.h"

namespace engine {

/// Lays the widgets under its object out as a grid of square tiles `cellSize` canvas units across,
/// row by row, as many to a row as the panel's width holds (a level list). The grid takes its place
/// in the panel's column as one item. Layout only.
class GridLayout : public Component {
public:
    static constexpr std::string_view kTypeName = "GridLayout";
    std::string_view TypeName() const override { return kTypeName; }
    float cellSize = 100.0f;
    float spacing = 14.0f;
    /// In a sideways scroll view: the rows the tiles fill, column by column (a strip of levels).
    int rows = 1;
    /// Up to this many on a portrait canvas, which has the height for more, as many as fit there
    /// (not more than `rows`: as `rows`).
    int portraitRows = 0;
};

}  // namespace engine
