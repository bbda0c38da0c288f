#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/Image.h"

namespace engine {

/// A simple animation clip for a bar: every time its object becomes active it runs `target`'s fill
/// amount from `from` to `to` over `duration` seconds of game time, then holds `to`. A loading screen
/// uses it for its bar. Main thread only.
class ImageFillAnimation : public Component {
public:
    static constexpr std::string_view kTypeName = "ImageFillAnimation";
    std::string_view TypeName() const override { return kTypeName; }
    /// Registers the fields and operations that scene data and scenarios reach by name.
    static void Bind(BindingRegistry& registry);

    Handle<Image> target;
    float from = 0.0f;
    float to = 1.0f;
    double duration = 1.0;

    double elapsed() const { return m_elapsed; }

    void OnEnable() override;
    void Update() override;

private:
    void Apply();
    double m_elapsed = 0;
};

}  // namespace engine
