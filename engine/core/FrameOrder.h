// The order of one frame, as World::Tick runs it. Game code may rely on every line here.
//
//  1. Clocks: real step = the frame's real seconds; game step = min(real step, 1/3 s) x time
//     scale; game time, real time and (at the end of the frame) the frame count advance.
//  2. Begin-of-frame services (input sampling; the ads stand-in's clock, then what other threads
//     posted to the world's main-thread queue).
//  3. OnPhysicsStep, once per whole fixed step (0.02 s of game time) due, at most 16 per frame.
//  4. First-frame pass: OnFirstFrame of every active, enabled component that has not started, in the order
//     they were enabled; components enabled during this pass start within it too.
//  5. OnFrame of every active, enabled, started component that overrides OnFrame.
//  6. Coroutines: each routine whose wait is over resumes (a wait always lasts into a later
//     frame than the one that began it; routines started during this pass wait a frame).
//  7. Delayed calls by name whose game time has come, in order of due time.
//  8. OnFrameEnd.
//  9. End-of-frame services (audio clock, physics pose sync).
// 10. Destruction: objects and components destroyed this frame (or whose delay ran out) get
//     OnDisabled, then OnDestroyed, children first; references to them read empty from then on.
// 11. Scene loads requested this frame are carried out (unload the active scene, build the new
//     one, activate it: OnCreated and OnEnabled per object, parents before children).
//
// Activity: OnCreated runs when an object first becomes active in the hierarchy (objects inactive
// at load are not created until shown); OnEnabled/OnDisabled on every change of "active and
// enabled"; deactivating an object stops its components' coroutines.
#pragma once

namespace cw {

inline constexpr float kFixedStep = 0.02f;
inline constexpr float kMaximumStep = 1.0f / 3.0f;
inline constexpr int kMaxFixedStepsPerFrame = 16;

}  // namespace cw
