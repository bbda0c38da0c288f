#pragma once

#include "engine/core/Component.h"
#include "engine/routines/Routine.h"

namespace game {

/// The logo scene's controller: 6 s of game time after its scene starts it loads "Splash".
class LogoScript : public engine::Component {
public:
    std::string_view TypeName() const override { return "LogoScript"; }
    void Start() override;

private:
    engine::Routine GoTOSplash();
};

}  // namespace game
