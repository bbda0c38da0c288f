#pragma once

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "engine/log/LogLevel.h"
#include "engine/store/StoreFormat.h"

namespace engine {

/// Integers and texts under case-sensitive text keys; the game's saved progress and preferences.
///
/// Keys and texts may hold any bytes, the empty key included. Each key holds one value: setting an integer
/// under a text's key replaces the text, and the other way round.
///
/// Flush policy: changes live in memory until a flush writes them. The store flushes by itself
///  - every kFlushInterval seconds of real time while dirty (driven by Tick),
///  - on OnApplicationPause(true),
///  - on OnQuit(),
///  - on destruction,
/// and whenever the game calls Flush(). A flush of a clean store writes nothing.
///
/// Crash safety: a flush replaces `store.dat` atomically and keeps the previous good file as
/// `store.dat.bak`, so a crash or power cut at any moment leaves either the old or the new contents. A
/// damaged file is never read as an empty store: the store falls back to the backup, and moves a file it
/// cannot use aside as `<name>.damaged-N` instead of deleting it.
///
/// One instance per folder: the store holds an exclusive lock (flock on `store.lock`) while open, and writes
/// only while it holds it. A second store on a locked folder, or one that cannot take the lock for any other
/// reason (`store.lock` is a folder or a link, the file system refuses locks), loads what is there, says
/// so in one Error line, and never writes (LockedOut). A folder missing at opening is locked at the first
/// save, and one made anew behind the store's back is locked again before the next save.
/// A save never writes a file the reader would refuse: an image over file_ops::kMaxStoreFileBytes is a
/// failed save, and the last good file stays.
/// A failed save is an Error line each time; the first of a run of failures also calls onSaveFailed, and
/// the timed flushes keep retrying every kFlushInterval seconds.
///
/// Only regular files are read (see file_ops::ReadWholeFile); a folder or other non-file under the
/// backup's or the temporary file's name is moved aside as `<name>.damaged-N` so saving can go on.
///
/// Threading: one thread only (the main thread); no member may be called concurrently. Background saves
/// (SetBackgroundSaves) use a worker thread of the store's own that touches no member but its result
/// slot. Lifetime: one instance per folder at a time; neither copyable nor movable. The log callback is
/// called from the member doing the work (never from the worker) and must outlive the store.
class PersistentStore {
public:
    /// Receives one finished line per event (no trailing newline).
    using LogFn = std::function<void(LogLevel, std::string_view)>;

    /// Seconds of real time between the timed flushes Tick makes while the store is dirty.
    static constexpr double kFlushInterval = 5.0;

    /// Opens (or creates) the store in folder `dir`, creating the folder with its parents if missing. Never
    /// throws on a bad or unreadable file: it recovers from `store.dat.bak` when `store.dat` is damaged (an
    /// Error line), starts empty when neither is usable (an Error line; the damaged files are kept), and
    /// removes a `store.dat.tmp` left by an interrupted flush. If the folder cannot be created the store
    /// still works in memory, and each flush tries to create it again. `log` receives one line per noteworthy
    /// event; may be empty.
    explicit PersistentStore(std::filesystem::path dir, LogFn log = {});

    /// Flushes if dirty; a failure is logged, never thrown.
    ~PersistentStore();

    PersistentStore(const PersistentStore&) = delete;
    PersistentStore& operator=(const PersistentStore&) = delete;

    /// The integer under `key`; 0 if the key is absent or holds a text.
    int32_t GetInt(std::string_view key) const;
    /// Stores an integer under `key`, replacing any value. Leaves the store clean if `key` already holds
    /// exactly this integer.
    void SetInt(std::string_view key, int32_t value);

    /// The text under `key`; empty if the key is absent or holds an integer.
    std::string GetString(std::string_view key) const;
    /// Stores a text under `key`, replacing any value. Leaves the store clean if `key` already holds exactly
    /// this text.
    void SetString(std::string_view key, std::string_view value);

    /// True if `key` holds a value of either kind.
    bool HasKey(std::string_view key) const;

    /// Removes `key` (nothing when it is absent). The removal reaches the disk with the next flush.
    void DeleteKey(std::string_view key);

    /// Removes every key. The removal reaches the disk with the next flush.
    void DeleteAll();

    /// Writes the store to disk if dirty, durably (file and folder fsynced). Returns true when the store is
    /// clean afterwards. On failure logs an Error line and returns false; the data stays in memory and the
    /// store stays dirty, so a later flush tries again.
    bool Flush();

    /// True when memory holds changes that have not reached the disk.
    bool IsDirty() const;

    /// True when the folder's lock was refused (another instance holds it, or it cannot be taken): this store
    /// never writes.
    bool LockedOut() const;
    /// True when the lock was refused because another instance holds it.
    bool HeldByAnotherInstance() const;
    /// Why the lock was refused ("another instance of the game is using '<folder>'"); empty while it is not.
    const std::string& LockProblem() const;
    /// Saves that failed since the store opened (a locked-out store's skipped saves do not count).
    int FailedSaves() const;
    /// Why the last failed save failed; empty when none did.
    const std::string& LastSaveError() const;
    /// Called with the reason when a save fails after the store was saving fine (or never saved), so a
    /// run of failures is reported once; called on the store's thread from Flush or Tick.
    std::function<void(const std::string&)> onSaveFailed;

    /// Call once per frame with the real (unscaled, unpaused) seconds since the previous call. Flushes when
    /// the store is dirty and kFlushInterval seconds have passed since the last flush or flush attempt.
    /// Negative or non-finite values are ignored. With background saves on, such a timed flush takes a
    /// snapshot here and leaves the writing to a worker thread; a later Tick (or any Flush) takes its
    /// outcome, logs it and reports a failure there, on the calling thread.
    void Tick(double realSeconds);

    /// Background saves (off by default): the timed flushes of Tick write, sync and rename on a worker
    /// thread, so that a frame never waits for the disk. The steps and their crash safety are those of
    /// Flush; one save is in flight at a time. Flush, OnApplicationPause, OnQuit and destruction wait
    /// for a save in flight and then save in the calling thread. Turning them off waits too.
    void SetBackgroundSaves(bool on);
    /// Waits for a background save in flight, if any, and takes its outcome.
    void WaitForSave();

    /// Flushes when `paused` is true (the platform may kill a paused game without warning).
    void OnApplicationPause(bool paused);

    /// Flushes; call when the game is about to quit.
    void OnQuit();

    /// The folder given to the constructor.
    const std::filesystem::path& Folder() const;

    /// `$XDG_DATA_HOME/haulroad` if that variable is an absolute path, else `$HOME/.local/share/haulroad` if
    /// HOME is set, else `./haulroad-data`. Reads the environment; does not create anything.
    static std::filesystem::path DefaultFolder();

private:
    using Notes = std::vector<std::pair<LogLevel, std::string>>;
    /// Everything a save needs, copied on the store's thread, so the worker shares nothing.
    struct SaveJob {
        std::filesystem::path folder, mainFile, backupFile, tempFile;
        std::string image;
        bool mainFileGood = false;
    };
    struct SaveResult {
        bool ok = false;
        bool mainFileGood = false;
        std::string error;
        Notes notes;  // lines to log once back on the store's thread
    };

    void Load();
    SaveJob Snapshot();
    static SaveResult Save(const SaveJob& job);
    static bool WriteDurably(const SaveJob& job, SaveResult& result);
    static bool PrepareForReplace(const SaveJob& job, SaveResult& result);
    static bool ClearWay(const std::filesystem::path& file, Notes& notes);
    /// Takes a save's outcome: logs, marks the store dirty again and reports a failure. True when clean.
    bool Apply(const SaveResult& result);
    /// A save that fails before anything is written, for `error`.
    bool FailWithoutWriting(std::string error);
    void StartBackgroundSave();
    /// Takes the outcome of a background save in flight; with `wait`, waits for it.
    void FinishBackgroundSave(bool wait);
    void Log(LogLevel level, std::string_view line) const;
    /// Takes the folder's lock; on any failure refuses to write from then on.
    bool LockFolder();
    bool RefuseToWrite(std::string problem);
    /// True when the store holds the lock on the folder's current `store.lock`, taking it when needed.
    bool HoldLock(std::string& error);
    bool ClearWayNow(const std::filesystem::path& file);

    std::filesystem::path m_folder;
    std::filesystem::path m_mainFile;
    std::filesystem::path m_backupFile;
    std::filesystem::path m_tempFile;
    LogFn m_log;
    store_format::Entries m_entries;
    bool m_dirty = false;
    // True when store.dat holds a complete file this store loaded or wrote, so it may become the backup.
    bool m_mainFileGood = false;
    double m_secondsSinceFlush = 0.0;
    int m_lockFd = -1;
    std::pair<dev_t, ino_t> m_lockIdentity{};
    bool m_lockedOut = false;
    bool m_otherInstance = false;
    std::string m_lockProblem;
    bool m_failing = false;
    int m_failedSaves = 0;
    std::string m_lastSaveError;
    bool m_backgroundSaves = false;
    bool m_inFlight = false;
    std::thread m_saver;
    std::mutex m_saveMutex;
    std::optional<SaveResult> m_finished;  // guarded by m_saveMutex
};

}  // namespace engine
