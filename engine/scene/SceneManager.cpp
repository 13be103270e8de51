#include "engine/scene/SceneManager.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/core/Log.h"
#include "engine/scene/Assets.h"
#include "engine/scene/SceneBuilder.h"

#include <algorithm>
#include <optional>

namespace cw {

// The steps of an asynchronous load, one per frame: read the file, build each root object,
// resolve references (progress 0.9), then wait for activation.
struct SceneLoad::Work {
    std::string file;
    int buildIndex = -1;
    std::shared_ptr<const Json> document;
    std::unique_ptr<SceneBuilder> builder;
    std::vector<std::shared_ptr<SceneObject>> roots;
    std::size_t nextRoot = 0;
    bool built = false;
};

namespace {

// Each world's build list and loads in progress.
struct ManagerState : WorldSubsystem {
    World* world = nullptr;
    int hookId = 0;
    std::vector<std::string> buildList;
    std::string buildListError;  // why the file's list was refused
    std::vector<std::shared_ptr<SceneLoad>> asyncOps;
    bool syncPending = false;
    std::vector<std::pair<int, std::function<void(const std::string&)>>> startHooks;
    int nextHookId = 1;
};

ManagerState& State() { return World::Current().GetSubsystem<ManagerState>(); }

std::string FileOf(std::string_view name) { return "scenes/" + std::string(name) + ".json"; }

// Replaces every loaded scene but the persistent one with the built roots. The new scene is
// active before the old ones go, so what their objects' last calls make lands in it.
void Activate(const std::string& name, int buildIndex, std::vector<std::shared_ptr<SceneObject>> roots) {
    World& world = World::Current();
    const std::vector<Scene*> old = world.GetScenes();
    Scene& scene = world.CreateScene(name, buildIndex);
    world.SetActiveScene(&scene);
    for (Scene* s : old)
        if (s != &world.GetPersistentScene()) world.UnloadScene(*s);
    // A hook may remove itself (or add one) while it runs.
    const auto hooks = State().startHooks;
    for (const auto& [id, hook] : hooks) hook(name);
    world.AttachRoots(scene, std::move(roots));
    Log::Info("Scene '" + name + "' loaded");
}

// Runs one step of reading or building a scene file. A refused file (SceneError, or a JSON
// reader the builder did not wrap) comes back as its message, logged once; nothing otherwise.
template <class Step>
std::optional<std::string> RefusalOf(const std::string& file, Step&& step) {
    std::string refusal;
    try {
        step();
        return std::nullopt;
    } catch (const SceneError& e) {
        refusal = e.what();
    } catch (const Json::exception& e) {
        // The builder names the place itself; this is the last net for a reader that did not.
        refusal = file + ": " + e.what();
    }
    Log::Error("Scene refused: " + refusal);
    return refusal;
}

// A load that cannot begin (no such scene): done at once with its reason, logged.
std::shared_ptr<SceneLoad> FailedLoad(std::string sceneName, std::string error) {
    auto op = std::make_shared<SceneLoad>();
    op->sceneName = std::move(sceneName);
    op->error = std::move(error);
    op->done = true;
    Log::Error("OpenInBackground: " + op->error);
    return op;
}

bool BuildAndActivate(const std::string& name, std::string* error) {
    const int index = SceneManager::GetBuildIndex(name);
    const std::string file = FileOf(name);
    std::vector<std::shared_ptr<SceneObject>> roots;
    const auto refusal = RefusalOf(file, [&] {
        const auto doc = Assets::LoadJson(file);
        SceneBuilder builder(file);
        roots = builder.BuildScene(*doc);
        builder.Finish();
    });
    if (refusal) {
        if (error) *error = *refusal;
        return false;  // what was built goes with `roots`, never woken
    }
    // Outside the refusals: once the old scene goes, the load is no longer a refusal.
    Activate(name, index, std::move(roots));
    return true;
}

void StepAsync(SceneLoad& op, SceneLoad::Work& w) {
    const auto refusal = RefusalOf(w.file, [&] {
        if (!w.document) {
            w.document = Assets::LoadJson(w.file);
            w.builder = std::make_unique<SceneBuilder>(w.file);
            const Json& doc = *w.document;
            if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array())
                throw SceneError(w.file + ": a scene file holds {\"objects\": [...]}");
            return;
        }
        const Json& objects = (*w.document)["objects"];
        if (w.nextRoot < objects.size()) {
            // One root object per frame keeps a large scene from stalling a frame.
            w.roots = w.builder->BuildSceneRoot(*w.document, w.nextRoot);
            ++w.nextRoot;
            return;
        }
        if (!w.built) {
            w.builder->Finish();
            w.built = true;
        }
    });
    // A refused load keeps nothing it built.
    if (refusal) {
        op.error = *refusal;
        w.roots.clear();
        w.builder.reset();
    }
}

float ProgressOf(const SceneLoad::Work& w) {
    if (w.built) return 0.9f;
    if (!w.document) return 0.0f;
    const auto total = (*w.document)["objects"].size();
    return total == 0 ? 0.85f : 0.1f + 0.75f * float(w.nextRoot) / float(total);
}

void RunAsync() {
    ManagerState& s = State();
    if (s.asyncOps.empty()) return;
    // Only the oldest load advances; later ones queue behind it.
    auto op = s.asyncOps.front();
    auto& w = *op->work;
    if (op->error.empty() && !w.built) StepAsync(*op, w);
    if (!op->error.empty()) {
        op->done = true;
        s.asyncOps.erase(s.asyncOps.begin());
        return;
    }
    op->progress = ProgressOf(w);
    if (w.built && op->allowSwitch) {
        s.asyncOps.erase(s.asyncOps.begin());
        World::Current().RunAtEndOfFrame([op] {
            Activate(op->sceneName, op->work->buildIndex, std::move(op->work->roots));
            op->progress = 1.0f;
            op->done = true;
            op->work.reset();
        });
    }
}

std::string NameOfIndex(int index) {
    const auto& list = State().buildList;
    if (index < 0 || index >= int(list.size())) return {};
    return list[std::size_t(index)];
}

}  // namespace

void SceneManager::Attach(World& world) {
    const CurrentWorldScope scope(world);
    ManagerState& s = State();
    Detach();
    s.world = &world;
    s.hookId = world.AddFrameHook(FramePhase::End, RunAsync);
    // A bad list is refused whole, the reason kept for Boot to give: half of one would start a
    // game whose scene numbers are off.
    s.buildList.clear();
    s.buildListError.clear();
    try {
        const auto list = Assets::LoadJson("scenes/BuildList.json");
        if (!list->is_array()) throw SceneError("scenes/BuildList.json: expected an array of scene names, got " + Excerpt(*list));
        std::vector<std::string> names;
        for (std::size_t i = 0; i < list->size(); ++i) {
            const Json& n = (*list)[i];
            if (!n.is_string() || n.get<std::string>().empty())
                throw SceneError("scenes/BuildList.json: entry " + std::to_string(i) + " must be a scene name, got " + Excerpt(n));
            names.push_back(n.get<std::string>());
        }
        s.buildList = std::move(names);
    } catch (const SceneError& e) {
        s.buildListError = e.what();
        Log::Error(e.what());
    }
}

void SceneManager::Detach() {
    ManagerState& s = State();
    if (s.world && World::TryCurrent() == s.world) s.world->RemoveFrameHook(s.hookId);
    s.world = nullptr;
    s.asyncOps.clear();
    s.syncPending = false;
}

const std::vector<std::string>& SceneManager::GetBuildList() { return State().buildList; }
void SceneManager::SetBuildList(std::vector<std::string> names) {
    State().buildList = std::move(names);
    State().buildListError.clear();
}
const std::string& SceneManager::GetBuildListError() { return State().buildListError; }

int SceneManager::GetBuildIndex(std::string_view name) {
    const auto& list = State().buildList;
    auto it = std::find(list.begin(), list.end(), name);
    return it == list.end() ? -1 : int(it - list.begin());
}

void SceneManager::Open(std::string_view name) {
    if (!Assets::Exists(FileOf(name))) {
        Log::Error("Open: no scene named '" + std::string(name) + "'");
        return;
    }
    State().syncPending = true;
    World::Current().RunAtEndOfFrame([n = std::string(name)] {
        State().syncPending = false;
        BuildAndActivate(n, nullptr);
    });
}

void SceneManager::Open(int buildIndex) {
    const std::string name = NameOfIndex(buildIndex);
    if (name.empty()) {
        Log::Error("Open: no scene with build index " + std::to_string(buildIndex));
        return;
    }
    Open(name);
}

void SceneManager::ReloadActiveScene() {
    if (Scene* s = Current()) Open(s->GetName());
}

std::shared_ptr<SceneLoad> SceneManager::OpenInBackground(std::string_view name) {
    auto op = std::make_shared<SceneLoad>();
    op->sceneName = std::string(name);
    op->work = std::make_shared<SceneLoad::Work>();
    op->work->file = FileOf(name);
    op->work->buildIndex = GetBuildIndex(name);
    if (!Assets::Exists(op->work->file)) return FailedLoad(std::string(name), "no scene named '" + std::string(name) + "'");
    State().asyncOps.push_back(op);
    return op;
}

std::shared_ptr<SceneLoad> SceneManager::OpenInBackground(int buildIndex) {
    const std::string name = NameOfIndex(buildIndex);
    if (name.empty()) return FailedLoad({}, "no scene with build index " + std::to_string(buildIndex));
    return OpenInBackground(name);
}

bool SceneManager::LoadSceneNow(std::string_view name, std::string* error) {
    return BuildAndActivate(std::string(name), error);
}

Scene* SceneManager::Current() {
    World* w = World::TryCurrent();
    return w ? w->CurrentScene() : nullptr;
}

std::string SceneManager::GetActiveSceneName() {
    Scene* s = Current();
    return s ? s->GetName() : std::string();
}

int SceneManager::GetActiveSceneBuildIndex() {
    Scene* s = Current();
    return s ? s->GetBuildIndex() : -1;
}

bool SceneManager::IsLoadPending() { return State().syncPending || !State().asyncOps.empty(); }

int SceneManager::AddStartHook(std::function<void(const std::string&)> hook) {
    ManagerState& s = State();
    const int id = s.nextHookId++;
    s.startHooks.emplace_back(id, std::move(hook));
    return id;
}

void SceneManager::RemoveStartHook(int id) {
    auto& hooks = State().startHooks;
    hooks.erase(std::remove_if(hooks.begin(), hooks.end(), [id](const auto& entry) { return entry.first == id; }), hooks.end());
}

}  // namespace cw
