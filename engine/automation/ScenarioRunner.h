// Plays a scripted session headless and prints one JSON line per step:
//   {"step": i, "verb": "...", "ok": true, "value": ...}
// or "ok": false with an "error", after which the run stops and exits non-zero. The verbs are
// listed in the README's section for testers; other tooling depends on their exact spelling.
// Services add their own verbs (AddVerb) beside their code.
#pragma once

#include "engine/core/FieldCodec.h"
#include "engine/core/MessageText.h"

#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace cw {

class Engine;
class SceneObject;
class Component;
struct TypeInfo;

// A step that cannot be done; the message is printed as the step's "error".
class RunnerError : public std::runtime_error {
public:
    explicit RunnerError(const std::string& what) : std::runtime_error(EscapeControls(what)) {}
};

// A count a verb takes (frames and the like): a whole number from 0 to the int range; anything
// else is refused naming `what`, never wrapped.
int RequireCount(const Json& value, const std::string& what);
// The value of a verb that only says "do it" (`{"quit": true}`): anything but true is refused.
void RequireTrue(const Json& step, const std::string& verb);
// A step's optional key, or null when the step leaves it out (never copied: it may be huge).
const Json& StepOption(const Json& step, const std::string& key);

// A float as the JSON number a person wrote (0.4, not 0.4000000059604645); null when not finite.
Json FloatValue(float f);

class ScenarioRunner {
public:
    using Verb = std::function<Json(ScenarioRunner& runner, const Json& step)>;
    // `options`: the other keys a step of this verb may hold ("dt" of "frames"); any other key in
    // the step is refused, so a misspelt option never passes silently.
    static void AddVerb(const std::string& name, Verb verb, std::vector<std::string> options = {});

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
