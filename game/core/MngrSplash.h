#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/routines/Routine.h"

namespace game {

/// The splash scene's controller. At scene start it stores "FristTimeNotShow" = 6 (the first garage
/// visit of a launch shows no interstitial) and hides the loading screen; the continue button shows it
/// and loads the next scene of the build order 10 s of game time later.
class MngrSplash : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "MngrSplash";
    std::string_view TypeName() const override { return kTypeName; }
    /// Registers the fields and operations that scene data and scenarios reach by name.
    static void Bind(engine::BindingRegistry& registry);

    engine::Handle<engine::GameObject> loading;
    /// Hidden once it is tapped: the loading screen shows in its place.
    engine::Handle<engine::GameObject> continueButton;

    /// Bound to the splash's continue button.
    void LoadNextScene();

    void Start() override;

private:
    engine::Routine scneload();
};

}  // namespace game
