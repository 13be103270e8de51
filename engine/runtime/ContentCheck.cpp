#include "engine/runtime/ContentCheck.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/scene/Assets.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/SceneBuilder.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <mutex>
#include <set>
#include <string_view>

namespace cw {
namespace {

constexpr std::size_t kScenesBuilt = 2;  // the boot scene and the menu scene it opens

// The files a document leads to: prefab instances ({"prefab": "prefabs/X.json"}), prefab values
// ("prefab:prefabs/X.json") and data assets ("asset:data/X.json"), at any depth.
struct Leads {
    std::vector<std::string> prefabs;
    std::vector<std::string> assets;
};

Leads FindLeads(const Json& document) {
    Leads leads;
    // By hand rather than by recursion: a file may nest deeper than the stack would like.
    std::vector<const Json*> todo{&document};
    while (!todo.empty()) {
        const Json& j = *todo.back();
        todo.pop_back();
        if (j.is_string()) {
            const std::string_view s = j.get_ref<const std::string&>();
            if (s.rfind("prefab:", 0) == 0) leads.prefabs.emplace_back(s.substr(7));
            else if (s.rfind("asset:", 0) == 0) leads.assets.emplace_back(s.substr(6));
        } else if (j.is_object()) {
            if (const auto p = j.find("prefab"); p != j.end() && p->is_string()) leads.prefabs.push_back(p->get<std::string>());
            for (const auto& [key, value] : j.items()) todo.push_back(&value);
        } else if (j.is_array()) {
            for (const Json& value : j) todo.push_back(&value);
        }
    }
    return leads;
}

class Checker {
public:
    // `build`: the scene itself is built too (the boot and menu scenes, which the start needs);
    // the others are only followed to what they use, and checked whole when they are loaded.
    void Scene(const std::string& name, bool build) {
        const std::string file = "scenes/" + name + ".json";
        const auto document = Assets::LoadJson(file);
        if (build) {
            SceneBuilder builder(file);
            const auto roots = builder.BuildScene(*document);  // kept until Finish has resolved into them
            builder.Finish();
        }
        Follow(*document);
    }
    void Sounds() {
        std::error_code ec;
        const auto folder = Assets::Root() / "sounds";
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
            if (entry.path().extension() == ".json") names.push_back(entry.path().stem().string());
        std::sort(names.begin(), names.end());
        for (const std::string& name : names)
            if (!AudioSystem::FindClip(name))
                throw SceneError(AudioSystem::GetDefinitionError(name).value_or("sounds/" + name + ".json: cannot be read"));
    }

private:
    void Follow(const Json& document) {
        const Leads leads = FindLeads(document);
        for (const std::string& file : leads.prefabs) Prefab(file);
        for (const std::string& file : leads.assets) DataAsset(file);
    }
    void Prefab(const std::string& file) {
        if (!seen.insert("prefab:" + file).second) return;
        SceneBuilder builder(file);
        const auto root = builder.BuildPrefab(cw::Prefab{file});
        builder.Finish();
        Follow(*Assets::LoadJson(file));
    }
    void DataAsset(const std::string& file) {
        if (!seen.insert("asset:" + file).second) return;
        Assets::LoadDataAsset(file, nullptr);
        Follow(*Assets::LoadJson(file));
    }

    std::set<std::string> seen;
};

// The last result, for the build list document it was found with: a boot after the first (the
// autoplay bot boots once per level) does not read everything again while nothing was re-read.
// Kept on the world's shelf, beside the parsed files it was found from, so the engines that share
// those share it too.
struct LastResult : ShelfItem {
    std::mutex mutex;
    std::weak_ptr<const Json> buildList;
    std::filesystem::path root;
    std::vector<std::string> scenes;
    std::string fault;
};

LastResult& Last() { return World::Current().GetShelf().Get<LastResult>(); }

}  // namespace

std::string ContentCheck::Run(const std::vector<std::string>& scenes) {
    std::shared_ptr<const Json> buildList;
    try {
        buildList = Assets::LoadJson("scenes/BuildList.json");
    } catch (const SceneError&) {
        // A build list given by code (tests) has no file: check every time.
    }
    LastResult& last = Last();
    {
        std::lock_guard lock(last.mutex);
        if (buildList && last.buildList.lock() == buildList && last.root == Assets::Root() && last.scenes == scenes)
            return last.fault;
    }
    std::string fault;
    try {
        Checker checker;
        for (std::size_t i = 0; i < scenes.size(); ++i) checker.Scene(scenes[i], i < kScenesBuilt);
        checker.Sounds();
    } catch (const SceneError& e) {
        fault = e.what();
    }
    std::lock_guard lock(last.mutex);
    last.buildList = buildList;
    last.root = Assets::Root();
    last.scenes = scenes;
    last.fault = fault;
    return fault;
}

}  // namespace cw
