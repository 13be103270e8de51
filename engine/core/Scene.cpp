/*
 * Resolves object paths against one scene's roots; an empty path finds nothing.
 */
#include "engine/core/Scene.h"

#include "engine/core/Reference.h"

namespace cw {

SceneObject* Scene::Find(std::string_view path) const {
    return path.empty() ? nullptr : FindObject(path, ReferenceScope::RootsOf(*this));
}

}  // namespace cw
