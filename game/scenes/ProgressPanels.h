#pragma once

namespace engine {
class GameObject;
}

namespace game {
class ProgressTransfer;
}

namespace game::scenes {

/// Builds the carried-progress controls: "ExportProgressButton" and "ImportProgressButton" on
/// `settings` (after what it holds), the import question ("ImportQuestionPanel": what the file holds,
/// Replace and Keep Mine) and the notice ("ProgressNoticePanel": a message and OK), both modal on
/// `canvas`, and the ProgressTransfer that drives them.
ProgressTransfer& BuildProgressPanels(engine::GameObject& canvas, engine::GameObject& settings);

}  // namespace game::scenes
