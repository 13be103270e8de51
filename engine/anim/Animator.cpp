/*
 * Runs a state machine that changes state when a trigger matches or a timed state runs out.
 * OnFrame scales the game step by speed and hands it to Advance, which consumes pending triggers,
 * fires the events the step covers, then stays, loops, finishes or goes on to the next state.
 * Trigger and Play can also change state between frames or from inside an event handler. Every
 * change goes through Enter, which raises `generation`; Advance and FireEvents compare that
 * counter around handler calls to notice a move.
 */
#include "engine/anim/Animator.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <numeric>

namespace cw {
namespace {
// Bounds the state changes and loop passes of one Advance, so designer data that cycles
// through zero-length states cannot hang a frame.
constexpr int kMaxPassesPerAdvance = 256;
}  // namespace

// Designer fields: states ([]), defaultState ("" = the first), speed (1).
void Animator::Register(TypeBuilder<Animator>& t) {
    t.Field("states", &Animator::states, FieldMode::Designer);
    t.Field("defaultState", &Animator::defaultState, FieldMode::Designer);
    t.Field("speed", &Animator::speed, FieldMode::Designer);
    t.Handler("Trigger", &Animator::Trigger);
    t.Handler("ClearTrigger", &Animator::ClearTrigger);
    t.Handler("Play", &Animator::Play);
}
CW_REGISTER_TYPE(Animator)

// --- triggers ----------------------------------------------------------------------------------

void Animator::Trigger(const std::string& trigger) {
    triggerHistory.push_back(trigger);
    pendingTriggers.insert(trigger);
    // An animator with states that is triggered before its first frame enters its starting state
    // here, so the trigger is tried against real transitions and OnFirstFrame later finds nothing
    // left to do.
    EnsureEntered();
    ConsumePendingTriggers();
}

void Animator::ClearTrigger(const std::string& trigger) { pendingTriggers.erase(trigger); }

bool Animator::IsTriggerSet(const std::string& trigger) const { return pendingTriggers.count(trigger) > 0; }

// --- states ------------------------------------------------------------------------------------

int Animator::FindState(const std::string& name) const {
    for (std::size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return int(i);
    return -1;
}

const AnimatorState* Animator::Current() const {
    if (!entered) {
        // Before the first frame: the state it will start in.
        if (states.empty()) return nullptr;
        // An unknown default name quietly falls back to state 0; EnsureEntered makes the same
        // choice and is where the warning is given.
        const int d = defaultState.empty() ? 0 : FindState(defaultState);
        return &states[d >= 0 ? d : 0];
    }
    return current >= 0 && current < int(states.size()) ? &states[current] : nullptr;
}

std::string Animator::GetCurrentStateName() const {
    const AnimatorState* s = Current();
    return s ? s->name : std::string();
}

// Two finished loops and 0.25 s into a 1 s state give 2.25. A zero-length state counts its pass as
// complete, which also avoids a division by zero.
float Animator::GetNormalizedTime() const {
    const AnimatorState* s = Current();
    if (!s || !entered) return 0.0f;
    if (s->length <= 0.0f) return float(loops) + 1.0f;
    return float(loops) + std::min(stateTime / s->length, 1.0f);
}

void Animator::Play(const std::string& state) {
    const int index = FindState(state);
    if (index < 0) {
        Warn("Play(\"" + state + "\") names no state of it");
        return;
    }
    entered = true;
    Enter(index);
}

void Animator::EnsureEntered() {
    // With no states yet (an animator only asked for its triggers) the choice waits for some.
    if (entered || states.empty()) return;
    entered = true;
    int index = 0;
    if (!defaultState.empty()) {
        index = FindState(defaultState);
        if (index < 0) {
            Warn("default state '" + defaultState +
                         "' is not one of its states; starting in '" + states[0].name + "'");
            index = 0;
        }
    }
    Enter(index);
}

// Entering the state that is already current restarts it and still counts as a change. No events
// fire here; those at time 0 wait for Advance.
void Animator::Enter(int index) {
    current = index;
    stateTime = 0.0f;
    loops = 0;
    finished = false;
    ++generation;
}

// Each pass spends one trigger. With A and B set, a state that leaves on A for X, and X leaving on
// B for Y, a single call ends in Y without firing X's events.
void Animator::ConsumePendingTriggers() {
    for (int guard = 0; guard < kMaxPassesPerAdvance && !pendingTriggers.empty(); ++guard) {
        const AnimatorState* s = Current();
        if (!s) return;
        const AnimatorTransition* taken = nullptr;
        // The listed order of the transitions, not the order in which triggers were set, decides
        // when several match.
        for (const auto& t : s->transitions)
            if (pendingTriggers.count(t.trigger)) {
                taken = &t;
                break;
            }
        if (!taken) return;
        // Erased before the target is looked up, so a transition to an unknown state uses up its
        // trigger instead of being retried every frame.
        pendingTriggers.erase(taken->trigger);
        const int to = FindState(taken->to);
        if (to < 0) {
            WarnOnce("to:" + s->name + ":" + taken->to, "Animator on '" + GetSceneObject().GetPath() + "': state '" + s->name +
                                                            "' goes to '" + taken->to + "' on trigger '" + taken->trigger +
                                                            "', but there is no such state");
            return;
        }
        Enter(to);
    }
}

// --- time --------------------------------------------------------------------------------------

void Animator::OnFirstFrame() { EnsureEntered(); }

void Animator::OnFrame() { Advance(Time::DeltaTime() * std::max(speed, 0.0f)); }

// Spends the step across as many states or loops as it covers. At 0.9 s in a looping 1 s state, a
// step of 0.25 gives `to` = 1.15: the end is reached, 0.15 remains, and the next pass starts at 0
// and stops at 0.15.
void Animator::Advance(float seconds) {
    EnsureEntered();
    float remaining = std::max(seconds, 0.0f);
    for (int pass = 0; pass < kMaxPassesPerAdvance; ++pass) {
        // Comes before the finished check so a trigger can still lead out of a state that ran out,
        // and runs on each pass so a state just reached through `next` sees the triggers still
        // set.
        ConsumePendingTriggers();
        const AnimatorState* s = Current();
        if (!s || finished) return;
        const std::uint64_t before = generation;
        const float from = stateTime;
        const float to = stateTime + remaining;
        const bool reachedEnd = to >= s->length;
        FireEvents(*s, from, to, reachedEnd);
        if (generation != before) return;  // a handler moved the animator; the new state starts next frame
        s = Current();                     // a handler may have rewritten `states`
        if (!s) return;
        if (!reachedEnd) {
            stateTime = to;
            return;
        }
        remaining = to - s->length;
        if (s->loop) {
            stateTime = 0.0f;
            ++loops;
            if (s->length <= 0.0f) return;  // nothing to loop over: one pass per frame
            continue;
        }
        if (s->next.empty()) {
            stateTime = s->length;
            finished = true;
            return;
        }
        const int next = FindState(s->next);
        if (next < 0) {
            WarnOnce("next:" + s->name, "Animator on '" + GetSceneObject().GetPath() + "': state '" + s->name +
                                            "' goes on to '" + s->next + "', but there is no such state");
            stateTime = s->length;
            finished = true;
            return;
        }
        Enter(next);
    }
}

void Animator::FireEvents(const AnimatorState& state, float from, float to, bool reachedEnd) {
    // In time order whatever order the designer listed them in. The names are copied first: a
    // handler may rewrite `states` through the registry.
    std::vector<std::size_t> order(state.events.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return state.events[a].time < state.events[b].time; });
    std::vector<std::string> due;
    for (const std::size_t i : order) {
        // A step from 0.4 to 0.5 leaves an event at 0.5 to the next step, which starts there. If
        // the state is 0.5 s long, the same step reaches the end and fires it now, together with
        // events listed past the length.
        const AnimatorEvent& e = state.events[i];
        // [from, to) so an event exactly on a frame boundary fires once; the end takes the rest.
        if (e.time >= from && (e.time < to || reachedEnd)) due.push_back(e.handler);
    }
    const std::string stateName = state.name;
    const std::uint64_t before = generation;
    // `state` may no longer be valid once a handler has run, so the loop uses only the copies. A
    // handler that changes state drops the remaining events.
    for (const auto& handler : due) {
        CallHandler(stateName, handler);
        if (generation != before) return;
    }
}

// Only the first live component with a matching handler is called. Returning straight after the
// call also means the loop never resumes over components the handler may have changed.
void Animator::CallHandler(const std::string& stateName, const std::string& handler) {
    SceneObject& owner = GetSceneObject();
    for (const auto& component : owner.GetAllComponents()) {
        if (component->IsDestroyed()) continue;
        if (const HandlerInfo* h = component->GetType().FindHandler(handler, ArgKind::None)) {
            h->call(*component, HandlerArg{});
            return;
        }
    }
    WarnOnce("handler:" + stateName + ":" + handler, "Animator on '" + owner.GetPath() + "': state '" + stateName +
                                                          "' calls '" + handler +
                                                          "', but no component of the object has a handler of that name taking nothing");
}

void Animator::WarnOnce(const std::string& key, const std::string& message) {
    if (warned.insert(key).second) Log::Warning(message);
}

}  // namespace cw
