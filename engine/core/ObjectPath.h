// Paths that name one object even when names repeat, for tools (the scenario runner prints and
// takes them): "Root/Child/Grandchild" as the scene names things, where a step whose name is
// shared with siblings carries its place among them, counted from 0 in scene order: "Thug[2]"
// is the third child named "Thug" ("Thug" alone is "Thug[0]"). Roots count across every loaded
// scene, the active scene first. A name that itself ends in "[digits]" always carries an index,
// so it reads back unchanged: an object named "Slot[1]" prints as "Slot[1][0]".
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
    // The object at `path`, or nullptr. A path with no index anywhere is looked up as
    // World::Find does (so plain paths keep working); one with an index resolves step by step,
    // a step without an index taking the first sibling of that name.
    static SceneObject* Find(const World& world, std::string_view path);
};

}  // namespace cw
