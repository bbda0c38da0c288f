#pragma once

#include <glm/vec2.hpp>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/UiRect.h"

namespace engine {

class GameObject;
class TreeLayout;

/// A UI object that places its active children itself, by explicit rules (a row, a column, a grid,
/// a stack by anchors, a margin). Sizes go up (Measure), rects go down (Arrange): each container
/// asks its children their size through the tree and hands each its slot with TreeLayout::Place.
/// Rects are in canvas units, y up. Nothing here reads an object's name or counts kinds of widget.
/// Layout only; main thread, called only while a layout runs.
class Container : public Component {
public:
    /// The size its content asks for, given at most `room` (canvas units; a scroll axis may be huge).
    virtual glm::vec2 Measure(TreeLayout& tree, glm::vec2 room) const = 0;
    /// The least room its content can do with, given at most `room`: what a crowded container
    /// shrinks it to at most. By default as much as it asks for.
    virtual glm::vec2 Minimum(TreeLayout& tree, glm::vec2 room) const { return Measure(tree, room); }
    /// Places every active child in `rect` (the container's own rect, margins already taken off).
    virtual void Arrange(TreeLayout& tree, const UiRect& rect) const = 0;
    /// Appends the values its placement depends on, so a change of them lays the canvas out afresh.
    virtual void Describe(std::vector<float>& out) const = 0;

protected:
    /// The children of `g` that are alive and shown, in order: the ones a container places.
    static std::vector<GameObject*> ActiveChildren(const GameObject& g);
};

}  // namespace engine
