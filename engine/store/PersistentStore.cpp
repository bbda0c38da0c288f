#include "engine/store/PersistentStore.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <system_error>
#include <utility>

#include "engine/store/FileOps.h"

namespace engine {

namespace {

constexpr std::string_view kPrefix = "PersistentStore: ";

enum class LoadOutcome { Loaded, Missing, Unusable };

/// Reads and verifies one store file. `problem` says why an Unusable file was rejected.
LoadOutcome TryLoad(const std::filesystem::path& file, store_format::Entries& out, std::string& problem) {
    std::string bytes;
    std::string error;
    switch (file_ops::ReadWholeFile(file, bytes, error)) {
        case file_ops::ReadStatus::Missing:
            return LoadOutcome::Missing;
        case file_ops::ReadStatus::Failed:
            problem = "unreadable: " + error;
            return LoadOutcome::Unusable;
        case file_ops::ReadStatus::Ok:
            break;
    }
    store_format::DecodeResult decoded = store_format::Decode(bytes);
    if (!decoded.entries) {
        problem = decoded.error;
        return LoadOutcome::Unusable;
    }
    out = std::move(*decoded.entries);
    return LoadOutcome::Loaded;
}

/// Renames a file the store cannot use to the first free `<name>.damaged-N`, so nothing is ever deleted.
std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& file, std::string& error) {
    constexpr int kMaxKept = 10000;
    for (int n = 1; n <= kMaxKept; ++n) {
        std::filesystem::path kept = file;
        kept += ".damaged-" + std::to_string(n);
        if (file_ops::Exists(kept)) continue;
        if (!file_ops::Rename(file, kept, error)) return std::nullopt;
        return kept;
    }
    error = "too many damaged copies kept beside '" + file.string() + "'";
    return std::nullopt;
}

std::string KeptNote(const std::optional<std::filesystem::path>& kept, const std::filesystem::path& file,
                     const std::string& moveError) {
    if (kept) return "kept as '" + kept->filename().string() + "'";
    return "could not move '" + file.filename().string() + "' aside (" + moveError + ")";
}

}  // namespace

PersistentStore::PersistentStore(std::filesystem::path dir, LogFn log)
    : m_folder(std::move(dir)),
      m_mainFile(m_folder / "store.dat"),
      m_backupFile(m_folder / "store.dat.bak"),
      m_tempFile(m_folder / "store.dat.tmp"),
      m_log(std::move(log)) {
    Load();
}

PersistentStore::~PersistentStore() {
    try {
        FinishBackgroundSave(true);
        if (m_dirty) Flush();
    } catch (...) {
        // A destructor must not throw; Flush has already logged what it could.
    }
    if (m_lockFd >= 0) ::close(m_lockFd);  // releases the folder's lock
}

bool PersistentStore::LockFolder() {
    const std::filesystem::path lockFile = m_folder / "store.lock";
    do {
        m_lockFd = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
    } while (m_lockFd < 0 && errno == EINTR);
    if (m_lockFd < 0) return RefuseToWrite("cannot open '" + lockFile.string() + "': " + std::strerror(errno));
    struct stat info {};
    if (::fstat(m_lockFd, &info) != 0 || !S_ISREG(info.st_mode)) {
        // A FIFO or device under the lock's name locks nothing another instance would see.
        ::close(m_lockFd);
        m_lockFd = -1;
        return RefuseToWrite("'" + lockFile.string() + "' is not a file");
    }
    int rc = -1;
    do {
        rc = ::flock(m_lockFd, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    if (rc == 0) {
        m_lockIdentity = {info.st_dev, info.st_ino};
        return true;
    }
    const int err = errno;
    ::close(m_lockFd);
    m_lockFd = -1;
    if (err == EWOULDBLOCK) {
        m_otherInstance = true;
        return RefuseToWrite("another instance of the game is using '" + m_folder.string() + "'");
    }
    return RefuseToWrite("cannot lock '" + lockFile.string() + "': " + std::strerror(err));
}

bool PersistentStore::RefuseToWrite(std::string problem) {
    // Whatever keeps the lock from us, a second writer could be saving into the same files: never write.
    m_lockedOut = true;
    m_lockProblem = std::move(problem);
    Log(LogLevel::Error, m_lockProblem + "; this one runs without saving");
    return false;
}

bool PersistentStore::HoldLock(std::string& error) {
    if (m_lockedOut) return false;
    if (m_lockFd >= 0) {
        // The folder may have been removed and made anew since: a lock on the old file guards nothing.
        struct stat info {};
        const std::filesystem::path lockFile = m_folder / "store.lock";
        if (::lstat(lockFile.c_str(), &info) == 0 && info.st_dev == m_lockIdentity.first &&
            info.st_ino == m_lockIdentity.second)
            return true;
        ::close(m_lockFd);
        m_lockFd = -1;
    }
    std::error_code ec;
    std::filesystem::create_directories(m_folder, ec);
    if (ec) {
        error = "cannot create folder '" + m_folder.string() + "' (" + ec.message() + ")";
        return false;
    }
    if (LockFolder()) return true;
    error = m_lockProblem;
    return false;
}

bool PersistentStore::ClearWay(const std::filesystem::path& file, Notes& notes) {
    struct stat info {};
    if (::lstat(file.c_str(), &info) != 0 || S_ISREG(info.st_mode)) return true;
    // A folder or anything else under a name the store writes would make every save fail.
    std::string error;
    const auto kept = MoveAside(file, error);
    if (!kept) {
        notes.emplace_back(LogLevel::Error,
                           "'" + file.filename().string() + "' is not a file and cannot be moved aside: " + error);
        return false;
    }
    notes.emplace_back(LogLevel::Warning, "'" + file.filename().string() + "' was not a file; moved aside as '" +
                                              kept->filename().string() + "'");
    return true;
}

bool PersistentStore::ClearWayNow(const std::filesystem::path& file) {
    Notes notes;
    const bool ok = ClearWay(file, notes);
    for (const auto& [level, line] : notes) Log(level, line);
    return ok;
}

void PersistentStore::Load() {
    std::error_code ec;
    std::filesystem::create_directories(m_folder, ec);
    if (ec) {
        Log(LogLevel::Error, "cannot create folder '" + m_folder.string() + "' (" + ec.message() +
                                 "); changes stay in memory until a save succeeds");
        return;
    }
    LockFolder();
    if (!m_lockedOut) {
        ClearWayNow(m_tempFile);
        ClearWayNow(m_backupFile);
    }

    if (!m_lockedOut && file_ops::Exists(m_tempFile)) {
        std::string error;
        if (file_ops::RemoveFile(m_tempFile, error)) {
            Log(LogLevel::Warning, "removed 'store.dat.tmp' left by an interrupted save");
        } else {
            Log(LogLevel::Warning, "cannot remove a leftover save file: " + error);
        }
    }

    std::string mainProblem;
    const LoadOutcome main = TryLoad(m_mainFile, m_entries, mainProblem);
    if (main == LoadOutcome::Loaded) {
        m_mainFileGood = true;
        Log(LogLevel::Info,
            "loaded " + std::to_string(m_entries.size()) + " keys from '" + m_mainFile.string() + "'");
        return;
    }

    std::string backupProblem;
    const LoadOutcome backup = TryLoad(m_backupFile, m_entries, backupProblem);
    if (main == LoadOutcome::Missing) {
        if (backup == LoadOutcome::Loaded) {
            // Only a save interrupted where hard links are unsupported leaves this state behind.
            m_dirty = true;
            Log(LogLevel::Warning, "'store.dat' is missing; loaded the last good copy from 'store.dat.bak'");
        } else if (backup == LoadOutcome::Unusable) {
            std::string moveError = "another instance owns the folder";
            const auto kept = m_lockedOut ? std::nullopt : MoveAside(m_backupFile, moveError);
            Log(LogLevel::Error, "'store.dat' is missing and 'store.dat.bak' is damaged (" + backupProblem +
                                     "); starting with an empty store; damaged file " +
                                     KeptNote(kept, m_backupFile, moveError));
        } else {
            Log(LogLevel::Info, "no saved data in '" + m_folder.string() + "'; starting with an empty store");
        }
        return;
    }

    std::string moveError = "another instance owns the folder";
    const auto keptMain = m_lockedOut ? std::nullopt : MoveAside(m_mainFile, moveError);
    std::string line = "'store.dat' is damaged (" + mainProblem + "); ";
    if (backup == LoadOutcome::Loaded) {
        // The recovered data is not in store.dat any more; the next flush puts it back.
        m_dirty = true;
        line +=
            "loaded the last good copy from 'store.dat.bak' (" + std::to_string(m_entries.size()) + " keys)";
    } else if (backup == LoadOutcome::Missing) {
        line += "there is no backup; starting with an empty store";
    } else {
        std::string backupError = "another instance owns the folder";
        const auto keptBackup = m_lockedOut ? std::nullopt : MoveAside(m_backupFile, backupError);
        line += "'store.dat.bak' is damaged too (" + backupProblem +
                "); starting with an empty store; backup " + KeptNote(keptBackup, m_backupFile, backupError);
    }
    line += "; damaged file " + KeptNote(keptMain, m_mainFile, moveError);
    Log(LogLevel::Error, line);
}

int32_t PersistentStore::GetInt(std::string_view key) const {
    const auto it = m_entries.find(key);
    if (it == m_entries.end()) return 0;
    const auto* number = std::get_if<int32_t>(&it->second);
    return number != nullptr ? *number : 0;
}

void PersistentStore::SetInt(std::string_view key, int32_t value) {
    const auto it = m_entries.find(key);
    if (it == m_entries.end()) {
        m_entries.emplace(std::string(key), value);
    } else {
        const auto* number = std::get_if<int32_t>(&it->second);
        if (number != nullptr && *number == value) return;
        it->second = value;
    }
    m_dirty = true;
}

std::string PersistentStore::GetString(std::string_view key) const {
    const auto it = m_entries.find(key);
    if (it == m_entries.end()) return {};
    const auto* text = std::get_if<std::string>(&it->second);
    return text != nullptr ? *text : std::string{};
}

void PersistentStore::SetString(std::string_view key, std::string_view value) {
    const auto it = m_entries.find(key);
    if (it == m_entries.end()) {
        m_entries.emplace(std::string(key), std::string(value));
    } else {
        auto* text = std::get_if<std::string>(&it->second);
        if (text != nullptr && *text == value) return;
        if (text != nullptr) {
            text->assign(value);
        } else {
            it->second = std::string(value);
        }
    }
    m_dirty = true;
}

bool PersistentStore::HasKey(std::string_view key) const {
    return m_entries.find(key) != m_entries.end();
}

void PersistentStore::DeleteKey(std::string_view key) {
    const auto it = m_entries.find(key);
    if (it == m_entries.end()) return;
    m_entries.erase(it);
    m_dirty = true;
}

void PersistentStore::DeleteAll() {
    if (m_entries.empty()) return;
    m_entries.clear();
    m_dirty = true;
}

bool PersistentStore::Flush() {
    FinishBackgroundSave(true);
    if (!m_dirty) return true;
    m_secondsSinceFlush = 0.0;
    if (m_lockedOut) return false;  // said once, when the lock was refused
    if (std::string error; !HoldLock(error)) return FailWithoutWriting(std::move(error));
    SaveJob job = Snapshot();
    return Apply(Save(job));
}

PersistentStore::SaveJob PersistentStore::Snapshot() {
    SaveJob job{m_folder, m_mainFile, m_backupFile, m_tempFile, store_format::Encode(m_entries), m_mainFileGood};
    m_dirty = false;  // set again if the save fails or the game changes something meanwhile
    return job;
}

bool PersistentStore::FailWithoutWriting(std::string error) {
    // The folder cannot be made, or its lock was refused only now (the folder was missing at opening):
    // this is the save that fails, and is reported like any other.
    SaveResult refused;
    refused.mainFileGood = m_mainFileGood;
    refused.error = std::move(error);
    return Apply(refused);
}

bool PersistentStore::Apply(const SaveResult& result) {
    for (const auto& [level, line] : result.notes) Log(level, line);
    m_mainFileGood = result.mainFileGood;
    if (!result.ok) {
        m_dirty = true;
        Log(LogLevel::Error, "save failed, changes kept in memory: " + result.error);
        ++m_failedSaves;
        m_lastSaveError = result.error;
        if (!m_failing) {
            m_failing = true;
            if (onSaveFailed) onSaveFailed(result.error);
        }
        return false;
    }
    if (m_failing) {
        m_failing = false;
        Log(LogLevel::Info, "saving works again");
    }
    return !m_dirty;
}

void PersistentStore::SetBackgroundSaves(bool on) {
    if (!on) FinishBackgroundSave(true);
    m_backgroundSaves = on;
}

void PersistentStore::WaitForSave() {
    FinishBackgroundSave(true);
}

void PersistentStore::StartBackgroundSave() {
    m_inFlight = true;
    m_saver = std::thread([this, job = Snapshot()]() mutable {
        SaveResult result = Save(job);
        std::lock_guard lock(m_saveMutex);
        m_finished = std::move(result);
    });
}

void PersistentStore::FinishBackgroundSave(bool wait) {
    if (!m_inFlight) return;
    {
        std::lock_guard lock(m_saveMutex);
        if (!wait && !m_finished) return;
    }
    m_saver.join();
    m_inFlight = false;
    std::optional<SaveResult> result;
    {
        std::lock_guard lock(m_saveMutex);
        result.swap(m_finished);
    }
    if (result) Apply(*result);
}

bool PersistentStore::LockedOut() const {
    return m_lockedOut;
}

bool PersistentStore::HeldByAnotherInstance() const {
    return m_otherInstance;
}

const std::string& PersistentStore::LockProblem() const {
    return m_lockProblem;
}

int PersistentStore::FailedSaves() const {
    return m_failedSaves;
}

const std::string& PersistentStore::LastSaveError() const {
    return m_lastSaveError;
}

// A save goes through these steps:
//   1. write store.dat.tmp and fsync it: the new contents are whole on disk before a name points at them;
//   2. drop the old store.dat.bak and hard-link store.dat.bak to the current store.dat (same inode);
//   3. rename store.dat.tmp over store.dat (atomic);
//   4. fsync the folder so the link and the rename are durable.
// Why at every instant one of store.dat / store.dat.bak names a complete good copy: once the first save has
// happened, store.dat itself is never missing or partial. Until step 3 it is the old file, which an earlier
// save fsynced (or which loaded fine); after step 3 it is the new file, fsynced in step 1. rename() swaps the
// name in one step, so a crash sees one or the other, never a mix. Steps 2 and 3 only touch names, never file
// data, so a power cut that loses or reorders them still leaves store.dat naming an old or new complete file;
// at worst the backup is stale or absent. The backup is the second line of defence, for a store.dat damaged
// by something else (a disk fault, a bad copy, a tool writing into it). A store.dat that failed to load is
// never made the backup: it is moved aside as damaged instead, so the good store.dat.bak survives until a new
// good store.dat exists.
PersistentStore::SaveResult PersistentStore::Save(const SaveJob& job) {
    SaveResult r;
    r.mainFileGood = job.mainFileGood;
    r.ok = WriteDurably(job, r);
    return r;
}

bool PersistentStore::WriteDurably(const SaveJob& job, SaveResult& r) {
    std::error_code ec;
    std::filesystem::create_directories(job.folder, ec);  // The folder may be gone, or never have been made.
    if (ec) {
        r.error = "cannot create folder '" + job.folder.string() + "' (" + ec.message() + ")";
        return false;
    }
    if (!ClearWay(job.tempFile, r.notes) || !ClearWay(job.backupFile, r.notes)) {
        r.error = "a folder or other non-file stands in the way of 'store.dat.tmp' or 'store.dat.bak'";
        return false;
    }
    if (job.image.size() > file_ops::kMaxStoreFileBytes) {
        // The reader refuses such a file, so writing it would lose everything at the next start.
        r.error = "the saved state has grown to " + std::to_string(job.image.size()) +
                  " bytes, more than the " + std::to_string(file_ops::kMaxStoreFileBytes) +
                  " a store file may hold; the last good save is kept";
        return false;
    }
    if (!file_ops::WriteFileSynced(job.tempFile, job.image, r.error)) return false;
    std::string ignored;
    if (!PrepareForReplace(job, r)) {
        file_ops::RemoveFile(job.tempFile, ignored);
        return false;
    }
    if (!file_ops::Rename(job.tempFile, job.mainFile, r.error)) {
        file_ops::RemoveFile(job.tempFile, ignored);
        return false;
    }
    r.mainFileGood = true;
    return file_ops::SyncFolder(job.folder, r.error);
}

bool PersistentStore::PrepareForReplace(const SaveJob& job, SaveResult& r) {
    std::string& error = r.error;
    if (r.mainFileGood) {
        if (!file_ops::RemoveFile(job.backupFile, error)) return false;
        if (file_ops::HardLink(job.mainFile, job.backupFile, error)) return true;
        if (!file_ops::Exists(job.mainFile)) return true;  // Removed behind our back: nothing left to keep.
        // No hard links on this file system: move store.dat to the backup name instead. Until the rename in
        // WriteDurably, store.dat is missing and store.dat.bak alone holds the good copy; Load accepts that.
        std::string linkError = std::move(error);
        error.clear();
        if (file_ops::Rename(job.mainFile, job.backupFile, error)) return true;
        error = linkError + "; " + error;
        return false;
    }
    if (!file_ops::Exists(job.mainFile)) return true;
    // A store.dat this store could not load, and could not move aside when it opened: keep it, never
    // overwrite it.
    const auto kept = MoveAside(job.mainFile, error);
    if (!kept) return false;
    r.notes.emplace_back(LogLevel::Warning,
                         "moved an unusable 'store.dat' aside as '" + kept->filename().string() + "'");
    return true;
}

bool PersistentStore::IsDirty() const {
    return m_dirty;
}

void PersistentStore::Tick(double realSeconds) {
    FinishBackgroundSave(false);
    if (!std::isfinite(realSeconds) || realSeconds < 0.0) return;
    m_secondsSinceFlush += realSeconds;
    if (!m_dirty || m_secondsSinceFlush < kFlushInterval) return;
    if (m_inFlight) return;  // the next frame looks again
    if (!m_backgroundSaves || m_lockedOut) {
        Flush();
        return;
    }
    m_secondsSinceFlush = 0.0;
    if (std::string error; !HoldLock(error)) {
        FailWithoutWriting(std::move(error));
        return;
    }
    StartBackgroundSave();
}

void PersistentStore::OnApplicationPause(bool paused) {
    if (paused) Flush();
}

void PersistentStore::OnQuit() {
    Flush();
}

const std::filesystem::path& PersistentStore::Folder() const {
    return m_folder;
}

std::filesystem::path PersistentStore::DefaultFolder() {
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    if (dataHome != nullptr && std::filesystem::path(dataHome).is_absolute()) {
        return std::filesystem::path(dataHome) / "haulroad";
    }
    const char* home = std::getenv("HOME");
    if (home != nullptr && *home != '\0')
        return std::filesystem::path(home) / ".local" / "share" / "haulroad";
    return std::filesystem::path(".") / "haulroad-data";
}

void PersistentStore::Log(LogLevel level, std::string_view line) const {
    if (!m_log) return;
    std::string full(kPrefix);
    full += line;
    m_log(level, full);
}

}  // namespace engine
