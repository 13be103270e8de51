// A component that writes every life-cycle call it receives into one shared log, so the tests of
// the engine core can check the order of a frame; optional actions let a test act from a hook.
#pragma once

#include "engine/core/Registry.h"
#include "engine/core/World.h"

#include <functional>
#include <string>
#include <vector>

namespace cw::coretest {

class CoreProbe : public Component {
public:
    static void Register(TypeBuilder<CoreProbe>& t);

    // Every call of every probe since the last Clear, as "ObjectName.Hook".
    static std::vector<std::string>& Calls();
    // Only the calls whose hook is `hook` (e.g. the names of the objects that got "OnFirstFrame").
    static std::vector<std::string> CallsOf(const std::string& hook);

    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnFirstFrame() override;
    void OnFrame() override;
    void OnFrameEnd() override;
    void OnPhysicsStep() override;
    void OnDestroyed() override;
    // A handler for delayed calls by name.
    void Delayed();

    void Record(const std::string& what) const;

    std::function<void(CoreProbe&)> onStart, onUpdate, onEnable, onDisable, onDestroy, onDelayed;
    int updates = 0;
    int fixedUpdates = 0;
    std::vector<float> fixedDeltas;  // Time::DeltaTime() seen in each OnPhysicsStep
};

// A probe without per-frame hooks: the frame must never walk it.
class CoreQuietProbe : public Component {
public:
    static void Register(TypeBuilder<CoreQuietProbe>&) {}
};

// True when some log line written since the last TakeLines contains `text` (consumes the lines).
bool LoggedSince(const std::string& text);

}  // namespace cw::coretest
