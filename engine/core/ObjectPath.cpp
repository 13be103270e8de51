#include "engine/core/ObjectPath.h"

#include "engine/core/FieldCodec.h"
#include "engine/core/Reference.h"
#include "engine/core/World.h"

namespace cw {

std::string ObjectPath::Of(const SceneObject& object) { return Reference::To(object).objectPath; }

SceneObject* ObjectPath::Find(const World& world, std::string_view path) {
    if (path.empty()) return nullptr;
    const auto ref = Reference::Parse("@" + std::string(path));
    if (!ref || !ref->typeName.empty()) return nullptr;
    // The runner's view: every loaded scene of this world, the active one first.
    ReferenceScope scope;
    if (Scene* active = world.GetActiveScene()) scope.rootLists.push_back(&active->GetRoots());
    for (Scene* s : world.GetScenes())
        if (s != world.GetActiveScene()) scope.rootLists.push_back(&s->GetRoots());
    try {
        return Resolve(*ref, scope, nullptr).object;
    } catch (const FieldError&) {
        return nullptr;
    }
}

}  // namespace cw
