/*
 * Gathers the children that a container measures and places, in child order, skipping null, dead
 * and inactive ones.
 */
#include "engine/ui/Container.h"

#include "engine/core/GameObject.h"

namespace engine {

std::vector<GameObject*> Container::ActiveChildren(const GameObject& g) {
    std::vector<GameObject*> out;
    for (size_t i = 0; i < g.childCount(); ++i)
        if (GameObject* c = g.GetChild(i); c != nullptr && c->IsAlive() && c->activeInHierarchy())
            out.push_back(c);
    return out;
}

}  // namespace engine
