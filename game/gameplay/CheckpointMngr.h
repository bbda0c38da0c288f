#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/Text.h"

namespace game {

/// The checkpoint message panel of a gameplay scene. A cargo zone opens it with its objective, which
/// is typed out into `checkpointMessage` at 1 − `textSpeed` seconds per character; the panel's close
/// button gives the truck back to the player (engine started, control on). The first panel of a scene
/// becomes `instance`. Main thread only.
class CheckpointMngr : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "CheckpointMngr";
    std::string_view TypeName() const override { return kTypeName; }
    /// Registers the fields and operations that scene data and scenarios reach by name.
    static void Bind(engine::BindingRegistry& registry);

    static engine::Handle<CheckpointMngr> instance;

    engine::Handle<engine::GameObject> checkpointContainer;
    engine::Handle<engine::Text> checkpointHeader;
    engine::Handle<engine::Text> checkpointMessage;
    float textSpeed = 0.1f;

    /// Opens the panel with `header` and types `message` out. A message while one is still typing
    /// starts a second typewriter on the same label.
    void ShowCheckpointMessage(std::string header, std::string message);
    /// Hides the panel; when the truck is shown, starts its engine and gives control back.
    void HideCheckpointMessage();
    /// The typewriter's completion callback; nothing more happens when a message is fully typed.
    void CompleteAction() {}

    void Awake() override;
};

}  // namespace game
