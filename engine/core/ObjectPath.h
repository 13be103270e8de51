// Paths that name one object even when names repeat, for tools (the scenario runner prints and
// takes them). They are the object part of a reference ("Root/Child/Grandchild"), so what a tool
// prints works as a reference in a file and the other way round: a step whose name an earlier
// sibling shares carries its rank among them, counted from 0 in scene order ("Thug[2]" is the
// third child named "Thug"; "Thug" alone is the first). See Reference.h.
#pragma once

#include <string>
#include <string_view>

namespace cw {

class SceneObject;
class World;

class ObjectPath {
public:
    // The unambiguous path of a live object (destroyed siblings do not count).
    static std::string Of(const SceneObject& object);
    // The object at `path` in any loaded scene of `world` (the active scene first), or nullptr.
    static SceneObject* Find(const World& world, std::string_view path);
};

}  // namespace cw
