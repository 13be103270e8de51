// An engine on a throwaway data folder for the level tests: the profile store, the world with its
// scenes, the audio record and the analytics sink, with helpers to play time forward and to load
// a story scene the way the level select leaves the profile.
#pragma once

#include "engine/audio/AudioSystem.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/core/Log.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/SceneManager.h"
#include "engine/services/AnalyticsService.h"
#include "game/ads/AdsManager.h"
#include "game/level/AnalyticsScript.h"
#include "game/level/GameStateManager.h"
#include "game/profile/PlayerPrefsManager.h"
#include "tests/support/TempAssets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace cw::test {

class LevelEngineTest : public ::testing::Test {
protected:
    LevelEngineTest() : engine(Options(dir)) {}

    void SetUp() override { Log::TakeLines(); }  // what the engine's start wrote

    World& GetWorld() { return engine.GetWorld(); }

    // Frames of `step` real seconds until `seconds` of game time have passed.
    void Play(double seconds, double step = 0.01) {
        const double until = Time::GameTime() + seconds - 1e-9;
        while (Time::GameTime() < until) engine.Frame(step);
    }
    // The same on the real clock (for a paused game).
    void PlayReal(double seconds, double step = 0.01) {
        const double until = Time::RealTime() + seconds - 1e-9;
        while (Time::RealTime() < until) engine.Frame(step);
    }
    void Frames(int count, double step = 0.01) {
        for (int i = 0; i < count; ++i) engine.Frame(step);
    }

    // Times `clip` was started since the last reset (one-shots and plain plays alike).
    static int Played(const std::string& clip) {
        const auto played = AudioSystem::GetMixer().GetPlayed();
        return static_cast<int>(std::count_if(played.begin(), played.end(), [&](const PlayRecord& r) { return r.clipName == clip; }));
    }
    static bool Logged(const std::string& part) {
        const auto lines = Log::PeekLines();
        return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(part) != std::string::npos; });
    }

    // Stores the story and level as the level select does, loads the story scene and runs its
    // first frame (the level loader and the level's set-up run there). Null when it failed.
    GameStateManager* LoadStory(int story, int level) {
        PlayerPrefsManager::SetSMap(story);
        if (story == 1) PlayerPrefsManager::SetCurrentLevelOfStoryOne(level);
        if (story == 2) PlayerPrefsManager::SetCurrentLevelOfStoryTwo(level);
        std::string error;
        const bool loaded = SceneManager::LoadSceneNow(story == 2 ? "StoryTwo_Levels" : "StoryOne_Levels", &error);
        EXPECT_TRUE(loaded) << error;
        engine.Frame(0.01);
        return GameStateManager::instance.Get();
    }

    TempDir dir;
    Engine engine;

private:
    static EngineOptions Options(const TempDir& d) {
        EngineOptions o;
        o.dataDir = d.path.string();
        o.echoLog = false;
        return o;
    }
};

}  // namespace cw::test
