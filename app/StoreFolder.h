#pragma once

#include <filesystem>
#include <string>

namespace app {

/// The saved state's folder for a headless run: the one the player named, or, when none is named,
/// a fresh folder under the system's temporary folder (named `prefix`-XXXXXX) that is removed with
/// everything in it when this goes. A temporary folder that cannot be made leaves path() empty.
class StoreFolder {
public:
    StoreFolder(const std::filesystem::path& named, const std::string& prefix);
    ~StoreFolder();
    StoreFolder(const StoreFolder&) = delete;
    StoreFolder& operator=(const StoreFolder&) = delete;

    const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
    bool m_temporary = false;
};

}  // namespace app
