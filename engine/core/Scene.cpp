/*
 * Finds an object by matching the path's first segment to a live root and handing the rest to that
 * root's Transform.
 */
#include "engine/core/Scene.h"

#include "engine/core/SceneObject.h"

namespace cw {

SceneObject* Scene::Find(std::string_view path) const {
    const auto slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    for (const auto& root : roots) {
        if (root->IsDestroyed() || root->GetName() != head) continue;
        if (slash == std::string_view::npos) return root.get();
        // A miss goes on to the next root of that name.
        if (Transform* t = root->GetTransform().Find(path.substr(slash + 1))) return &t->GetSceneObject();
    }
    return nullptr;
}

}  // namespace cw
