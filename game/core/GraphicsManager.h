#pragma once

#include "engine/core/Component.h"

namespace game {

/// The start-up graphics adjustment: once, when its scene starts, devices with little memory get a
/// smaller full-screen resolution (3500 MB or less: 800 × 480; up to 5000 MB: 1280 × 720; more: left
/// alone), and the resolution in use is written to the debug log at error level.
class GraphicsManager : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "GraphicsManager";
    std::string_view TypeName() const override { return kTypeName; }
    /// Registers the fields and operations that scene data and scenarios reach by name.
    static void Bind(engine::BindingRegistry& registry);
    void Start() override;
};

}  // namespace game
