/*
 * Runs a script of JSON steps against an engine and writes one JSON line per step. Verbs enter a
 * shared table during static initialisation, from here and from other files; Run passes each step
 * to RunStep, which finds its verb, refuses keys the verb does not take and calls it. A verb fails
 * by throwing, which Run turns into an error line that ends the script. The verbs here that run
 * frames do so through AdvanceFrames, which also notices the engine's wish to quit, and after that
 * no further step starts.
 */
#include "engine/automation/ScenarioRunner.h"

#include "engine/input/Input.h"

#include "engine/automation/ObjectMembers.h"
#include "engine/core/Event.h"
#include "engine/core/HandlerCall.h"
#include "engine/core/ObjectPath.h"
#include "engine/core/JsonText.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "engine/platform/Application.h"
#include "engine/core/Log.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/SceneManager.h"
#include "engine/services/AnalyticsService.h"
#include "engine/store/ProfileStore.h"

#include <algorithm>
#include <iostream>
#include <cstdlib>
#include <limits>
#include <cstdint>
#include <climits>
#include <charconv>
#include <cmath>
#include <map>

namespace cw {
namespace {

// `options` lists the keys a step may carry beside the verb itself; RunStep refuses all others.
struct VerbEntry {
    ScenarioRunner::Verb run;
    std::vector<std::string> options;
};

// A local static is built on first use, so the table exists whichever file's initialiser registers
// first. A map at namespace scope could still be unbuilt when another file calls AddVerb.
std::map<std::string, VerbEntry>& Verbs() {
    static std::map<std::string, VerbEntry> verbs;
    return verbs;
}

// Splits at the first dot, so "A.b.c" gives "A" and "b.c". A text with no dot, or with nothing
// before or after it, is refused.
std::pair<std::string, std::string> SplitTypeMember(const std::string& s) {
    const auto dot = s.find('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 == s.size())
        throw RunnerError("'" + s + "' is not \"Type.name\"");
    return {s.substr(0, dot), s.substr(dot + 1)};
}


// An empty array is accepted and gives an empty list; `verb` serves only the error texts.
std::vector<std::string> StringList(const Json& v, const char* verb) {
    if (!v.is_array()) throw RunnerError(std::string(verb) + " takes an array of texts");
    std::vector<std::string> out;
    for (const auto& e : v) {
        if (!e.is_string()) throw RunnerError(std::string(verb) + " takes an array of texts, got " + Excerpt(e));
        out.push_back(e.get<std::string>());
    }
    return out;
}

// The kind is asked first because each kind has its own getter. A key the store does not have is
// an answer, "missing" with null, and not an error.
Json PrefEntry(KeyValueStore& store, const std::string& key) {
    switch (store.Kind(key)) {
        case ValueKind::Int: return {{"kind", "int"}, {"value", store.GetInt(key)}};
        case ValueKind::Float: return {{"kind", "float"}, {"value", FloatValue(store.GetReal(key))}};
        case ValueKind::Text: return {{"kind", "text"}, {"value", store.GetString(key)}};
        case ValueKind::Missing: break;
    }
    return {{"kind", "missing"}, {"value", nullptr}};
}

// Above this many frames a `frames` or `seconds` step would keep a scripted run busy for hours.
constexpr double kMaxFramesPerStep = 10'000'000;
// A step's own "dt" keeps to the range of --dt: a step too large stops the clock at the precision
// of a double (a later wait never ends), one too small never gets a wait to its end.
constexpr double kMinStep = 1e-6;
constexpr double kMaxStep = 1.0;

// The range test is negated as a whole so that NaN is refused along with 0 or 2.
double RequireStep(const Json& v) {
    if (!v.is_number() || !(v.get<double>() >= kMinStep && v.get<double>() <= kMaxStep))
        throw RunnerError("dt takes real seconds per frame, a number from 0.000001 to 1, not " + Excerpt(v));
    return v.get<double>();
}

}  // namespace

// The shortest text that reads back as the float: 0.4 prints as 0.4, not as the double nearest
// the float (0.4000000059604645).
Json FloatValue(float f) {
    // JSON has no number for infinity or NaN, so they are reported as null.
    if (!std::isfinite(f)) return nullptr;
    char text[32];
    // to_chars without a precision writes the shortest text that reads back as the same float,
    // which fits easily in 32 characters. It adds no terminating zero, hence the std::string made
    // for strtod below.
    const auto end = std::to_chars(text, text + sizeof text, f).ptr;
    return std::strtod(std::string(text, end).c_str(), nullptr);
}

// Unsigned and signed values are compared in their own type: 18446744073709551615 read as signed
// would become -1. A number written as 2.0 is refused, because JSON holds it as a float.
int RequireCount(const Json& v, const std::string& what) {
    const bool whole = v.is_number_integer() && (v.is_number_unsigned() ? v.get<std::uint64_t>() <= std::uint64_t(INT_MAX)
                                                                          : v.get<std::int64_t>() >= 0 &&
                                                                                v.get<std::int64_t>() <= INT_MAX);
    if (!whole) throw RunnerError(what + " must be a whole number from 0 to " + std::to_string(INT_MAX));
    return v.get<int>();
}

// A missing key reads as null through StepOption and is refused like false, so {"quit": false} is
// an error rather than a quit.
void RequireTrue(const Json& step, const std::string& verb) {
    const Json& v = StepOption(step, verb);
    if (!v.is_boolean() || !v.get<bool>())
        throw RunnerError(verb + " takes true (" + "{\"" + verb + "\": true}), not " + Excerpt(v));
}

// Returns a reference into `step`, or to a shared null, so the step must outlive the result. A key
// given as null cannot be told from one that is absent.
const Json& StepOption(const Json& step, const std::string& key) {
    static const Json none;
    if (!step.is_object()) return none;
    const auto it = step.find(key);
    return it == step.end() ? none : *it;
}

namespace {

// --- the engine's own verbs ----------------------------------------------------------------------

const bool kCoreVerbs = [] {
    ScenarioRunner::AddVerb("boot", [](ScenarioRunner& r, const Json& step) -> Json {
        RequireTrue(step, "boot");
        std::string error;
        if (!r.GetEngine().Boot(&error)) {
            // Said where a person starting the game headless looks, besides the step's own line.
            std::cerr << "crosswind: the game cannot start: " << error << std::endl;
            throw RunnerError(error);
        }
        return SceneManager::GetActiveSceneName();
    });
    ScenarioRunner::AddVerb("load", [](ScenarioRunner&, const Json& step) -> Json {
        if (!step["load"].is_string()) throw RunnerError("load takes a scene name");
        const std::string name = step["load"].get<std::string>();
        std::string error;
        if (!SceneManager::LoadSceneNow(name, &error)) throw RunnerError(error);
        return name;
    });
    ScenarioRunner::AddVerb("frames", [](ScenarioRunner& r, const Json& step) -> Json {
        const int n = RequireCount(step["frames"], "frames");
        // RequireCount allows anything up to INT_MAX, so the lower limit for a step is checked
        // here. 0 is allowed and runs nothing.
        if (n > kMaxFramesPerStep)
            throw RunnerError("frames: " + std::to_string(n) + " is more than the 10,000,000 frames a step may run");
        // "dt" holds for this step only; later steps use the runner's default again.
        const double dt = step.contains("dt") ? RequireStep(step["dt"]) : r.GetDefaultStep();
        r.AdvanceFrames(n, dt);
        return n;
    }, {"dt"});
    ScenarioRunner::AddVerb("seconds", [](ScenarioRunner& r, const Json& step) -> Json {
        const Json& seconds = step["seconds"];
        // The negated comparison refuses NaN and negative numbers, the last test infinity.
        if (!seconds.is_number() || !(seconds.get<double>() >= 0) || !std::isfinite(seconds.get<double>()))
            throw RunnerError("seconds must be a number at or above 0");
        // Judged before any frame runs, by the default step: at 0.02 s per frame, 200,000 s is
        // exactly 10,000,000 frames and passes, and anything longer is refused.
        if (seconds.get<double>() / r.GetDefaultStep() > kMaxFramesPerStep)
            throw RunnerError("seconds: " + Excerpt(seconds) + " s would take more than 10,000,000 frames of " +
                              std::to_string(r.GetDefaultStep()) + " s");
        const double target = World::Current().GetTime().realTime + seconds.get<double>();
        int frames = 0;
        // The 1e-9 absorbs rounding in the summed clock: ten steps of 0.1 add up to
        // 0.9999999999999999, and without the slack a wait of 1 s would run an eleventh frame. A
        // wait that is no multiple of the step overshoots: 0.25 s at 0.1 takes three frames.
        while (World::Current().GetTime().realTime < target - 1e-9 && !r.IsQuit()) {
            const double before = World::Current().GetTime().realTime;
            r.AdvanceFrames(1, r.GetDefaultStep());
            ++frames;
            // Past about 1e14 s a frame's step is lost in rounding and the wait would never end.
            if (!(World::Current().GetTime().realTime > before) && !r.IsQuit())
                throw RunnerError("seconds: the real clock stands at " + std::to_string(before) +
                                  " s and no longer moves by a frame's step");
        }
        // Counts the frames that were started here, unlike "frames", which returns the number
        // asked for.
        return frames;
    });
    ScenarioRunner::AddVerb("call", [](ScenarioRunner& r, const Json& step) -> Json {
        if (!step["call"].is_string()) throw RunnerError("call takes \"Type.Handler\"");
        auto [typeName, handler] = SplitTypeMember(step["call"].get<std::string>());
        const TypeInfo& type = ScenarioRunner::TypeNamed(typeName);
        // A static empty array lets `args` be a reference in both cases, with nothing temporary
        // behind it.
        static const Json noArgs = Json::array();
        const Json& args = step.contains("args") ? step["args"] : noArgs;
        if (!args.is_array()) throw RunnerError("args is an array of the handler's arguments");
        // Overloads are gathered by name alone; the arguments decide between them in
        // MatchHandlerArguments.
        auto overloads = type.FindHandlersOfAnyArity(handler);
        if (overloads.empty()) throw RunnerError(typeName + " has no handler '" + handler + "'");
        LiveFieldContext ctx;
        std::vector<HandlerArg> converted;
        std::string error;
        const HandlerInfo* h = nullptr;
        try {
            // Failure comes back in two ways, as a FieldError or as null with the reason in
            // `error`. Both are turned into a RunnerError that starts with the handler's name.
            h = MatchHandlerArguments(args, overloads, ctx, converted, error);
        } catch (const FieldError& e) {
            throw RunnerError(step["call"].get<std::string>() + ": " + e.what());
        }
        if (!h) throw RunnerError(step["call"].get<std::string>() + ": " + error);
        // A class-wide operation needs no instance.
        if (h->classWide && step.contains("on"))
            throw RunnerError(step["call"].get<std::string>() + " is a class-wide operation; it takes no \"on\"");
        // FindInstance throws rather than return null, so only a class-wide handler is called with
        // a null target. Skipping it there also lets types that are not components offer
        // class-wide handlers.
        Component* target = h->classWide ? nullptr : r.FindInstance(type, StepOption(step, "on"));
        return h->callWith(target, converted);
    }, {"args", "on"});
    ScenarioRunner::AddVerb("get", [](ScenarioRunner& r, const Json& step) -> Json {
        Json value = Json::object();
        for (const auto& name : StringList(step["get"], "get")) {
            auto [typeName, field] = SplitTypeMember(name);
            // Asked before TypeNamed, which throws for an unregistered name, so the built-in
            // members need no registry entry at this point.
            if (ObjectMembers::Has(typeName, field)) {
                value[name] = ObjectMembers::Get(r, typeName, field, StepOption(step, "on"));
                continue;
            }
            const TypeInfo& type = ScenarioRunner::TypeNamed(typeName);
            // Static fields are looked up before instance fields and need no live instance; "on"
            // plays no part in them.
            if (const StaticFieldInfo* sf = type.FindStaticField(field)) {
                value[name] = sf->get();
                continue;
            }
            const FieldInfo* f = type.FindField(field);
            if (!f) throw RunnerError(typeName + " has no field '" + field + "'");
            // One "on" serves every instance field in the list. Without it each field is read from
            // the first live instance of its own type.
            value[name] = f->get(*r.FindInstance(type, StepOption(step, "on")));
        }
        return value;
    }, {"on"});
    // Entries are applied one after another, so when one fails the step stops and those set before
    // it keep their new values.
    ScenarioRunner::AddVerb("set", [](ScenarioRunner& r, const Json& step) -> Json {
        if (!step["set"].is_object()) throw RunnerError("set takes {\"Type.field\": value}");
        LiveFieldContext ctx;
        for (auto it = step["set"].begin(); it != step["set"].end(); ++it) {
            auto [typeName, field] = SplitTypeMember(it.key());
            if (ObjectMembers::Has(typeName, field)) {
                // Stands outside the try below because ObjectMembers::Set already throws a
                // RunnerError naming the member.
                ObjectMembers::Set(r, typeName, field, StepOption(step, "on"), it.value());
                continue;
            }
            const TypeInfo& type = ScenarioRunner::TypeNamed(typeName);
            try {
                if (const StaticFieldInfo* sf = type.FindStaticField(field)) {
                    if (sf->mode == FieldMode::ReadOnly) throw RunnerError(it.key() + ": read-only");
                    sf->set(it.value(), ctx);
                    continue;
                }
                const FieldInfo* f = type.FindField(field);
                if (!f) throw RunnerError(typeName + " has no field '" + field + "'");
                if (f->mode == FieldMode::ReadOnly) throw RunnerError(it.key() + ": read-only");
                f->set(*r.FindInstance(type, StepOption(step, "on")), it.value(), ctx);
            } catch (const FieldError& e) {
                // The conversion error does not come with the script's key, so the key is put in
                // front to show which entry failed.
                throw RunnerError(it.key() + ": " + e.what());
            }
        }
        return nullptr;
    }, {"on"});
    ScenarioRunner::AddVerb("prefs", [](ScenarioRunner& r, const Json& step) -> Json {
        Json value = Json::object();
        for (const auto& key : StringList(step["prefs"], "prefs")) value[key] = PrefEntry(r.GetEngine().GetStore(), key);
        return value;
    });
    ScenarioRunner::AddVerb("set_prefs", [](ScenarioRunner& r, const Json& step) -> Json {
        if (!step["set_prefs"].is_object()) throw RunnerError("set_prefs takes {\"Key\": value}");
        KeyValueStore& store = r.GetEngine().GetStore();
        for (auto it = step["set_prefs"].begin(); it != step["set_prefs"].end(); ++it) {
            const Json& v = it.value();
            bool ok = false;
            // The JSON type picks the stored kind: 3 becomes an int, 3.0 a float and "3" a text.
            // This test must precede is_number, which is true for integers as well.
            if (v.is_number_integer()) {
                // As in RequireCount, each signedness is compared in its own type before the value
                // is narrowed. 3000000000 is refused here instead of wrapping to a negative
                // number.
                const bool inRange = v.is_number_unsigned() ? v.get<std::uint64_t>() <= std::uint64_t(INT32_MAX)
                                                            : v.get<std::int64_t>() >= INT32_MIN && v.get<std::int64_t>() <= INT32_MAX;
                if (!inRange) throw RunnerError(it.key() + ": " + Excerpt(v) + " is outside the 32-bit range");
                ok = store.SetInt(it.key(), std::int32_t(v.get<std::int64_t>()));
            } else if (v.is_number()) {
                // Checked as a double, because the value may no longer fit once it is read as a
                // float.
                if (std::abs(v.get<double>()) > double(std::numeric_limits<float>::max()))
                    throw RunnerError(it.key() + ": " + Excerpt(v) + " is outside the 32-bit float range");
                ok = store.SetReal(it.key(), v.get<float>());
            } else if (v.is_string()) {
                ok = store.SetString(it.key(), v.get<std::string>());
            } else {
                // Reached by true, false, null, arrays and objects, for which the store has no
                // kind.
                throw RunnerError(it.key() + ": a profile entry is an integer, a number or a text, not " + Excerpt(v));
            }
            if (!ok) throw RunnerError(it.key() + ": the store refused the write");
        }
        return nullptr;
    });
    ScenarioRunner::AddVerb("delete_prefs", [](ScenarioRunner& r, const Json& step) -> Json {
        RequireTrue(step, "delete_prefs");
        if (!r.GetEngine().GetStore().DeleteAll()) throw RunnerError("the store refused to delete its entries");
        return nullptr;
    });
    ScenarioRunner::AddVerb("active", [](ScenarioRunner& r, const Json& step) -> Json {
        Json value = Json::object();
        for (const auto& path : StringList(step["active"], "active")) {
            // Missing objects are allowed so that absence can be reported as "exists": false. An
            // empty path, or a "Type.field" that holds no reference, still fails the step.
            SceneObject* o = r.ResolvePath(path, true);
            value[path] = o ? Json{{"exists", true}, {"active", o->IsActiveInScene()}}
                            : Json{{"exists", false}, {"active", false}};
        }
        return value;
    });
    ScenarioRunner::AddVerb("state", [](ScenarioRunner&, const Json& step) -> Json {
        RequireTrue(step, "state");
        const TimeState& t = World::Current().GetTime();
        return {{"scene", SceneManager::GetActiveSceneName()},
                {"build_index", SceneManager::GetActiveSceneBuildIndex()},
                {"time_scale", t.timeScale},
                {"game_time", t.gameTime},
                {"real_time", t.realTime},
                {"frame", t.frameCount},
                {"pointer", Input::IsPointerHeld() ? "held" : "free"}};
    });
    // The window reports focus loss and return this way; headless runs have no window to lose.
    ScenarioRunner::AddVerb("app", [](ScenarioRunner&, const Json& step) -> Json {
        const Json& how = step["app"];
        if (!how.is_string() || (how != "pause" && how != "resume"))
            throw RunnerError("app takes \"pause\" (to the background) or \"resume\" (back again)");
        Application::SetPaused(how == "pause");
        return nullptr;
    });
    ScenarioRunner::AddVerb("events", [](ScenarioRunner&, const Json& step) -> Json {
        RequireTrue(step, "events");
        Json list = Json::array();
        for (const auto& e : AnalyticsService::Events()) list.push_back({{"name", e.name}, {"params", e.parameters}});
        return list;
    });
    ScenarioRunner::AddVerb("log", [](ScenarioRunner&, const Json& step) -> Json {
        RequireTrue(step, "log");
        return Log::TakeLines();
    });
    ScenarioRunner::AddVerb("quit", [](ScenarioRunner& r, const Json& step) -> Json {
        RequireTrue(step, "quit");
        // The quit step still gets its own output line, since Run looks at the quit flag only
        // between steps.
        r.RequestQuit();
        return nullptr;
    });
    return true;
}();

}  // namespace

// Registering a name again replaces the earlier verb together with its options.
void ScenarioRunner::AddVerb(const std::string& name, Verb verb, std::vector<std::string> options) {
    Verbs()[name] = VerbEntry{std::move(verb), std::move(options)};
}

// The stream cannot be copied and is kept by reference, so it must outlive the runner.
// `defaultStep` is not checked here and must be above 0, because "seconds" divides by it.
ScenarioRunner::ScenarioRunner(Engine& engine, std::ostream& out, double defaultStep)
    : engine(engine), out(out), defaultStep(defaultStep) {}

// The frame in which the engine asks to quit is completed, and the rest are dropped: a request in
// frame 3 of 10 means three frames run. The flag stays set, so later calls run none.
void ScenarioRunner::AdvanceFrames(int frames, double step) {
    for (int i = 0; i < frames && !quit; ++i) {
        engine.Frame(step);
        if (engine.IsQuitRequested()) quit = true;
    }
}

// An unknown name throws, so callers can use the result without a check.
const TypeInfo& ScenarioRunner::TypeNamed(const std::string& name) {
    const TypeInfo* type = Registry::Get().Find(name);
    if (!type) throw RunnerError("no registered type named '" + name + "'");
    return *type;
}

// Takes the component from the object at `onPath`, or from the first live instance when the path
// is null. It never returns null: every way of finding nothing throws.
Component* ScenarioRunner::FindInstance(const TypeInfo& type, const Json& onPath) {
    if (!type.isComponent) throw RunnerError(type.name + " is not a component type");
    if (!onPath.is_null()) {
        if (!onPath.is_string()) throw RunnerError("\"on\" takes an object path");
        // Called without allowMissing, so a missing object throws here and `o` can be dereferenced
        // below.
        SceneObject* o = ResolvePath(onPath.get<std::string>());
        Component* c = FindComponent(*o, type);
        if (!c) throw RunnerError("'" + onPath.get<std::string>() + "' has no " + type.name);
        return c;
    }
    // The first live instance: active ones first, then inactive ones.
    auto active = World::Current().FindComponentsOfType(type, false);
    if (!active.empty()) return active.front();
    // Now with inactive ones included; as no active one was found, whatever turns up is inactive.
    auto all = World::Current().FindComponentsOfType(type, true);
    if (!all.empty()) return all.front();
    throw RunnerError("no live " + type.name + " in the loaded scenes");
}

// Reads `path` either as a component's reference field or as a place in the scene. Null comes back
// only with allowMissing; otherwise a missing object throws.
SceneObject* ScenarioRunner::ResolvePath(const std::string& path, bool allowMissing) {
    if (path.empty()) throw RunnerError("an empty object path");
    // "Type.field": follow a registered reference field.
    if (const auto dot = path.find('.'); dot != std::string::npos && path.find('/') == std::string::npos) {
        // When the part before the dot is no component type, the text falls through to the scene
        // lookup, so an object named "Rock.001" can still be found.
        if (const TypeInfo* type = Registry::Get().Find(path.substr(0, dot)); type && type->isComponent) {
            const std::string field = path.substr(dot + 1);
            Json ref;
            if (const StaticFieldInfo* sf = type->FindStaticField(field)) ref = sf->get();
            else if (const FieldInfo* f = type->FindField(field)) ref = f->get(*FindInstance(*type, Json()));
            else throw RunnerError(type->name + " has no field '" + field + "'");
            if (ref.is_null()) {
                if (allowMissing) return nullptr;
                throw RunnerError(path + " is empty");
            }
            const auto target = ref.is_string() ? Reference::Parse(ref.get<std::string>()) : std::nullopt;
            // A field holding a number, say, is a mistake in the script and not a missing object,
            // so it fails even with allowMissing.
            if (!target) throw RunnerError(path + " is not a reference field");
            try {
                return Resolve(*target, ReferenceScope::LoadedScenes(), nullptr).object;
            } catch (const FieldError& e) {
                // The field names a target that cannot be resolved in the loaded scenes, which
                // counts as missing just like an empty field.
                if (allowMissing) return nullptr;
                throw RunnerError(path + ": " + e.what());
            }
        }
    }
    SceneObject* o = ObjectPath::Find(World::Current(), path);
    if (!o && !allowMissing) throw RunnerError("no object at '" + path + "'");
    return o;
}

Json ScenarioRunner::RunStep(const Json& step, std::string& verbName) {
    // Held until the step returns, so it covers the verb's own run as well as the checks before
    // it.
    const Engine::Scope scope(engine);
    if (!step.is_object()) throw RunnerError("a step is a JSON object with one verb");
    const auto& verbs = Verbs();
    // Every key that is also a verb's name lands here, options included. A new verb named like
    // another verb's option, such as "on" or "args", would make steps using that option fail as
    // naming two verbs, unless it gets an exception like the one for "frames".
    std::vector<std::string> named;
    for (auto it = step.begin(); it != step.end(); ++it)
        if (verbs.count(it.key())) named.push_back(it.key());
    // "frames" doubles as the option of "input" ({"input": ..., "frames": N}).
    if (named.size() == 2 && std::find(named.begin(), named.end(), "input") != named.end() &&
        std::find(named.begin(), named.end(), "frames") != named.end())
        named.erase(std::find(named.begin(), named.end(), "frames"));
    if (named.size() > 1) throw RunnerError("a step names one verb; this one names '" + named[0] + "' and '" + named[1] + "'");
    if (named.empty()) throw RunnerError("no known verb in " + Excerpt(step));
    // Set before the key check and the call, so Run can name the verb when either throws. It stays
    // empty when no single verb was found.
    verbName = named[0];
    const VerbEntry& verb = verbs.at(verbName);
    // A misspelt option must not pass unnoticed: {"frames": 10, "dx": 0.1} fails and the message
    // offers "dt".
    for (auto it = step.begin(); it != step.end(); ++it) {
        if (it.key() == verbName ||
            std::find(verb.options.begin(), verb.options.end(), it.key()) != verb.options.end())
            continue;
        std::string takes;
        for (const auto& o : verb.options) takes += (takes.empty() ? "" : ", ") + ("\"" + o + "\"");
        throw RunnerError("a \"" + verbName + "\" step has no key \"" + it.key() + "\" (" +
                          (takes.empty() ? std::string("it takes no other keys") : "its other keys: " + takes) + ")");
    }
    return verb.run(*this, step);
}

// Returns 0 when the script ran through or a quit ended it, 1 when a step failed and 2 when the
// script is no array.
int ScenarioRunner::Run(const Json& steps) {
    if (!steps.is_array()) {
        out << Json{{"step", 0}, {"verb", ""}, {"ok", false}, {"error", "a script is a JSON array of steps"}}.dump() << std::endl;
        return 2;
    }
    // Steps count from 0 in the output. Those left after a quit get no line, and the result is
    // still 0.
    for (std::size_t i = 0; i < steps.size() && !quit; ++i) {
        // Declared outside the try so that the handler can see the name RunStep stored before it
        // threw.
        std::string verb;
        Json line = {{"step", i}};
        try {
            Json value = RunStep(steps[i], verb);
            line["verb"] = verb;
            line["ok"] = true;
            line["value"] = std::move(value);
            // endl flushes, so a program reading the output gets each result as its step ends, not
            // when the run is over.
            out << DumpJsonLine(line) << std::endl;
        } catch (const std::exception& e) {
            // Any std::exception ends up here, not just a RunnerError, so an error thrown by the
            // JSON library is also reported as a failed step.
            line["verb"] = verb;
            line["ok"] = false;
            line["error"] = e.what();
            out << DumpJsonLine(line) << std::endl;
            return 1;
        }
    }
    return 0;
}

}  // namespace cw
