// Plays a scripted session headless and prints one JSON line per step:
//   {"step": i, "verb": "...", "ok": true, "value": ...}
// or "ok": false with an "error", after which the run stops and exits non-zero. The verbs are
// listed in the README's section for testers; other tooling depends on their exact spelling.
// Services add their own verbs (AddVerb) beside their code.
#pragma once

#include "engine/core/FieldCodec.h"

#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>

namespace cw {

class Engine;
class SceneObject;
class Component;
struct TypeInfo;

// A step that cannot be done; the message is printed as the step's "error".
class RunnerError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A count a verb takes (frames and the like): a whole number from 0 to the int range; anything
// else is refused naming `what`, never wrapped.
int RequireCount(const Json& value, const std::string& what);

class ScenarioRunner {
public:
    using Verb = std::function<Json(ScenarioRunner& runner, const Json& step)>;
    static void AddVerb(const std::string& name, Verb verb);

    ScenarioRunner(Engine& engine, std::ostream& out, double defaultStep = 1.0 / 60.0);

    // Runs every step of a JSON array; returns the process exit code (0 when every step was ok).
    int Run(const Json& steps);
    // One step (an object with one verb, plus that verb's options); throws RunnerError.
    Json RunStep(const Json& step, std::string& verbName);

    // --- for verbs ---------------------------------------------------------------------------
    Engine& GetEngine() { return engine; }
    double GetDefaultStep() const { return defaultStep; }
    bool IsQuit() const { return quit; }
    void RequestQuit() { quit = true; }
    void AdvanceFrames(int frames, double step);
    // An object path (ObjectPath's form: "Canvas/Thug[1]" for the second of two siblings named
    // "Thug"), or "Type.field": the object that reference field points at on the first
    // live instance of Type. Throws RunnerError when it leads nowhere (unless allowMissing).
    SceneObject* ResolvePath(const std::string& path, bool allowMissing = false);
    // The component of `type` at `onPath` (when given) or the first live instance.
    Component* FindInstance(const TypeInfo& type, const Json& onPath);
    static const TypeInfo& TypeNamed(const std::string& name);

private:
    Engine& engine;
    std::ostream& out;
    double defaultStep;
    bool quit = false;
};

}  // namespace cw
