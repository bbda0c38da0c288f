#pragma once

#include "engine/core/Component.h"

namespace kits {

/// The full map of the level's roads over the driving view (the window build draws it: the roads,
/// the route, the truck, the target and the fuel stations, north up). Opened by a tap on the
/// minimap; the level stands still while it shows (the time scale is 0) and goes on as it was once
/// it is closed, by a tap anywhere. Closed, with the time scale given back, when it is disabled or
/// destroyed while open. Main thread.
class FullMap : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "FullMap";
    std::string_view TypeName() const override { return kTypeName; }
    /// Registers the fields and operations that scene data and scenarios reach by name.
    static void Bind(engine::BindingRegistry& registry);

    bool shown() const { return m_shown; }
    void Open();
    void Close();

    void OnDisable() override;
    void OnDestroy() override;

private:
    bool m_shown = false;
    double m_timeScale = 1.0;
};

}  // namespace kits
