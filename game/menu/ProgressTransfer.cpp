/*
 * Carries the saved state out to one file and back in, with the import split into a check and a
 * confirmation. Export encodes the store's contents and gives them to the platform's download or
 * writes them to FilePath. Import takes bytes from the platform's picker or from that same path;
 * both ways meet in ImportBytes, which has Read judge them and parks accepted entries in
 * m_pending. Only ConfirmImport moves m_pending into the store, so a refusal or a cancel leaves
 * the saved state untouched.
 */
#include "game/menu/ProgressTransfer.h"

#include <string>
#include <variant>

#include "engine/bindings/Bindings.h"
#include "engine/core/Engine.h"
#include "engine/store/FileOps.h"
#include "engine/store/PersistentStore.h"
#include "game/gameplay/SoundMngr.h"

namespace game {

namespace {

// Saved level numbers count from 0, so the accepted ones are 0 to 15.
constexpr int kCareerLevels = 16;
constexpr std::string_view kTruckKey = "VehicleLock";

void Show(const engine::Handle<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* g = object.Get()) g->SetActive(shown);
}

/// The integer under `key`: 0 when absent (as the store reads it), nothing when it holds a text.
std::optional<int32_t> IntOf(const engine::store_format::Entries& entries, std::string_view key) {
    const auto it = entries.find(key);
    if (it == entries.end()) return 0;
    if (const auto* v = std::get_if<int32_t>(&it->second)) return *v;
    return std::nullopt;
}

// Accepts the prefix followed by a plain decimal number: "VehicleLock0" and "VehicleLock12" pass,
// while "VehicleLock", "VehicleLock03" and "VehicleLockA" do not. Refusing leading zeros leaves
// one spelling per truck, so none is counted twice.
bool IsTruckKey(std::string_view key) {
    if (key.size() <= kTruckKey.size() || key.substr(0, kTruckKey.size()) != kTruckKey) return false;
    const std::string_view digits = key.substr(kTruckKey.size());
    if (digits.size() > 1 && digits[0] == '0') return false;
    for (char c : digits)
        if (c < '0' || c > '9') return false;
    return true;
}

/// A path as a notice shows it: a path has no spaces for the text to wrap at, so its lines break
/// after a folder once they are a few letters long, and within a long name where they must.
std::string Shown(const std::filesystem::path& path) {
    constexpr size_t kShortest = 6, kLongest = 18;
    std::string out;
    size_t line = 0;
    for (char c : path.string()) {
        // For "/home/user/saves/a.sav" the first slash comes too early to break at, "/home/"
        // reaches 6 letters and breaks, "user/" has only 5 and runs on to "user/saves/", and
        // "a.sav" ends the text. A name without slashes breaks after 18.
        if (line >= kLongest) {
            out += '\n';
            line = 0;
        }
        out += c;
        ++line;
        if (c == '/' && line >= kShortest) {
            out += '\n';
            line = 0;
        }
    }
    return out;
}

}  // namespace

// Works on the bytes alone and never touches the store. The caller tells the outcomes apart by
// `entries`: it is set only when every check passed, and otherwise `refusal` holds the message to
// show.
ProgressTransfer::Reading ProgressTransfer::Read(std::string_view bytes) {
    Reading out;
    engine::store_format::DecodeResult decoded = engine::store_format::Decode(bytes);
    if (!decoded.entries) {
        out.refusal = "This file is damaged or is not Haulroad progress (" + decoded.error + "). Nothing was changed.";
        return out;
    }
    const engine::store_format::Entries& entries = *decoded.entries;
    const std::optional<int32_t> coins = IntOf(entries, "TotalCash");
    const std::optional<int32_t> unlocked = IntOf(entries, "UnlockedLevelsGame");
    const std::optional<int32_t> selected = IntOf(entries, "SelectedLevel");
    const char* bad = nullptr;
    // Each test looks for a missing optional before reading it, and the first failing key is the
    // one named. An absent key was read as 0 and passes, while a text under one of these keys is
    // refused.
    if (!coins || *coins < 0) bad = "TotalCash";
    else if (!unlocked || *unlocked < 0 || *unlocked >= kCareerLevels) bad = "UnlockedLevelsGame";
    else if (!selected || *selected < 0 || *selected >= kCareerLevels) bad = "SelectedLevel";
    if (bad != nullptr) {
        out.refusal = std::string("This file holds a value the game cannot use (") + bad + "). Nothing was changed.";
        return out;
    }
    out.summary.coins = *coins;
    // The saved number is the highest open level counted from 0, so 0 means 1 level open and 15
    // means all 16.
    out.summary.levelsOpen = *unlocked + 1;
    // A truck counts as owned when its key holds a nonzero integer; a text under such a key is
    // passed over.
    for (const auto& [key, value] : entries)
        if (IsTruckKey(key))
            if (const auto* owned = std::get_if<int32_t>(&value); owned != nullptr && *owned != 0)
                ++out.summary.trucksOwned;
    // Moved out last, because `entries` above refers to this same object and the count needs it
    // intact.
    out.entries = std::move(decoded.entries);
    return out;
}

std::filesystem::path ProgressTransfer::FilePath() const {
    return engine().store().Folder() / fileName;
}

void ProgressTransfer::ExportProgress() {
    ButtonClick();
    const std::string image = engine::store_format::Encode(store().Contents());
    engine::Platform& platform = engine().platform();
    // Where the platform offers downloads, the result goes to the player that way and no file is
    // written in the store's folder.
    if (platform.offerDownload) {
        if (platform.offerDownload(fileName, image))
            Notice("Your progress was downloaded as " + fileName + ".");
        else
            Notice("Your progress could not be downloaded.");
        return;
    }
    // Written as the store writes itself: a temporary file, synced, renamed over the last export.
    const std::filesystem::path path = FilePath();
    std::filesystem::path temp = path;
    temp += ".tmp";
    std::error_code ec;
    // A failure here is not reported on its own: the write below then fails and gives the message.
    std::filesystem::create_directories(path.parent_path(), ec);
    std::string error;
    // Each step runs only if the one before it succeeded. Syncing the temporary file before the
    // rename keeps a half-written file from taking the final name, and syncing the folder makes
    // the rename itself last.
    if (!engine::file_ops::WriteFileSynced(temp, image, error) || !engine::file_ops::Rename(temp, path, error) ||
        !engine::file_ops::SyncFolder(path.parent_path(), error)) {
        // The clean-up gets its own error text so that the message shown below stays the one from
        // the step that failed.
        std::string ignored;
        engine::file_ops::RemoveFile(temp, ignored);
        log().LogError("Export progress: " + error);
        Notice("Your progress could not be exported: " + error);
        return;
    }
    log().Log("Export progress: " + path.string());
    Notice("Your progress is saved in\n" + Shown(path));
}

void ProgressTransfer::ImportProgress() {
    ButtonClick();
    // An earlier file still waiting for an answer is dropped first, so a failed or abandoned pick
    // cannot leave it to be confirmed later.
    m_pending.reset();
    engine::Platform& platform = engine().platform();
    if (platform.pickFile) {
        // The picked file arrives in a later frame; by then this panel may be gone with its scene.
        platform.filePicked = [self = engine::Handle<ProgressTransfer>(this)](std::string_view bytes, bool whole) {
            if (ProgressTransfer* transfer = self.Get()) transfer->ImportBytes(bytes, whole);
        };
        // The callback is in place before the picker opens, so an answer finds it however soon it
        // comes.
        if (!platform.pickFile()) Notice("The file picker could not open. Nothing was changed.");
        return;
    }
    const std::filesystem::path path = FilePath();
    std::string bytes, error;
    switch (engine::file_ops::ReadWholeFile(path, bytes, error)) {
        case engine::file_ops::ReadStatus::Missing:
            Notice("No progress file to import. Put one at\n" + Shown(path));
            return;
        case engine::file_ops::ReadStatus::Failed:
            Notice("The progress file cannot be read (" + error + "). Nothing was changed.");
            return;
        case engine::file_ops::ReadStatus::Ok:
            break;
    }
    ImportBytes(bytes);
}

// Both import routes end here. On success the entries wait in m_pending and the question replaces
// the other panels; on refusal m_pending stays empty and only a notice appears.
void ProgressTransfer::ImportBytes(std::string_view bytes, bool whole) {
    m_pending.reset();
    if (!whole) {
        log().Log("Import progress refused: the file is too large");
        Notice("This file is far too large to be Haulroad progress. Nothing was changed.");
        return;
    }
    Reading reading = Read(bytes);
    if (!reading.entries) {
        log().Log("Import progress refused: " + reading.refusal);
        Notice(reading.refusal);
        return;
    }
    m_pending = std::move(reading.entries);
    const Summary& s = reading.summary;
    if (auto* t = questionText.Get())
        t->text = "Replace your progress with this file?\nCoins: " + std::to_string(s.coins) +
                  "\nLevels open: " + std::to_string(s.levelsOpen) + " of " + std::to_string(kCareerLevels) +
                  "\nTrucks owned: " + std::to_string(s.trucksOwned);
    Show(noticePanel, false);
    Show(returnPanel, false);
    Show(questionPanel, true);
}

void ProgressTransfer::ConfirmImport() {
    ButtonClick();
    Show(questionPanel, false);
    // Without a checked file waiting, a press just closes the question.
    if (!m_pending) return;
    store().ReplaceAll(std::move(*m_pending));
    // Moving the entries out leaves the optional itself set, so this reset is what makes a second
    // confirm do nothing.
    m_pending.reset();
    store().Flush();
    log().Log("Import progress: the saved state was replaced");
    // Every screen reads the saved state as it starts: the menu starts again on the carried one.
    engine().LoadScene("Menu");
}

void ProgressTransfer::CancelImport() {
    ButtonClick();
    m_pending.reset();
    Show(questionPanel, false);
    Show(returnPanel, true);
}

void ProgressTransfer::CloseNotice() {
    ButtonClick();
    Show(noticePanel, false);
    Show(returnPanel, true);
}

// Also hides the question, so a refusal arriving while an older question is open replaces it.
// CloseNotice brings the return panel back.
void ProgressTransfer::Notice(const std::string& text) {
    if (auto* t = noticeText.Get()) t->text = text;
    Show(questionPanel, false);
    Show(returnPanel, false);
    Show(noticePanel, true);
}

void ProgressTransfer::ButtonClick() {
    if (auto* sound = SoundMngr::Live()) sound->ButtonClick();
}

void ProgressTransfer::Bind(engine::BindingRegistry& r) {
    using P = ProgressTransfer;
    r.Type<P>()
        .Field("fileName", &P::fileName)
        .Field("returnPanel", &P::returnPanel)
        .Field("questionPanel", &P::questionPanel)
        .Field("questionText", &P::questionText)
        .Field("noticePanel", &P::noticePanel)
        .Field("noticeText", &P::noticeText)
        .Op("ExportProgress", &P::ExportProgress)
        .Op("ImportProgress", &P::ImportProgress)
        .Op("ConfirmImport", &P::ConfirmImport)
        .Op("CancelImport", &P::CancelImport)
        .Op("CloseNotice", &P::CloseNotice);
}

}  // namespace game
