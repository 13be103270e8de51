// The running game: its scenes and objects, the clocks, and the frame (see FrameOrder.h).
// One World is current on each thread (the newest made there, or the one a CurrentWorldScope
// names); game code reaches it through World::Current() and the static helpers (Time, Spawn,
// Destroy, FindFirst). Every service the game uses (input, UI, physics, audio, screen, scenes,
// assets, profile, ads, analytics, log, the main-thread queue) belongs to the world (see
// WorldSubsystem.h), so worlds on different threads share nothing.
#pragma once

#include "engine/core/ComponentIndex.h"
#include "engine/core/ContentShelf.h"
#include "engine/core/Coroutine.h"
#include "engine/core/FrameOrder.h"
#include "engine/core/MainThreadDispatcher.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/WorldSubsystem.h"

#include <cassert>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace cw {

enum class FramePhase { Begin, End };

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // This thread's current world; a programmer mistake (assertion) when there is none.
    static World& Current();
    static World* TryCurrent();
    // Makes `world` (may be null) this thread's current world; returns the one it replaces.
    // CurrentWorldScope below is the usual way.
    static World* MakeCurrent(World* world);

    TimeState& GetTime() { return time; }
    const TimeState& GetTime() const { return time; }
    // The game time waiting for the next fixed step: with the clocks, what a replay that starts
    // in the middle of a session must set to run the same physics steps.
    double GetFixedStepCarry() const { return fixedAccumulator; }
    void SetFixedStepCarry(double seconds) { fixedAccumulator = seconds; }

    // --- the frame ---------------------------------------------------------------------------
    void Tick(double realSeconds);
    // True while Tick runs. A wait begun between frames (a test or the runner calling a handler)
    // counts as begun in the frame that just ended, so NextFrame resumes in the coming one.
    bool IsInFrame() const { return inFrame; }
    // Services hook in at the frame's begin or end; returns an id for RemoveFrameHook.
    int AddFrameHook(FramePhase phase, std::function<void()> hook);
    void RemoveFrameHook(int id);
    // Runs once at the end of this frame, after destruction (scene loads use this).
    void RunAtEndOfFrame(std::function<void()> task);
    // Raises OnAppPaused(paused) on every active component that listens, when it changes.
    void SetApplicationPaused(bool paused);
    bool IsApplicationPaused() const { return applicationPaused; }

    // --- subsystems --------------------------------------------------------------------------
    // The world's T, made (default-constructed) on first use. Main thread only.
    template <class T>
    T& GetSubsystem() {
        if (T* found = FindSubsystem<T>()) return *found;
        return AttachSubsystem<T>();
    }
    // The world's T when it has one; nullptr otherwise. One look at a table: static calls on
    // the frame path come here.
    template <class T>
    T* FindSubsystem() const {
        const std::size_t index = SubsystemIndex<T>();
        return index < byIndex.size() ? static_cast<T*>(byIndex[index]) : nullptr;
    }
    // Gives the world a new T (replacing the one it had) and returns it.
    template <class T, class... Args>
    T& AttachSubsystem(Args&&... args) {
        static_assert(std::is_base_of_v<WorldSubsystem, T>, "a world's subsystem derives from WorldSubsystem");
        auto object = std::make_unique<T>(std::forward<Args>(args)...);
        T& made = *object;
        const std::size_t index = SubsystemIndex<T>();
        if (index >= byIndex.size()) byIndex.resize(index + 1, nullptr);
        std::unique_ptr<WorldSubsystem> replaced;
        if (byIndex[index]) {
            for (auto& slot : subsystems)
                if (slot.index == index) replaced = std::exchange(slot.object, std::move(object));
        } else {
            subsystems.push_back({index, std::move(object)});
        }
        byIndex[index] = &made;
        return made;
    }
    // Drops the world's T, if any.
    template <class T>
    void DetachSubsystem() {
        const std::size_t index = SubsystemIndex<T>();
        if (index >= byIndex.size() || !byIndex[index]) return;
        for (auto it = subsystems.begin(); it != subsystems.end(); ++it)
            if (it->index == index) {
                auto gone = std::move(it->object);
                subsystems.erase(it);
                byIndex[index] = nullptr;
                return;
            }
    }
    // The caches of read content this world uses (its own unless it was given one to share).
    ContentShelf& GetShelf() { return *shelf; }
    void ShareShelf(std::shared_ptr<ContentShelf> given) { if (given) shelf = std::move(given); }
    // What other threads post for this world's main thread; run once per frame by the ads frame
    // hook (services/AdsFrameHook.h), or by whoever drives a bare world.
    MainThreadDispatcher& GetDispatcher() { return dispatcher; }

    // --- scenes ------------------------------------------------------------------------------
    Scene& CreateScene(std::string name, int buildIndex);
    // Destroys every object of the scene at once (OnDisabled, OnDestroyed) and forgets it. Objects
    // the last calls make go to the active scene (the scene is no longer it), or, when made in
    // the scene itself, are never woken and go with it.
    void UnloadScene(Scene& scene);
    Scene* CurrentScene() const { return activeScene; }
    void SetActiveScene(Scene* scene);
    Scene& GetPersistentScene() { return *persistentScene; }
    // In load order (the scene of objects kept across loads first).
    std::vector<Scene*> GetScenes() const;
    // The order every lookup across scenes takes: the active scene first, then the others in
    // load order.
    std::vector<Scene*> GetScenesActiveFirst() const;

    // --- objects -----------------------------------------------------------------------------
    // A new object, active, under `parent` or as a root of `scene` (the active scene when null).
    SceneObject* CreateObject(std::string name, SceneObject* parent = nullptr, Scene* scene = nullptr);
    // An object belonging to no scene yet, so building its tree raises no life-cycle call.
    std::shared_ptr<SceneObject> CreateDetached(std::string name);
    // Puts a detached tree into a scene (or under a parent) and activates it.
    SceneObject* Attach(std::shared_ptr<SceneObject> object, Scene* scene, SceneObject* parent = nullptr);
    // Puts whole detached trees into a scene as its roots, then activates them in order; every
    // root is findable by path before the first OnCreated runs.
    void AttachRoots(Scene& scene, std::vector<std::shared_ptr<SceneObject>> roots);
    // Moves a root object (and its tree) into the persistent scene.
    void KeepAcrossLoads(SceneObject& object);

    // Deferred to the end of the frame, or after `delaySeconds` of game time.
    void Destroy(SceneObject* object, float delaySeconds = 0.0f);
    void Destroy(Component* component, float delaySeconds = 0.0f);
    // At once; for unloading and tests. Not safe while the object's own hooks run.
    void DestroyImmediate(SceneObject* object);

    // An object by path from the roots of the loaded scenes, the active one first, active or not.
    // The path is an object reference's ("Canvas/MainMenu", "Level/Thug[2]"; see Reference.h).
    SceneObject* Find(std::string_view path) const;
    // Every object of every scene, depth first, the active scene first. Tools only: it costs the
    // size of the scene. Finding components goes through FindFirst and FindAll.
    void ForEachObject(const std::function<void(SceneObject&)>& visit, bool includeHidden = true) const;

    // Components by type, derived types included, in scene order (the active scene first, each
    // tree depth first). The live ones, on objects active in the scene (enabled or not), come
    // from the world's index and cost what is found; `includeHidden` also walks hidden objects.
    // For a registered T, "derived" means registered with Base<T>() (as Hit_Body and the
    // colliders are); an unregistered T (an interface such as Selectable) is found by a walk.
    std::vector<Component*> FindComponentsOfType(const TypeInfo& type, bool includeHidden = false) const;
    template <class T>
    T* FindFirst(bool includeHidden = false) const {
        const TypeInfo* type = TypeInfoOf<T>();
        if (includeHidden || !type) return FindFirstByWalk<T>(includeHidden);
        const std::vector<Component*>& live = LiveComponentsOf(*type);
        return live.empty() ? nullptr : Checked<T>(live.front());
    }
    template <class T>
    std::vector<T*> FindAll(bool includeHidden = false) const {
        const TypeInfo* type = TypeInfoOf<T>();
        if (includeHidden || !type) return FindAllByWalk<T>(includeHidden);
        const std::vector<Component*>& live = LiveComponentsOf(*type);
        std::vector<T*> out;
        out.reserve(live.size());
        for (Component* c : live) out.push_back(Checked<T>(c));
        return out;
    }

    // --- used by Component and SceneObject ----------------------------------------------------
    CoroutineHandle StartRoutine(Component& owner, Coroutine routine);
    void StopRoutine(Component& owner, CoroutineHandle handle);
    void StopAllRoutines(Component& owner);
    std::size_t RunningCoroutineCount() const;
    void CallLater(Component& owner, std::string_view handler, float delay, float repeat);
    void CancelCalls(Component& owner, std::string_view handler, bool all);
    bool IsCallPending(const Component& owner, std::string_view handler) const;
    void OnComponentEnabled(Component& c);
    void OnComponentDisabled(Component& c);
    // The index of live components: a component is listed while its object is active in the
    // scene and it is not destroyed; OnObjectsReordered when listed objects change places.
    void IndexComponent(Component& c);
    void UnindexComponent(Component& c);
    void OnObjectsReordered() { componentIndex.OnOrderChanged(); }

private:
    struct RoutineEntry;
    struct DelayedCallEntry;
    struct DestroyEntry;
    struct HookEntry {
        int id;
        FramePhase phase;
        std::function<void()> hook;
    };
    using Slots = std::vector<Component*>;

    void ForEachObjectUntil(const std::function<bool(SceneObject&)>& visit) const;
    const std::vector<Component*>& LiveComponentsOf(const TypeInfo& type) const;
    template <class T>
    T* FindFirstByWalk(bool includeHidden) const {
        T* found = nullptr;
        ForEachObjectUntil([&](SceneObject& o) {
            if (!includeHidden && !o.IsActiveInScene()) return false;
            found = o.GetComponent<T>();
            return found != nullptr;
        });
        return found;
    }
    template <class T>
    std::vector<T*> FindAllByWalk(bool includeHidden) const {
        std::vector<T*> out;
        ForEachObject([&](SceneObject& o) {
            if (!includeHidden && !o.IsActiveInScene()) return;
            for (T* c : o.GetComponents<T>()) out.push_back(c);
        });
        return out;
    }
    template <class T>
    static T* Checked(Component* c) {
        assert(dynamic_cast<T*>(c) && "the registry lists this component under T but its class does not derive from T");
        return static_cast<T*>(c);
    }
    void RunStartPass();
    void RunPass(Slots& list, void (Component::*hook)());
    void RunCoroutines();
    void RunDelayedCalls();
    void RunDestroys();
    void RunHooks(FramePhase phase);
    void DestroyNow(SceneObject& object);
    // The tree below `object` and `object`, leaving it in its parent's or scene's list: the
    // caller drops all the gone ones at once, so freeing n siblings costs n, not n squared.
    void DestroyTree(SceneObject& object);
    void DestroyRoots(Scene& scene);
    // True while the scene's objects are being destroyed for good (and for every scene while
    // the world itself goes).
    bool IsUnloading(const Scene& scene) const;
    void DestroyComponentNow(Component& component);
    static void AddToSlots(Slots& list, int& slot, Component* c);
    static void RemoveFromSlots(Slots& list, int& slot);
    void Compact(Slots& list, int Component::*slot);
    // Steps a routine as far as it can go now; returns true when it has finished.
    bool StepRoutine(RoutineEntry& entry);

    TimeState time;
    double fixedAccumulator = 0.0;
    bool applicationPaused = false;
    bool inFrame = false;

    std::vector<std::unique_ptr<Scene>> scenes;
    Scene* activeScene = nullptr;
    Scene* persistentScene = nullptr;
    std::vector<const Scene*> unloading;
    bool closing = false;

    Slots updates, lateUpdates, fixedUpdates, pauseListeners;
    int iterating = 0;  // >0 while a pass walks the lists; removals then leave holes
    std::vector<Ref<Component>> startQueue;

    std::vector<std::unique_ptr<RoutineEntry>> routines;
    std::uint64_t nextRoutineId = 1;
    std::vector<std::unique_ptr<DelayedCallEntry>> invokes;
    std::uint64_t invokeSequence = 0;
    std::vector<DestroyEntry> destroyQueue;
    std::vector<HookEntry> hooks;
    int nextHookId = 1;
    std::vector<std::function<void()>> endOfFrameTasks;
    mutable ComponentIndex componentIndex;

    struct SubsystemSlot {
        std::size_t index;
        std::unique_ptr<WorldSubsystem> object;
    };
    // One number per subsystem type, the same in every translation unit, handed out on first use.
    static std::size_t NextSubsystemIndex();
    template <class T>
    static std::size_t SubsystemIndex() {
        static const std::size_t index = NextSubsystemIndex();
        return index;
    }
    std::vector<SubsystemSlot> subsystems;  // in the order they came
    std::vector<WorldSubsystem*> byIndex;   // by SubsystemIndex; null where the world has none
    MainThreadDispatcher dispatcher;
    std::shared_ptr<ContentShelf> shelf = std::make_shared<ContentShelf>();

    World* previous = nullptr;
};

// Makes a world current on this thread for the scope's life, then gives back the one before.
class CurrentWorldScope {
public:
    explicit CurrentWorldScope(World& world) : before(World::MakeCurrent(&world)) {}
    ~CurrentWorldScope() { World::MakeCurrent(before); }
    CurrentWorldScope(const CurrentWorldScope&) = delete;
    CurrentWorldScope& operator=(const CurrentWorldScope&) = delete;

private:
    World* before;
};

// Game-facing helpers, as game code calls them.
void Destroy(SceneObject* object, float delaySeconds = 0.0f);
void Destroy(Component* component, float delaySeconds = 0.0f);

}  // namespace cw
