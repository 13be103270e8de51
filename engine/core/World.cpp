/*
 * Runs one game world: it owns the scenes, wakes and destroys their objects, and drives
 * components, coroutines and delayed calls from Tick. Callbacks may create, disable or destroy
 * things at nearly any point, so loops work on copies, fixed counts or lists whose entries are
 * blanked first and removed later. Within a frame, physics steps come first, then first-frame
 * calls, frame calls, coroutines, delayed calls, frame-end calls and queued destruction. Teardown
 * follows one path for objects, scenes and the world itself: disable the tree, destroy the
 * children, then destroy the components.
 */
#include "engine/core/World.h"

#include "engine/core/Reference.h"
#include "engine/core/Registry.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <cmath>
#include <limits>

namespace cw {

namespace {
// The world that runs on this thread. Each thread has its own, so engines on several threads
// never see each other's; a worker thread that has no world of its own sees none.
thread_local World* tCurrent = nullptr;

// Whether a clock at `now` has reached `due`, which was `length` seconds ahead when the wait
// began. The game clock adds up float frame steps, so after a whole number of frames it may
// fall short of the wait by a few parts in ten million of it; a slack in proportion to the
// wait absorbs that, and unlike a fixed one stays far below a frame even when the time scale
// makes frames last nanoseconds.
bool Reached(double now, double due, double length) {
    // The gap between neighbouring doubles at `due` covers rounding when the clock is large and
    // the wait short. For a 2 second wait due at 12, the test passes from about 11.999998.
    const double ulp = std::nextafter(std::abs(due), std::numeric_limits<double>::infinity()) - std::abs(due);
    return now >= due - (1e-6 * std::abs(length) + 4.0 * ulp);
}

// Destroys a routine's frame together with the nested routines it is waiting on.
void DestroyRoutine(Coroutine::Handle& root) {
    if (!root) return;
    // The promise lives inside the coroutine frame, so the next child is read before its parent
    // frame is destroyed. Clearing `root` at the end makes a second call do nothing.
    Coroutine::Handle h = root.promise().child;
    while (h) {
        Coroutine::Handle next = h.promise().child;
        h.destroy();
        h = next;
    }
    root.destroy();
    root = {};
}
}

struct World::RoutineEntry {
    std::uint64_t id;
    Component* owner;
    Coroutine::Handle root;
    // Set while the coroutine's code is executing. A frame may only be destroyed while suspended,
    // so a stop during that time just sets `stopped` and leaves the frame for later.
    bool running = false;
    bool stopped = false;
    double waitLength = 0.0;  // of the timed wait the innermost routine is in, when it began
};

struct World::DelayedCallEntry {
    Ref<Component> owner;
    // Only compared, not followed, so calls can still be matched to their owner while it is being
    // destroyed.
    const Component* ownerKey;
    std::string handler;
    double due;
    double length;  // from scheduling (or the last call) to `due`
    float repeat;
    // Breaks ties between calls due at the same time, so the one scheduled first runs first.
    std::uint64_t sequence;
    bool cancelled = false;
};

struct World::DestroyEntry {
    Ref<Object> target;
    double due;  // game time; 0 = end of this frame
    double length;
};

// --- construction ----------------------------------------------------------------------------

World::World() {
    // Worlds can nest on a thread: the one that was current is remembered and put back by the
    // destructor. The persistent scene is added directly rather than through CreateScene, which
    // would have made it the active scene.
    previous = tCurrent;
    tCurrent = this;
    scenes.push_back(std::make_unique<Scene>("KeepAcrossLoads", -1));
    persistentScene = scenes.back().get();
}

World::~World() {
    // Tear down every scene so components see OnDisabled/OnDestroyed while the world still exists.
    // What their last calls make is never woken (see Attach), so the teardown ends. Their calls
    // reach this world's services even when another world has become current since.
    World* const before = tCurrent;
    tCurrent = this;
    closing = true;
    // Goes round again as long as a pass found roots, because a last call in one scene may add a
    // root to a scene already emptied. The index loop copes with `scenes` growing meanwhile.
    for (bool any = true; any;) {
        any = false;
        for (std::size_t i = 0; i < scenes.size(); ++i)
            if (!scenes[i]->roots.empty()) {
                any = true;
                DestroyRoots(*scenes[i]);
            }
    }
    for (auto& r : routines) DestroyRoutine(r->root);
    routines.clear();
    // Newest first: a later subsystem may lean on an earlier one.
    while (!subsystems.empty()) {
        // Held here until its table and list entries are cleared, so neither still refers to the
        // subsystem when this hold on it ends.
        auto gone = std::move(subsystems.back().object);
        byIndex[subsystems.back().index] = nullptr;
        subsystems.pop_back();
    }
    // Another world that became current in the meantime stays current; otherwise the one from
    // before this world returns.
    tCurrent = before == this ? previous : before;
}

World& World::Current() {
    assert(tCurrent && "no World runs on this thread: create a cw::World (tests) or run the game's Engine first");
    return *tCurrent;
}

World* World::TryCurrent() { return tCurrent; }

// Returns the world that was current, so a caller can switch for a while and then put it back.
World* World::MakeCurrent(World* world) { return std::exchange(tCurrent, world); }

std::size_t World::NextSubsystemIndex() {
    // Shared by all worlds, which may run on different threads, hence the atomic counter.
    static std::atomic<std::size_t> next{0};
    return next++;
}

// --- scenes ----------------------------------------------------------------------------------

Scene& World::CreateScene(std::string name, int buildIndex) {
    scenes.push_back(std::make_unique<Scene>(std::move(name), buildIndex));
    Scene* s = scenes.back().get();
    // The first scene made while none is active becomes active. The returned reference stays valid
    // as more scenes are added, since the list holds pointers to them.
    if (!activeScene) SetActiveScene(s);
    return *s;
}

void World::SetActiveScene(Scene* scene) {
    if (scene == activeScene) return;
    activeScene = scene;
    OnObjectsReordered();  // lookups across scenes start at the active one
}

void World::UnloadScene(Scene& scene) {
    // The persistent scene cannot be unloaded. A second request from one of the scene's own last
    // calls is ignored too, as is any request while the world is closing.
    if (&scene == persistentScene || IsUnloading(scene)) return;
    // The objects' last calls may make objects. Those must not join this scene, which is about
    // to be freed: an object made without a scene named goes to the active one, so this scene
    // stops being it before the first call.
    if (activeScene == &scene) SetActiveScene(nullptr);
    unloading.push_back(&scene);
    DestroyRoots(scene);
    unloading.erase(std::remove(unloading.begin(), unloading.end(), &scene), unloading.end());
    // Frees the scene, so the caller's reference is dead from here on.
    scenes.erase(std::remove_if(scenes.begin(), scenes.end(), [&](auto& s) { return s.get() == &scene; }),
                 scenes.end());
}

bool World::IsUnloading(const Scene& scene) const {
    return closing || std::find(unloading.begin(), unloading.end(), &scene) != unloading.end();
}

void World::DestroyRoots(Scene& scene) {
    // Until none is left: a root added by a last call goes too, so nothing outlives its scene.
    while (!scene.roots.empty()) {
        // Works on a copy because last calls may change the list. A root that an earlier one's
        // last call destroyed or moved elsewhere is recognised by the test below and left alone.
        auto roots = scene.roots;
        for (auto& root : roots)
            if (!root->IsDestroyed() && root->scene == &scene) DestroyTree(*root);
        auto& list = scene.roots;
        list.erase(std::remove_if(list.begin(), list.end(),
                                  [&](const auto& o) { return o->IsDestroyed() || o->scene != &scene; }),
                   list.end());
    }
}

std::vector<Scene*> World::GetScenes() const {
    std::vector<Scene*> out;
    for (auto& s : scenes) out.push_back(s.get());
    return out;
}

// --- objects ---------------------------------------------------------------------------------

std::shared_ptr<SceneObject> World::CreateDetached(std::string name) {
    return std::make_shared<SceneObject>(std::move(name));
}

SceneObject* World::CreateObject(std::string name, SceneObject* parent, Scene* scene) {
    return Attach(CreateDetached(std::move(name)), scene, parent);
}

SceneObject* World::Attach(std::shared_ptr<SceneObject> object, Scene* scene, SceneObject* parent) {
    SceneObject* o = object.get();
    // A parent takes precedence over `scene`, which is then ignored: only a root records its
    // scene. Activity is recomputed last, since that can run component callbacks, and they should
    // find the object already in place.
    if (parent) {
        o->parent = parent;
        parent->children.push_back(std::move(object));
        o->RecomputeActivity(parent->activeInScene);
    } else {
        Scene* target = scene ? scene : activeScene;
        // While the world closes, objects without a scene go to the persistent one, so no new
        // scene appears during teardown. Otherwise a new scene is made, and it becomes the active
        // one.
        if (!target) target = closing ? persistentScene : &CreateScene("Untitled", -1);
        o->scene = target;
        target->roots.push_back(std::move(object));
        // Made by a last call into a scene that is going: it never wakes and goes with the scene.
        if (IsUnloading(*target)) {
            if (!closing)
                Log::Warning("'" + o->GetPath() + "' was made in scene '" + target->GetName() +
                             "' while it was being unloaded: it goes with the scene");
            return o;
        }
        o->RecomputeActivity(true);
    }
    return o;
}

void World::AttachRoots(Scene& scene, std::vector<std::shared_ptr<SceneObject>> newRoots) {
    // All roots join the scene before the first one wakes, so callbacks can find the others. A
    // callback may also move or destroy a root that has not woken yet, so each is checked again
    // before its turn.
    for (auto& r : newRoots) {
        r->scene = &scene;
        scene.roots.push_back(r);
    }
    if (IsUnloading(scene)) return;  // they go with the scene, never woken (as in Attach)
    for (auto& r : newRoots)
        if (r->scene == &scene && !r->IsDestroyed()) r->RecomputeActivity(true);
}

void World::KeepAcrossLoads(SceneObject& object) {
    SceneObject* root = &object;
    if (root->parent) {
        Log::Warning("KeepAcrossLoads works on root objects only: '" + object.GetPath() + "' is kept with its root");
        while (root->parent) root = root->parent;
    }
    Scene* from = root->scene;
    if (!from || from == persistentScene) return;
    // Keeps the object alive between leaving the old scene's list and joining the new one. Its
    // activity does not change, so no component is disabled or enabled by the move.
    auto self = std::static_pointer_cast<SceneObject>(root->shared_from_this());
    from->roots.erase(std::remove(from->roots.begin(), from->roots.end(), self), from->roots.end());
    root->scene = persistentScene;
    persistentScene->roots.push_back(self);
    OnObjectsReordered();
}

void World::Destroy(SceneObject* object, float delaySeconds) {
    if (!object || object->IsDestroyed()) return;
    // Without a delay the object is only marked here and goes in RunDestroys later in the frame. A
    // delay counts game time, so it stands still at time scale 0: a delay of 2 requested at 10 is
    // due at 12.
    if (delaySeconds <= 0.0f) object->destroyPending = true;
    destroyQueue.push_back({Ref<Object>(object), delaySeconds > 0.0f ? time.gameTime + delaySeconds : 0.0,
                            std::max(double(delaySeconds), 0.0)});
}

void World::Destroy(Component* component, float delaySeconds) {
    if (!component || component->IsDestroyed()) return;
    if (delaySeconds <= 0.0f) component->destroyPending = true;
    destroyQueue.push_back({Ref<Object>(component), delaySeconds > 0.0f ? time.gameTime + delaySeconds : 0.0,
                            std::max(double(delaySeconds), 0.0)});
}

void World::DestroyImmediate(SceneObject* object) {
    if (object && !object->IsDestroyed()) DestroyNow(*object);
}

void World::DestroyNow(SceneObject& object) {
    // Keeps the object alive until it has left its list. Parent and scene are read before
    // DestroyTree, which clears both.
    auto keep = std::static_pointer_cast<SceneObject>(object.shared_from_this());
    SceneObject* parent = object.parent;
    Scene* scene = object.scene;
    DestroyTree(object);
    if (parent) {
        auto& siblings = parent->children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), keep), siblings.end());
    } else if (scene) {
        auto& roots = scene->roots;
        roots.erase(std::remove(roots.begin(), roots.end(), keep), roots.end());
    }
}

void World::DestroyTree(SceneObject& object) {
    auto keep = std::static_pointer_cast<SceneObject>(object.shared_from_this());
    // Disable the whole tree first, then OnDestroyed children first.
    if (object.activeInScene) {
        // Clearing the flag and recomputing disables the whole tree in one go. The recursive calls
        // below then find their objects inactive already, so no OnDestroyed runs while part of the
        // tree is still enabled.
        object.activeFlag = false;
        object.RecomputeActivity(false);
    }
    // Until none is left: a child added by a last call goes too.
    while (!object.children.empty()) {
        auto kids = object.children;
        for (auto& child : kids)
            if (!child->IsDestroyed() && child->parent == &object) DestroyTree(*child);
        auto& list = object.children;
        list.erase(std::remove_if(list.begin(), list.end(),
                                  [&](const auto& o) { return o->IsDestroyed() || o->parent != &object; }),
                   list.end());
    }
    // A copy, because DestroyComponentNow removes each component from the object's own list.
    auto comps = object.components;
    for (auto& c : comps) DestroyComponentNow(*c);
    object.destroyed = true;
    object.parent = nullptr;
    object.scene = nullptr;
}

void World::DestroyComponentNow(Component& c) {
    if (c.destroyed) return;
    auto keep = std::static_pointer_cast<Component>(c.shared_from_this());
    // Order matters: the component is disabled first, then its coroutines and pending calls end,
    // and only then does OnDestroyed run, provided the component was ever awoken.
    if (c.enabledNow) OnComponentDisabled(c);
    StopAllRoutines(c);
    CancelCalls(c, {}, true);
    if (c.awoken) c.OnDestroyed();
    // Set before the index entry is removed, because IndexComponent refuses destroyed components
    // and so cannot bring this one back.
    c.destroyed = true;
    UnindexComponent(c);
    auto& list = c.sceneObject->components;
    list.erase(std::remove(list.begin(), list.end(), keep), list.end());
}

std::vector<Scene*> World::GetScenesActiveFirst() const {
    std::vector<Scene*> order;
    order.reserve(scenes.size());
    if (activeScene) order.push_back(activeScene);
    for (auto& s : scenes)
        if (s.get() != activeScene) order.push_back(s.get());
    return order;
}

void World::ForEachObjectUntil(const std::function<bool(SceneObject&)>& visit) const {
    // Visits a parent before its children and stops everything at the first true. It walks the
    // live child lists, so `visit` must not add or remove objects in them.
    std::function<bool(SceneObject&)> walk = [&](SceneObject& o) {
        if (o.IsDestroyed()) return false;
        if (visit(o)) return true;
        for (auto& child : o.children)
            if (walk(*child)) return true;
        return false;
    };
    for (Scene* s : GetScenesActiveFirst())
        for (auto& r : s->roots)
            if (walk(*r)) return;
}

void World::ForEachObject(const std::function<void(SceneObject&)>& visit, bool includeHidden) const {
    ForEachObjectUntil([&](SceneObject& o) {
        // Returns false after each visit so that the walk covers every object.
        if (includeHidden || o.IsActiveInScene()) visit(o);
        return false;
    });
}

// --- components by type ----------------------------------------------------------------------

const std::vector<Component*>& World::LiveComponentsOf(const TypeInfo& type) const {
    return componentIndex.Live(type, *this);
}

void World::IndexComponent(Component& c) {
    // Indexes a component at most once and remembers which world did it, so UnindexComponent
    // removes it from that world whichever one is current.
    if (c.indexedIn || c.destroyed || !c.type) return;
    c.indexedIn = this;
    componentIndex.Add(c);
}

void World::UnindexComponent(Component& c) {
    if (!c.indexedIn) return;
    c.indexedIn->componentIndex.Remove(c);
    c.indexedIn = nullptr;
}

std::vector<Component*> World::FindComponentsOfType(const TypeInfo& type, bool includeHidden) const {
    // Active components come as a copy of the index's list; including hidden ones takes a walk
    // over every object in every scene.
    if (!includeHidden) return LiveComponentsOf(type);
    std::vector<Component*> out;
    ForEachObject([&](SceneObject& o) {
        for (auto& c : o.components)
            if (!c->IsDestroyed() && c->type && c->type->IsA(type)) out.push_back(c.get());
    }, true);
    return out;
}

SceneObject* World::Find(std::string_view path) const { return FindObject(path, ReferenceScope::LoadedScenes(*this)); }

// --- per-frame lists -------------------------------------------------------------------------

void World::AddToSlots(Slots& list, int& slot, Component* c) {
    // A slot of -1 means the component is not in the list, so adding it twice has no effect.
    if (slot >= 0) return;
    slot = int(list.size());
    list.push_back(c);
}

void World::RemoveFromSlots(Slots& list, int& slot) {
    if (slot < 0) return;
    // Blanked rather than erased, so the slots of other components and the position of a running
    // pass stay right. Compact closes the gaps later.
    list[std::size_t(slot)] = nullptr;
    slot = -1;
}

void World::Compact(Slots& list, int Component::*slot) {
    std::size_t out = 0;
    for (std::size_t i = 0; i < list.size(); ++i) {
        Component* c = list[i];
        if (!c) continue;
        // Each survivor learns its new position while the order is kept: [A, empty, B] becomes [A,
        // B], with B's slot going from 2 to 1.
        c->*slot = int(out);
        list[out++] = c;
    }
    list.resize(out);
}

void World::OnComponentEnabled(Component& c) {
    c.enabledNow = true;
    c.OnEnabled();
    if (!c.enabledNow) return;  // OnEnabled switched it off again
    // OnFirstFrame comes once in a component's life, and `startQueued` keeps one that is switched
    // off and on before its start from being queued twice.
    if (!c.started && !c.startQueued) {
        c.startQueued = true;
        startQueue.emplace_back(&c);
    }
    if (c.hooks & kHookFrame) AddToSlots(updates, c.updateSlot, &c);
    if (c.hooks & kHookFrameEnd) AddToSlots(lateUpdates, c.lateSlot, &c);
    if (c.hooks & kHookPhysicsStep) AddToSlots(fixedUpdates, c.fixedSlot, &c);
    if (c.hooks & kHookAppPaused) AddToSlots(pauseListeners, c.pauseSlot, &c);
}

void World::OnComponentDisabled(Component& c) {
    c.enabledNow = false;
    RemoveFromSlots(updates, c.updateSlot);
    RemoveFromSlots(lateUpdates, c.lateSlot);
    RemoveFromSlots(fixedUpdates, c.fixedSlot);
    RemoveFromSlots(pauseListeners, c.pauseSlot);
    c.OnDisabled();
}

// --- the frame -------------------------------------------------------------------------------

void World::Tick(double realSeconds) {
    // Written as a negation so that NaN is turned into 0 along with negative values.
    if (!(realSeconds >= 0.0)) realSeconds = 0.0;
    inFrame = true;
    time.realDeltaTime = float(realSeconds);
    time.realTime += realSeconds;
    // Only the game step is capped and scaled; the real clock takes the full time. At time scale 0
    // the game clock and the physics stand still while frames go on.
    time.deltaTime = float(std::min(realSeconds, double(kMaximumStep)) * double(time.timeScale));
    time.gameTime += double(time.deltaTime);

    RunHooks(FramePhase::Begin);

    fixedAccumulator += double(time.deltaTime);
    int steps = 0;
    // Runs as many fixed steps as the saved-up game time allows and carries the rest over. If the
    // step were 0.02, a 0.05 second frame would run two steps and keep 0.01.
    while (fixedAccumulator >= double(kFixedStep) && steps < kMaxFixedStepsPerFrame) {
        time.inFixedStep = true;
        RunPass(fixedUpdates, &Component::OnPhysicsStep);
        time.inFixedStep = false;
        fixedAccumulator -= double(kFixedStep);
        ++steps;
    }
    // After a frame that hit the limit, at most one step is carried over and the rest is dropped,
    // so a slow frame does not build up a backlog of physics.
    if (steps == kMaxFixedStepsPerFrame) fixedAccumulator = std::min(fixedAccumulator, double(kFixedStep));

    RunStartPass();
    RunPass(updates, &Component::OnFrame);
    RunCoroutines();
    RunDelayedCalls();
    RunPass(lateUpdates, &Component::OnFrameEnd);
    RunHooks(FramePhase::End);
    RunDestroys();

    // Taken out of the member first, so a task added by one of these tasks waits for the next
    // frame.
    auto tasks = std::move(endOfFrameTasks);
    endOfFrameTasks.clear();
    for (auto& task : tasks) task();

    ++time.frameCount;
    inFrame = false;
}

void World::RunStartPass() {
    // Components enabled while this pass runs are appended and started within it.
    for (std::size_t i = 0; i < startQueue.size(); ++i) {
        Component* c = startQueue[i].Get();
        if (!c) continue;
        // Cleared before the check, so a component that was disabled before its start can be
        // queued again when it is next enabled.
        c->startQueued = false;
        if (c->started || !c->enabledNow) continue;
        c->started = true;
        c->OnFirstFrame();
    }
    startQueue.clear();
}

void World::RunPass(Slots& list, void (Component::*hook)()) {
    ++iterating;
    // The count is fixed up front: components added during the pass wait for the next one. Those
    // that have not had OnFirstFrame are skipped, so that call comes before any OnFrame or
    // OnPhysicsStep.
    const std::size_t count = list.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = list[i];
        if (!c || !c->started) continue;
        (c->*hook)();
    }
    --iterating;
    // A pass may run inside another; only the outermost may move entries, or the outer loop would
    // lose its place.
    if (iterating == 0) {
        Compact(updates, &Component::updateSlot);
        Compact(lateUpdates, &Component::lateSlot);
        Compact(fixedUpdates, &Component::fixedSlot);
        Compact(pauseListeners, &Component::pauseSlot);
    }
}

void World::RunHooks(FramePhase phase) {
    // Runs from a copy, so hooks may add or remove hooks. One removed during the run may still be
    // called this time.
    const auto snapshot = hooks;
    for (const auto& h : snapshot)
        if (h.phase == phase) h.hook();
}

int World::AddFrameHook(FramePhase phase, std::function<void()> hook) {
    hooks.push_back({nextHookId, phase, std::move(hook)});
    return nextHookId++;
}

void World::RemoveFrameHook(int id) {
    hooks.erase(std::remove_if(hooks.begin(), hooks.end(), [&](const HookEntry& h) { return h.id == id; }), hooks.end());
}

void World::RunAtEndOfFrame(std::function<void()> task) { endOfFrameTasks.push_back(std::move(task)); }

void World::SetApplicationPaused(bool paused) {
    if (paused == applicationPaused) return;
    applicationPaused = paused;
    Log::Info(paused ? "Application paused" : "Application resumed");
    // Holds off compaction while this loop is using positions in the list; the gaps are closed by
    // a later pass.
    ++iterating;
    const std::size_t count = pauseListeners.size();
    for (std::size_t i = 0; i < count; ++i)
        if (Component* c = pauseListeners[i]) c->OnAppPaused(paused);
    --iterating;
}

// --- coroutines ------------------------------------------------------------------------------

CoroutineHandle World::StartRoutine(Component& owner, Coroutine routine) {
    if (!routine.IsValid()) return {};
    if (!owner.sceneObject || !owner.sceneObject->IsActiveInScene() || owner.IsDestroyed()) {
        Log::Warning("Coroutine not started: '" + (owner.sceneObject ? owner.sceneObject->GetPath() : std::string("?")) +
                     "' is inactive");
        return {};
    }
    auto entry = std::make_unique<RoutineEntry>();
    entry->id = nextRoutineId++;
    entry->owner = &owner;
    entry->root = routine.Release();
    RoutineEntry& e = *entry;
    routines.push_back(std::move(entry));
    const CoroutineHandle handle{e.id};
    // Run to the first wait now. The entry may be stopped from inside; StepRoutine handles it.
    if (StepRoutine(e)) {
        // The routine finished or was stopped before its first wait lasted. The entry stays in the
        // list, marked as stopped, until RunCoroutines drops it.
        DestroyRoutine(e.root);
        e.stopped = true;
    }
    return handle;
}

bool World::StepRoutine(RoutineEntry& e) {
    while (!e.stopped) {
        // Only the innermost routine can go on; those above it are waiting for it.
        Coroutine::Handle h = e.root;
        while (h.promise().child) h = h.promise().child;
        if (h.done()) {
            // An error ends the whole chain, nested or not: it is logged here and not passed on to
            // the routine that was waiting.
            if (h.promise().error) {
                try {
                    std::rethrow_exception(h.promise().error);
                } catch (const std::exception& ex) {
                    Log::Error(std::string("Coroutine on '") + e.owner->sceneObject->GetPath() + "' failed: " + ex.what());
                } catch (...) {
                    Log::Error("Coroutine on '" + e.owner->sceneObject->GetPath() + "' failed");
                }
                return true;
            }
            if (h == e.root) return true;
            Coroutine::Handle parent = h.promise().parent;
            // The finished child is freed and the parent's wait cleared, so on the next turn of
            // the loop the parent goes on within the same step.
            h.destroy();
            parent.promise().child = {};
            parent.promise().wait = {};
            continue;
        }
        CoroutineWait& w = h.promise().wait;
        bool ready = false;
        switch (w.kind) {
            case CoroutineWait::Kind::None: ready = true; break;
            case CoroutineWait::Kind::Child: ready = !h.promise().child; break;
            case CoroutineWait::Kind::NextFrame: ready = time.frameCount > w.frame; break;
            case CoroutineWait::Kind::GameTime: ready = time.frameCount > w.frame && Reached(time.gameTime, w.until, e.waitLength); break;
            case CoroutineWait::Kind::RealTime: ready = time.frameCount > w.frame && Reached(time.realTime, w.until, e.waitLength); break;
            case CoroutineWait::Kind::Condition: ready = time.frameCount > w.frame && (!w.condition || w.condition()); break;
        }
        if (!ready) return false;
        // Cleared before resuming, because the coroutine stores its next wait in the same place.
        w = {};
        e.running = true;
        h.resume();
        e.running = false;
        // Every wait begins inside a resume from here, so its length is known now.
        if (!h.done()) {
            const CoroutineWait& next = h.promise().wait;
            // One length per entry is enough, since only the innermost routine is ever in a timed
            // wait.
            if (next.kind == CoroutineWait::Kind::GameTime) e.waitLength = next.until - time.gameTime;
            else if (next.kind == CoroutineWait::Kind::RealTime) e.waitLength = next.until - time.realTime;
        }
        // A wait begun just now is never over in the same step (only a nested routine starts at once).
        if (!h.done() && h.promise().wait.kind != CoroutineWait::Kind::Child) return e.stopped;
    }
    return true;
}

void World::RunCoroutines() {
    // Routines started during this pass have already run to their first wait in StartRoutine, so
    // they are left for the next frame.
    const std::size_t count = routines.size();
    for (std::size_t i = 0; i < count && i < routines.size(); ++i) {
        RoutineEntry& e = *routines[i];
        if (e.stopped) continue;
        if (StepRoutine(e)) e.stopped = true;
    }
    // Drop finished and stopped routines.
    routines.erase(std::remove_if(routines.begin(), routines.end(),
                                  [](const std::unique_ptr<RoutineEntry>& e) {
                                      if (!e->stopped || e->running) return false;
                                      DestroyRoutine(e->root);
                                      return true;
                                  }),
                   routines.end());
}

void World::StopRoutine(Component& owner, CoroutineHandle handle) {
    for (auto& e : routines)
        if (e->id == handle.id && e->owner == &owner && !e->stopped) {
            e->stopped = true;
            if (!e->running) DestroyRoutine(e->root);
        }
}

void World::StopAllRoutines(Component& owner) {
    for (auto& e : routines)
        if (e->owner == &owner && !e->stopped) {
            e->stopped = true;
            if (!e->running) DestroyRoutine(e->root);
        }
}

std::size_t World::RunningCoroutineCount() const {
    return std::size_t(std::count_if(routines.begin(), routines.end(), [](auto& e) { return !e->stopped; }));
}

// --- delayed calls ---------------------------------------------------------------------------

void World::CallLater(Component& owner, std::string_view handler, float delay, float repeat) {
    // The handler is looked up now so that a wrong name is reported at the call site; only the
    // name is kept, and it is looked up again when the call is due.
    const HandlerInfo* h = owner.type ? owner.type->FindHandler(handler, ArgKind::None) : nullptr;
    if (!h) {
        Log::Error("CallLater: '" + (owner.type ? owner.type->name : std::string("?")) + "' has no handler '" +
                   std::string(handler) + "' taking no argument");
        return;
    }
    auto e = std::make_unique<DelayedCallEntry>();
    e->owner = Ref<Component>(&owner);
    e->ownerKey = &owner;
    e->handler = std::string(handler);
    e->length = double(std::max(delay, 0.0f));
    e->due = time.gameTime + e->length;
    e->repeat = repeat;
    e->sequence = invokeSequence++;
    invokes.push_back(std::move(e));
}

void World::CancelCalls(Component& owner, std::string_view handler, bool all) {
    // Only marks the entries: RunDelayedCalls may be holding pointers to them and erases them at
    // its end.
    for (auto& e : invokes)
        if (e->ownerKey == &owner && (all || e->handler == handler)) e->cancelled = true;
}

bool World::IsCallPending(const Component& owner, std::string_view handler) const {
    for (auto& e : invokes)
        if (!e->cancelled && e->ownerKey == &owner && e->handler == handler && e->owner) return true;
    return false;
}

void World::RunDelayedCalls() {
    // Due calls in order of due time, then of scheduling.
    std::vector<DelayedCallEntry*> due;
    for (auto& e : invokes)
        if (!e->cancelled && Reached(time.gameTime, e->due, e->length)) due.push_back(e.get());
    std::sort(due.begin(), due.end(), [](auto* a, auto* b) {
        return a->due != b->due ? a->due < b->due : a->sequence < b->sequence;
    });
    for (DelayedCallEntry* e : due) {
        // An earlier call in this same pass may have cancelled this one.
        if (e->cancelled) continue;
        Component* c = e->owner.Get();
        if (!c) {
            e->cancelled = true;
            continue;
        }
        if (e->repeat > 0.0f) {
            // Counts from the last due time, not from now, so late frames do not make it drift:
            // due at 1.0 and repeating every 0.5, a call made at 1.2 is next due at 1.5. Updated
            // before the call, so the handler can still cancel its own repeats.
            e->due += double(e->repeat);
            e->length = double(e->repeat);
        } else {
            e->cancelled = true;
        }
        if (const HandlerInfo* h = c->type->FindHandler(e->handler, ArgKind::None)) h->call(*c, {});
    }
    invokes.erase(std::remove_if(invokes.begin(), invokes.end(), [](auto& e) { return e->cancelled; }), invokes.end());
}

// --- destruction -----------------------------------------------------------------------------

void World::RunDestroys() {
    std::vector<DestroyEntry> pending;
    std::vector<DestroyEntry> later;
    for (auto& d : destroyQueue) (Reached(time.gameTime, d.due, d.length) ? pending : later).push_back(d);
    // Replaced before anything is destroyed, so requests made by last calls land in the new queue
    // and are handled next frame.
    destroyQueue = std::move(later);
    for (auto& d : pending) {
        Object* target = d.target.Get();
        // The target may have gone already, for instance together with its parent earlier in this
        // loop.
        if (!target) continue;
        if (auto* o = dynamic_cast<SceneObject*>(target)) DestroyNow(*o);
        else if (auto* c = dynamic_cast<Component*>(target)) DestroyComponentNow(*c);
    }
}

void Destroy(SceneObject* object, float delaySeconds) { World::Current().Destroy(object, delaySeconds); }
void Destroy(Component* component, float delaySeconds) { World::Current().Destroy(component, delaySeconds); }

}  // namespace cw
