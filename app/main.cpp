// crosswind: the game. Headless with --headless (a scripted session with --script), or in a window.
#include "engine/automation/ScenarioRunner.h"
#include "engine/platform/Log.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/Assets.h"

#include <CLI/CLI.hpp>

#include <fstream>
#include <iostream>
#include <sstream>

namespace {

int RunScript(const std::string& file, const cw::EngineOptions& options, double step) {
    std::ifstream in(file);
    if (!in) {
        std::cerr << "crosswind: cannot read the script " << file << "\n";
        return 2;
    }
    std::stringstream text;
    text << in.rdbuf();
    cw::Json steps;
    try {
        steps = cw::Json::parse(text.str());
    } catch (const cw::Json::parse_error& e) {
        std::cerr << "crosswind: " << file << " is not valid JSON: " << e.what() << "\n";
        return 2;
    }
    cw::Engine engine(options);
    cw::ScenarioRunner runner(engine, std::cout, step);
    return runner.Run(steps);
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Crosswind, a first-person sniper game"};
    bool headless = false;
    std::string script;
    std::string dataDir;
    std::uint64_t seed = 0;
    double step = 1.0 / 60.0;
    app.add_flag("--headless", headless, "Run without a window");
    app.add_option("--script", script, "Play the scripted session in FILE (a JSON array of steps)")->check(CLI::ExistingFile);
    app.add_option("--data-dir", dataDir, "Folder for the profile, log and analytics (default: the XDG data folder)");
    auto* seedOption = app.add_option("--seed", seed, "Seed of the game's random numbers");
    app.add_option("--dt", step, "Real seconds per frame of a headless run")->check(CLI::PositiveNumber);
    CLI11_PARSE(app, argc, argv);

    cw::EngineOptions options;
    options.dataDir = dataDir;
    options.headless = true;
    options.echoLog = script.empty();
    if (seedOption->count()) options.seed = seed;

    if (!script.empty()) return RunScript(script, options, step);

    // No window yet: play the short demonstration script headless and say so.
    if (!headless) std::cerr << "crosswind: the window is not available in this build; running headless.\n";
    const auto demo = (cw::Assets::Root() / "scripts" / "demo.json").string();
    std::cerr << "crosswind: playing the headless demo (" << demo << ")\n";
    return RunScript(demo, options, step);
}
