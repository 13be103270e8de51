/*
 * Prints and looks up object paths through Reference::To and World::Find; an empty path finds
 * nothing.
 */
#include "engine/core/ObjectPath.h"

#include "engine/core/Reference.h"
#include "engine/core/World.h"

namespace cw {

std::string ObjectPath::Of(const SceneObject& object) { return Reference::To(object).objectPath; }

SceneObject* ObjectPath::Find(const World& world, std::string_view path) {
    return path.empty() ? nullptr : world.Find(path);
}

}  // namespace cw
