#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/store/StoreFormat.h"
#include "engine/ui/Text.h"

namespace game {

/// Progress the player can carry: "Export progress" writes the whole saved state as one file (in
/// the store's own format, with its checksum), "Import progress" reads such a file back. An import
/// first shows what the file holds (coins, open levels, owned trucks) in `questionPanel` and
/// changes nothing until the player confirms; a file that is missing, damaged, not progress of
/// this game or holding values the game cannot use is refused in `noticePanel` with a message
/// saying so, and the saved state stays as it was. A confirmed import replaces every saved key,
/// flushes, and starts the menu again so every screen shows the carried progress. Lives on the
/// menu's settings panel. Main thread.
class ProgressTransfer : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "ProgressTransfer";
    std::string_view TypeName() const override { return kTypeName; }
    /// Registers the fields and operations that scene data and scenarios reach by name.
    static void Bind(engine::BindingRegistry& registry);

    /// The progress file's name, in the saved state's folder.
    std::string fileName = "haulroad-progress.sav";
    /// The panel the buttons are on (settings): hidden while the question or a notice shows, and
    /// back when they close.
    engine::Handle<engine::GameObject> returnPanel;
    engine::Handle<engine::GameObject> questionPanel;
    engine::Handle<engine::Text> questionText;
    engine::Handle<engine::GameObject> noticePanel;
    engine::Handle<engine::Text> noticeText;

    /// What a carried saved state holds, as the import question shows it.
    struct Summary {
        int coins = 0;
        /// Career levels that can be played (the highest open one plus one).
        int levelsOpen = 1;
        int trucksOwned = 0;
    };
    /// A progress file read: its keys and what they hold, or why it is refused.
    struct Reading {
        std::optional<engine::store_format::Entries> entries;
        Summary summary;
        std::string refusal;
    };
    /// Checks the bytes of a progress file as the store checks its own file, then the game's
    /// values in it (no negative balance, career levels within the career).
    static Reading Read(std::string_view bytes);

    /// Where the progress file goes: `fileName` in the saved state's folder.
    std::filesystem::path FilePath() const;

    void ExportProgress();
    /// Where the platform has a file picker (the browser), opens it and goes on with the chosen
    /// file in ImportBytes; elsewhere reads `FilePath()`.
    void ImportProgress();
    /// Shows what `bytes` (a progress file's whole contents) hold and asks, or says why they are
    /// refused; `whole` false means the file was too large to read and is refused.
    void ImportBytes(std::string_view bytes, bool whole = true);
    /// Replaces the saved state with the file's, after ImportProgress asked.
    void ConfirmImport();
    void CancelImport();
    void CloseNotice();

private:
    void Notice(const std::string& text);
    void ButtonClick();

    std::optional<engine::store_format::Entries> m_pending;
};

}  // namespace game
