/*
 * Reads prefab references from JSON and makes live objects from them. Reading only checks that the
 * file loads; Spawn builds the tree detached, resolves its references with Finish, places the root
 * and then attaches it, so a bad file adds nothing to the world.
 */
#include "engine/scene/Prefab.h"

#include "engine/core/World.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneBuilder.h"

namespace cw {

void FieldCodec<Prefab>::Read(const Json& j, Prefab& p, LoadContext&) {
    if (j.is_null()) {
        p = {};
        return;
    }
    if (!j.is_string() || j.get<std::string>().rfind("prefab:", 0) != 0)
        throw FieldError("expected a prefab \"prefab:prefabs/File.json\" or null, got " + Excerpt(j));
    // Cuts the 7 characters of "prefab:", so "prefab:prefabs/A.json" gives "prefabs/A.json".
    const std::string path = j.get<std::string>().substr(7);
    try {
        Assets::LoadJson(path);  // a missing or broken prefab is a load error of the referring file
    } catch (const SceneError& e) {
        throw FieldError(e.what());
    }
    // Assigned last, so a failed read leaves p as it was.
    p.path = path;
}

SceneObject* Spawn(const Prefab& prefab, const glm::vec3& position, const glm::quat& rotation, SceneObject* parent) {
    if (!prefab.IsValid()) {
        Log::Error("Spawn: the prefab reference is empty");
        return nullptr;
    }
    std::shared_ptr<SceneObject> root;
    try {
        SceneBuilder builder(prefab.path);
        root = builder.BuildPrefab(prefab);
        builder.Finish();
    } catch (const SceneError& e) {
        Log::Error(std::string("Spawn: ") + e.what());
        return nullptr;
    }
    root->GetTransform().SetLocalPosition(position);
    root->GetTransform().SetLocalRotation(rotation);
    World& world = World::Current();
    // Taken now because the move into Attach empties root.
    SceneObject* made = root.get();
    if (parent) {
        world.Attach(std::move(root), nullptr, parent);
        // The pose set earlier was local; repeating it through the non-local setters makes the
        // arguments mean the same with or without a parent.
        made->GetTransform().SetPosition(position);
        made->GetTransform().SetRotation(rotation);
    } else {
        world.Attach(std::move(root), world.CurrentScene());
    }
    return made;
}

SceneObject* Spawn(const Prefab& prefab, SceneObject* parent) {
    return Spawn(prefab, glm::vec3(0.0f), glm::quat(1, 0, 0, 0), parent);
}

}  // namespace cw
