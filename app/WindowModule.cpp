/*
 * Finds the shared library beside the running executable, loads it and asks its entry function for
 * the table of function pointers. A step that fails fills `error` and caches nothing, so a later
 * call tries again.
 */
#include "app/WindowModule.h"

#include <dlfcn.h>

#include <filesystem>
#include <system_error>

namespace app {

const WindowModule* WindowModule::Load(std::string& error) {
    static const WindowModule* loaded = nullptr;
    if (loaded != nullptr) return loaded;
    std::error_code ec;
    // The link resolves to the executable's real path, so the working directory does not matter.
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) {
        error = "cannot find the executable's folder: " + ec.message();
        return nullptr;
    }
    const std::filesystem::path file = self.parent_path() / kFileName;
    // Bound at once, so a module that does not fit this executable fails here and not mid-game.
    void* module = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) {
        // dlerror clears its message when read, so it is called once and kept.
        const char* why = dlerror();
        error = "cannot load the window module " + file.string() + (why != nullptr ? std::string(": ") + why : "");
        return nullptr;
    }
    using Entry = const WindowModule* (*)();
    // Looked up verbatim, so the module must export the name unmangled.
    auto entry = reinterpret_cast<Entry>(dlsym(module, kEntryName));
    if (entry == nullptr) {
        error = file.string() + " has no " + kEntryName;
        return nullptr;
    }
    // The module is never closed, because the cached table's functions live in it.
    loaded = entry();
    return loaded;
}

}  // namespace app
