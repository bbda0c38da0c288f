#pragma once

#include <filesystem>
#include <string>
#include <string_view>

/// Thin wrappers over the POSIX calls the store needs. Each retries on EINTR and short transfers, and on
/// failure fills `error` with a line naming the call, the path and strerror. Safe from any thread.
namespace engine::file_ops {

enum class ReadStatus { Ok, Missing, Failed };

/// Largest store file read: far above what the game saves, far below what would exhaust memory.
inline constexpr size_t kMaxStoreFileBytes = 64u << 20;

/// Reads the whole file at `path` into `bytes`. Missing means the path does not exist. Only a regular
/// file of at most kMaxStoreFileBytes is read; a link, folder, FIFO or device is Failed, at once.
ReadStatus ReadWholeFile(const std::filesystem::path& path, std::string& bytes, std::string& error);

/// Creates or truncates `path` with mode 0644, writes `bytes`, fsyncs and closes it. On failure the partly
/// written file is removed.
bool WriteFileSynced(const std::filesystem::path& path, std::string_view bytes, std::string& error);

/// fsyncs the folder itself so that renames and links inside it survive a power cut.
bool SyncFolder(const std::filesystem::path& folder, std::string& error);

/// rename(2): atomically replaces `to` with `from`.
bool Rename(const std::filesystem::path& from, const std::filesystem::path& to, std::string& error);

/// link(2): `to` becomes a second name of the file `from`; fails if `to` exists.
bool HardLink(const std::filesystem::path& from, const std::filesystem::path& to, std::string& error);

/// unlink(2); a path that is already gone counts as success.
bool RemoveFile(const std::filesystem::path& path, std::string& error);

/// True when something (file, folder, dangling link) exists at `path`.
bool Exists(const std::filesystem::path& path);

}  // namespace engine::file_ops
