#include "engine/platform/AssetFolder.h"

#include <cstdlib>
#include <system_error>

namespace engine {

namespace {

bool IsFolder(const std::filesystem::path& p) {
    std::error_code ec;
    return !p.empty() && std::filesystem::is_directory(p, ec);
}

std::filesystem::path BesideExecutable() {
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path() : exe.parent_path() / "assets";
}

}  // namespace

std::filesystem::path AssetFolder::Root() {
    if (const char* env = std::getenv("HAULROAD_ASSETS"); env != nullptr && *env != '\0') {
        // An explicit choice is taken as given; a wrong path shows up in the load errors.
        return std::filesystem::path(env);
    }
    if (auto beside = BesideExecutable(); IsFolder(beside)) return beside;
    return std::filesystem::path(HAULROAD_SOURCE_ASSETS);
}

std::filesystem::path AssetFolder::Resolve(std::string_view relative) {
    return Root() / relative;
}

}  // namespace engine
