#pragma once

#include "engine/core/Component.h"
#include "engine/routines/Routine.h"

namespace game {

/// The logo scene's controller: 6 s of game time after its scene starts it loads "Splash".
class LogoScript : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "LogoScript";
    std::string_view TypeName() const override { return kTypeName; }
    /// Registers the fields and operations that scene data and scenarios reach by name.
    static void Bind(engine::BindingRegistry& registry);
    void Start() override;

private:
    engine::Routine GoTOSplash();
};

}  // namespace game
