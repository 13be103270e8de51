// The runner's verbs that act on the UI as a person would: click, type, and reading texts.
#include "engine/automation/ScenarioRunner.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/UiSystem.h"

namespace cw {
namespace {

// The initialiser exists for its side effect: it registers the verbs during static initialisation.
// No options are passed to AddVerb, so a step holding another key beside the verb is refused.
const bool kUiVerbs = [] {
    ScenarioRunner::AddVerb("click", [](ScenarioRunner& r, const Json& step) -> Json {
        if (!step["click"].is_string()) throw RunnerError("click takes an object path");
        SceneObject* o = r.ResolvePath(step["click"].get<std::string>());
        return UiSystem::Click(*o);
    });
    ScenarioRunner::AddVerb("type", [](ScenarioRunner& r, const Json& step) -> Json {
        const Json& t = step["type"];
        // The tests short-circuit from left to right, so a non-object never reaches the key
        // lookups and each key is read only after contains has found it.
        if (!t.is_object() || !t.contains("path") || !t["path"].is_string() || !t.contains("text") || !t["text"].is_string())
            throw RunnerError("type takes {\"path\": ..., \"text\": ...}");
        SceneObject* o = r.ResolvePath(t["path"].get<std::string>());
        std::string whyNot;
        if (!UiSystem::TypeInto(*o, t["text"].get<std::string>(), &whyNot))
            throw RunnerError("'" + t["path"].get<std::string>() + "': " + whyNot);
        // The step's value is what the widget shows after typing, which need not equal the text
        // sent; a widget with no displayed text gives an empty string.
        return UiSystem::DisplayedText(*o).value_or("");
    });
    ScenarioRunner::AddVerb("text", [](ScenarioRunner& r, const Json& step) -> Json {
        if (!step["text"].is_array()) throw RunnerError("text takes an array of object paths");
        Json value = Json::object();
        // Results are keyed by path, so a path listed twice yields one entry and an empty array
        // yields {}. One bad path fails the whole step without a partial value.
        for (const auto& p : step["text"]) {
            if (!p.is_string()) throw RunnerError("text takes an array of object paths, got " + Excerpt(p));
            SceneObject* o = r.ResolvePath(p.get<std::string>());
            auto shown = UiSystem::DisplayedText(*o);
            if (!shown) throw RunnerError("'" + p.get<std::string>() + "' has no text widget or one-line input");
            value[p.get<std::string>()] = *shown;
        }
        return value;
    });
    return true;
}();

}  // namespace
}  // namespace cw
