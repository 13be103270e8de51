// A game session for tests: the real engine on a temporary data folder, driven through the
// scenario runner's verbs, that can be closed and started again on the same profile.
#pragma once

#include "engine/automation/ScenarioRunner.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/SceneManager.h"
#include "tests/support/TempAssets.h"

#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>

namespace cw::test {

class BootSession {
public:
    BootSession() {
        ::setenv("CROSSWIND_NO_LAUNCH", "1", 1);
    }
    ~BootSession() { Close(); }

    // A new run of the game on the same data folder (the previous run is closed first).
    void Launch() {
        Close();
        EngineOptions options;
        options.dataDir = data.path.string();
        options.echoLog = false;
        engine = std::make_unique<Engine>(options);
        runner = std::make_unique<ScenarioRunner>(*engine, out);
    }
    void Close() {
        runner.reset();
        engine.reset();
    }

    Json Do(const Json& step) {
        std::string verb;
        return runner->RunStep(step, verb);
    }
    bool Active(const std::string& path) { return Do({{"active", {path}}})[path]["active"].get<bool>(); }
    bool Exists(const std::string& path) { return Do({{"active", {path}}})[path]["exists"].get<bool>(); }
    Json Pref(const std::string& key) { return Do({{"prefs", {key}}})[key]; }
    std::string SceneName() const { return SceneManager::GetActiveSceneName(); }
    KeyValueStore& Store() { return engine->GetStore(); }
    World& GetWorld() { return engine->GetWorld(); }
    void Frames(int n) { Do({{"frames", n}}); }

    TempDir data;
    std::ostringstream out;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<ScenarioRunner> runner;
};

}  // namespace cw::test
