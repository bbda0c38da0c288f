/*
 * Creates heap-held root objects owned by m_roots, so a returned reference survives later growth
 * of the vector.
 */
#include "engine/scene/Scene.h"

#include "engine/core/Engine.h"

namespace engine {

Scene::~Scene() = default;

GameObject& Scene::CreateObject(std::string name) {
    auto object = std::make_unique<GameObject>(m_engine, this, std::move(name));
    GameObject& ref = *object;
    m_roots.push_back(std::move(object));
    return ref;
}

}  // namespace engine
