/*
 * Keeps a process-wide map from name to shared model behind one mutex, which both adding and
 * looking up hold.
 */
#include "engine/render/model/ModelCatalog.h"

#include <map>
#include <mutex>

namespace engine {

namespace {
// Built on first call, so it works even during static initialisation.
std::mutex& CatalogLock() {
    static std::mutex lock;
    return lock;
}
std::map<std::string, std::shared_ptr<const ModelData>>& Catalog() {
    static std::map<std::string, std::shared_ptr<const ModelData>> models;
    return models;
}
}  // namespace

void ModelCatalog::Provide(const std::string& name, std::shared_ptr<const ModelData> data) {
    // A null model would otherwise take the name for good.
    if (data == nullptr) return;
    const std::lock_guard<std::mutex> hold(CatalogLock());
    // emplace leaves an existing entry untouched.
    Catalog().emplace(name, std::move(data));
}

std::shared_ptr<const ModelData> ModelCatalog::Find(const std::string& name) {
    const std::lock_guard<std::mutex> hold(CatalogLock());
    auto it = Catalog().find(name);
    return it == Catalog().end() ? nullptr : it->second;
}

}  // namespace engine
