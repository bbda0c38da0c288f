#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

/// The percentage label of a loading bar: every frame `counter` shows the bar's fill × 100, truncated
/// toward zero, followed by "%" (0.999 shows "99%", 1 shows "100%"). The fill is driven elsewhere.
class LoadingPercentage : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "LoadingPercentage";
    std::string_view TypeName() const override { return kTypeName; }
    /// Registers the fields and operations that scene data and scenarios reach by name.
    static void Bind(engine::BindingRegistry& registry);

    engine::Handle<engine::Image> fill;
    engine::Handle<engine::Text> counter;

    void Update() override;
};

}  // namespace game
