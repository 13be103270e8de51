// A loaded scene: its name, build index and root objects. The engine's scene manager
// (engine/scene) builds scenes from files; objects kept across loads live in a scene of their own.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace cw {

class SceneObject;

class Scene {
public:
    Scene(std::string name, int buildIndex) : name(std::move(name)), buildIndex(buildIndex) {}

    const std::string& GetName() const { return name; }
    int GetBuildIndex() const { return buildIndex; }
    const std::vector<std::shared_ptr<SceneObject>>& GetRoots() const { return roots; }
    // A root or a descendant by path ("Root/Child", "Root/Thug[2]": see Reference.h), a root's rank
    // counted among this scene's own (World::Find counts roots across the loaded scenes).
    SceneObject* Find(std::string_view path) const;

private:
    friend class World;
    friend class SceneObject;
    std::string name;
    int buildIndex;
    std::vector<std::shared_ptr<SceneObject>> roots;
};

}  // namespace cw
