#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Component.h"

namespace engine {

/// Makes its object visible in the window build as a flat-shaded box, for things that have no
/// collider to be drawn by (cargo on a truck's bed, a direction arrow). `size` (full extents) and
/// `center` are in the object's space and scale with it; an `alpha` below 1 draws it translucent.
/// Plain data: the headless build keeps it and draws nothing.
class BoxRenderer : public Component {
public:
    static constexpr std::string_view kTypeName = "BoxRenderer";
    std::string_view TypeName() const override { return kTypeName; }
    glm::vec3 size{1.0f};
    glm::vec3 center{0.0f};
    glm::vec3 color{0.8f};
    float alpha = 1.0f;
};

}  // namespace engine
