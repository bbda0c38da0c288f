#include "game/scenes/ProgressPanels.h"

#include "engine/ui/ModalPanel.h"
#include "game/menu/ProgressTransfer.h"
#include "game/scenes/SceneKit.h"

namespace game::scenes {

ProgressTransfer& BuildProgressPanels(engine::GameObject& canvas, engine::GameObject& settings) {
    ProgressTransfer& transfer = Child(canvas, "ProgressTransfer").AddComponent<ProgressTransfer>();
    transfer.returnPanel = settings;
    ButtonTo(settings, "ExportProgressButton", "Export Progress", transfer, "ExportProgress");
    ButtonTo(settings, "ImportProgressButton", "Import Progress", transfer, "ImportProgress");

    engine::GameObject& question = Child(canvas, "ImportQuestionPanel", false);
    question.AddComponent<engine::ModalPanel>();
    Label(question, "Title", "IMPORT PROGRESS");
    transfer.questionText = Label(question, "Holds");
    transfer.questionText->fontSize = 26;
    ButtonTo(question, "ReplaceButton", "Replace", transfer, "ConfirmImport");
    ButtonTo(question, "KeepMineButton", "Keep Mine", transfer, "CancelImport");
    transfer.questionPanel = question;

    engine::GameObject& notice = Child(canvas, "ProgressNoticePanel", false);
    notice.AddComponent<engine::ModalPanel>();
    transfer.noticeText = Label(notice, "Message");
    transfer.noticeText->fontSize = 24;
    ButtonTo(notice, "OkButton", "Ok", transfer, "CloseNotice");
    transfer.noticePanel = notice;
    return transfer;
}

}  // namespace game::scenes
