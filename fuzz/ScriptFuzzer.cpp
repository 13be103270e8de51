// Fuzzes the runner's script reader and its verbs' checks: a script of any shape must end in
// "ok": false lines, never in a crash, another exception leaving Run, or a sanitizer report.
// Each input runs in a fresh engine with an empty data folder, so inputs do not depend on one
// another.
#include "engine/automation/ScenarioRunner.h"
#include "engine/core/JsonText.h"
#include "engine/runtime/Engine.h"
#include "fuzz/FuzzSupport.h"

#include <sstream>

namespace {

// Frames are cheap but not free: a script asking for hours of play is skipped, not run, so the
// fuzzer spends its time on the reader rather than on waiting.
bool TooLong(const cw::Json& steps) {
    if (!steps.is_array() || steps.size() > 64) return steps.is_array();
    for (const auto& step : steps) {
        if (!step.is_object()) continue;
        for (const char* key : {"frames", "seconds"}) {
            const auto it = step.find(key);
            if (it != step.end() && it->is_number() && it->get<double>() > (std::string(key) == "frames" ? 600.0 : 10.0))
                return true;
        }
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const cw::fuzz::FuzzFolder folder("script");
    cw::Json steps;
    try {
        steps = cw::ParseJsonText(std::string_view(reinterpret_cast<const char*>(data), size));
    } catch (const cw::JsonTextError&) {
        return 0;
    }
    if (TooLong(steps)) return 0;
    {
        cw::EngineOptions options;
        options.dataDir = folder.path.string();
        options.headless = true;
        options.echoLog = false;
        options.seed = 1;
        cw::Engine engine(options);
        std::ostringstream out;
        cw::ScenarioRunner runner(engine, out);
        runner.Run(steps);
    }
    folder.Reset();
    return 0;
}
