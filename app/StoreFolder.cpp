/*
 * Settles a run's folder in the constructor, by taking the named path or making one with mkdtemp,
 * and deletes it in the destructor only if made here.
 */
#include "app/StoreFolder.h"

#include <cstdlib>
#include <system_error>

namespace app {

StoreFolder::StoreFolder(const std::filesystem::path& named, const std::string& prefix) : m_path(named) {
    if (!m_path.empty()) return;
    std::string templ = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    if (mkdtemp(templ.data()) == nullptr) return;
    m_path = templ;
    m_temporary = true;
}

StoreFolder::~StoreFolder() {
    if (!m_temporary) return;
    std::error_code ec;
    std::filesystem::remove_all(m_path, ec);
}

}  // namespace app
