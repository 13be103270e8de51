// A state machine of timed states driven by named triggers, on the game clock. States call
// handlers by name on their own object at set times (a throw's release, a shot's recoil end).
#pragma once

#include "engine/anim/AnimatorState.h"
#include "engine/core/Component.h"
#include "engine/core/Registry.h"

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace cw {

class Animator : public Component {
public:
    static void Register(TypeBuilder<Animator>& t);

    // --- designer fields ---------------------------------------------------------------------
    std::vector<AnimatorState> states;
    std::string defaultState;  // empty: the first state
    float speed = 1.0f;        // state time advances by game step x speed (below 0 counts as 0)

    // --- triggers ----------------------------------------------------------------------------
    // Sets the trigger; if a transition of the current state uses it, it is consumed and the
    // animator moves at once. Otherwise it stays set until a state that uses it is current, or
    // until ClearTrigger.
    void Trigger(const std::string& trigger);
    void ClearTrigger(const std::string& trigger);
    bool IsTriggerSet(const std::string& trigger) const;
    // Every Trigger call, oldest first (what tests and the runner check).
    const std::vector<std::string>& GetTriggerHistory() const { return triggerHistory; }
    void ClearTriggerHistory() { triggerHistory.clear(); }

    // --- states ------------------------------------------------------------------------------
    // Moves to the state from its beginning; an unknown name warns and changes nothing.
    void Play(const std::string& state);
    // Empty when the animator has no states.
    std::string GetCurrentStateName() const;
    bool IsInState(const std::string& state) const { return GetCurrentStateName() == state; }
    // Completed loops plus the fraction of the current pass (a state that does not loop stops at 1).
    float GetNormalizedTime() const;
    // Seconds into the current pass of the current state.
    float GetStateTime() const { return stateTime; }

    // Advances the current state by `seconds` of state time (OnFrame does this with the game step).
    void Advance(float seconds);

    void OnFirstFrame() override;
    void OnFrame() override;

private:
    const AnimatorState* Current() const;
    int FindState(const std::string& name) const;
    void EnsureEntered();
    void Enter(int index);
    void ConsumePendingTriggers();
    void FireEvents(const AnimatorState& state, float from, float to, bool reachedEnd);
    void CallHandler(const std::string& stateName, const std::string& handler);
    void WarnOnce(const std::string& key, const std::string& message);

    int current = -1;
    bool entered = false;
    bool finished = false;  // a state that does not loop ran out and has nowhere to go
    float stateTime = 0.0f;
    int loops = 0;
    std::uint64_t generation = 0;  // counts state changes, so an event handler's Play is noticed
    std::set<std::string> pendingTriggers;
    std::vector<std::string> triggerHistory;
    std::set<std::string> warned;
};

}  // namespace cw
