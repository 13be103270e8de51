// The build list of scenes and loading them: by name or build index, reloading the active one,
// at the end of the frame; asynchronous loads report progress and hold at exactly 0.9 until
// their allow-activation switch is set. A bad scene file is refused whole with one message.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace cw {

class Scene;
class World;

class SceneLoad {
public:
    float GetProgress() const { return progress; }
    bool IsDone() const { return done; }
    bool allowSwitch = true;
    const std::string& GetSceneName() const { return sceneName; }
    // Set when the scene file was refused; the load then ends without replacing the scene.
    const std::string& GetError() const { return error; }

    // --- written by the scene manager only ---
    struct Work;
    std::string sceneName;
    float progress = 0.0f;
    bool done = false;
    std::string error;
    std::shared_ptr<Work> work;
};

class SceneManager {
public:
    // Reads assets/scenes/BuildList.json (["Boot", "Menus", ...]; scene files scenes/<Name>.json)
    // and hooks the asynchronous loads into the world's frame.
    static void Attach(World& world);
    static void Detach();

    static const std::vector<std::string>& GetBuildList();
    static void SetBuildList(std::vector<std::string> names);
    // Why the build list file was refused (bad JSON, an entry that is no scene name); empty when
    // it was read. A refused list is empty.
    static const std::string& GetBuildListError();
    // -1 when the name is not in the build list.
    static int GetBuildIndex(std::string_view name);

    // Carried out at the end of this frame; the active scene is replaced.
    static void Open(std::string_view name);
    static void Open(int buildIndex);
    static void ReloadActiveScene();
    static std::shared_ptr<SceneLoad> OpenInBackground(std::string_view name);
    static std::shared_ptr<SceneLoad> OpenInBackground(int buildIndex);

    // Loads at once (the runner's boot and load verbs, tests). Returns false and sets `error`
    // when the file is refused; the current scene then stays as it was.
    static bool LoadSceneNow(std::string_view name, std::string* error = nullptr);

    static Scene* Current();
    static std::string GetActiveSceneName();
    static int GetActiveSceneBuildIndex();
    // Whether a scene load (synchronous or not) is waiting to be carried out.
    static bool IsLoadPending();

    // `hook` is called with the scene's name each time a loaded scene takes over in the current
    // world: the old scenes are gone and the new one's objects are not yet awake, so what the
    // hook reads (the clocks, the random numbers) is what the new scene starts from. Returns an
    // id for RemoveStartHook.
    static int AddStartHook(std::function<void(const std::string&)> hook);
    static void RemoveStartHook(int id);
};

}  // namespace cw
