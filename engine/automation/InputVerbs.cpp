// The runner's input verb: holds axes, buttons and keys on a scripted source for some frames.
#include "engine/automation/ScenarioRunner.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/InputActions.h"
#include "engine/input/ScriptedInputSource.h"

#include <cmath>
#include <memory>

namespace cw {
namespace {

// The runner's scripted source of one world, added to its input once.
struct RunnerInput : WorldSubsystem {
    // Lives as long as its world's subsystem, so every input step works on the same object and can
    // clear what an earlier step left held.
    std::shared_ptr<ScriptedInputSource> source = std::make_shared<ScriptedInputSource>();
};

// Removes the source before adding it, so the second input step does not register it twice; on the
// first step there is nothing yet to remove.
std::shared_ptr<ScriptedInputSource> Source() {
    const auto& source = World::Current().GetSubsystem<RunnerInput>().source;
    Input::RemoveSource(source.get());
    Input::AddSource(source);
    return source;
}

const InputActions& Declared() { return InputActions::Declared(); }

// The bool's initialiser runs the lambda during static initialisation, which puts the verb in the
// runner's table.
const bool kInputVerbs = [] {
    // The whole step is checked into the local `held` before the source is touched, so a refused
    // step leaves earlier input as it was.
    ScenarioRunner::AddVerb("input", [](ScenarioRunner& r, const Json& step) -> Json {
        const Json& in = step["input"];
        if (!in.is_object()) throw RunnerError("input takes {\"axes\": {...}, \"buttons\": [...], \"keys\": [...]}");
        for (auto it = in.begin(); it != in.end(); ++it)
            if (it.key() != "axes" && it.key() != "buttons" && it.key() != "keys")
                throw RunnerError("input: unknown key \"" + it.key() + "\" (it takes \"axes\", \"buttons\" and \"keys\")");
        ScriptedInput held;
        if (in.contains("axes")) {
            if (!in["axes"].is_object()) throw RunnerError("input.axes takes {\"<axis>\": 0.5} (axes: " + Declared().AxisNames() + ")");
            for (auto it = in["axes"].begin(); it != in["axes"].end(); ++it) {
                if (!Input::IsAxisName(it.key()))
                    throw RunnerError("input.axes: unknown axis \"" + it.key() +
                                      "\" (known: " + Declared().AxisNames() + ")");
                // Written as not-within-range so that NaN, which fails any comparison, is refused
                // too.
                if (!it.value().is_number() || !(std::abs(it.value().get<double>()) <= 1e6))
                    throw RunnerError("input.axes." + it.key() + " must be a number from -1000000 to 1000000");
                held.axes[it.key()] = float(it.value().get<double>());
            }
        }
        if (in.contains("buttons")) {
            if (!in["buttons"].is_array()) throw RunnerError("input.buttons takes an array of button names");
            for (const auto& b : in["buttons"]) {
                if (!b.is_string()) throw RunnerError("input.buttons takes button names, got " + Excerpt(b));
                if (!Input::IsButtonName(b.get<std::string>()))
                    throw RunnerError("input.buttons: unknown button " + Excerpt(b) + " (known: " + Declared().ButtonNames() + ")");
                held.buttons.push_back(b.get<std::string>());
            }
        }
        if (in.contains("keys")) {
            if (!in["keys"].is_array()) throw RunnerError("input.keys takes an array of key names");
            for (const auto& k : in["keys"]) {
                // An entry that is no text and a name that is no key both end as an empty code, so
                // one error covers them.
                auto code = k.is_string() ? KeyCodeFromName(k.get<std::string>()) : std::nullopt;
                if (!code) throw RunnerError("input.keys: unknown key " + Excerpt(k));
                held.keys.push_back(*code);
            }
        }
        // Without "frames" the input is held for one frame. 0 passes RequireCount but is refused
        // below, as the input would then be held for no frame.
        int frames = 1;
        if (step.contains("frames")) {
            frames = RequireCount(step["frames"], "input's frames");
            if (frames < 1 || frames > 10'000'000)
                throw RunnerError("input's frames must be a whole number from 1 to 10,000,000");
        }
        // Clear goes first so this step's input replaces the last one's, and Hold must come before
        // AdvanceFrames or the frames would run without it. With "frames": 30 the input is held
        // for 30 frames and those same 30 are run.
        auto source = Source();
        source->Clear();
        source->Hold(std::move(held), frames);
        r.AdvanceFrames(frames, r.GetDefaultStep());
        // The count asked for, even when a quit ended the run sooner.
        return frames;
    }, {"frames"});
    return true;
}();

}  // namespace
}  // namespace cw
