#pragma once

#include <algorithm>
#include <glm/vec4.hpp>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/ui/Picture.h"

namespace engine {

/// A picture on the screen; `fillAmount` (0..1) shows a part of it, as a gauge does. The fill is kept
/// within 0..1 whatever it is given.
class Image : public Component {
public:
    static constexpr std::string_view kTypeName = "Image";
    std::string_view TypeName() const override { return kTypeName; }
    /// Registers the fields and operations that scene data and scenarios reach by name.
    static void Bind(BindingRegistry& registry);
    float fillAmount() const { return m_fillAmount; }
    void SetFillAmount(float fill) { m_fillAmount = std::clamp(fill, 0.0f, 1.0f); }
    /// Name of the picture shown (an asset name or a downloaded picture's address).
    std::string sprite;
    /// Tint the picture is drawn in (white: as it is); bound as "#RRGGBBAA".
    glm::vec4 color{1.0f, 1.0f, 1.0f, 1.0f};
    /// `color` as "#RRGGBBAA", and back (false for any other text).
    std::string ColorText() const;
    bool SetColorText(std::string_view text);
    /// The pixels of a picture made at run time (a download); none for the named pictures of the scene.
    std::shared_ptr<const Picture> picture;

private:
    float m_fillAmount = 1.0f;
};

}  // namespace engine
