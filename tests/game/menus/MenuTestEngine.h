// An engine on a throwaway data folder with the menu scene loaded on a profile as the boot
// scene leaves it, with helpers to play time forward, click as a person would and read screens.
#pragma once

#include "engine/audio/AudioSystem.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/profile/PlayerPrefsManager.h"
#include "tests/support/TempAssets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace cw::test {

class MenuEngineTest : public ::testing::Test {
protected:
    MenuEngineTest() : engine(Options(dir)) {}

    void SetUp() override {
        Log::TakeLines();
        Time::SetTimeScale(1.0f);
    }

    World& GetWorld() { return engine.GetWorld(); }

    // The first-start profile the boot scene writes, past its consent and its tutorial.
    static void WriteBootProfile(bool tutorialDone = true) {
        using P = PlayerPrefsManager;
        P::SetFirstRun(P::kYes);
        P::SetIsGDPRSet(P::kYes);
        P::SetAmbientSound(P::kYes);
        P::SetAmbientMusic(P::kYes);
        P::SetQuality(0);
        P::SetResolution(2);
        P::SetIsPlayerNameSet(P::kYes);
        P::SetPlayerName("Agent");
        P::SetCash(100);
        P::SetGameDifficulty(1);
        P::SetSMap(1);
        P::SetLevelsOfStory_One(1);
        P::SetLevelsOfStory_Two(1);
        P::SetCurrentLevelOfStoryOne(1);
        P::SetCurrentLevelOfStoryTwo(1);
        P::SetUnlockGun(0, P::kYes);
        P::SetUnlockCharacter(0, P::kYes);
        P::SetUnlockCharacter(4, P::kYes);
        P::SetSensitivity(0.4f);
        P::SetTutorials(tutorialDone ? P::kYes : 0);
        P::SetNext(0);
    }

    // Loads the menu scene and runs its first frame.
    void LoadMenus() {
        std::string error;
        ASSERT_TRUE(SceneManager::LoadSceneNow("Menus", &error)) << error;
        engine.Frame(0.01);
    }

    void Play(double seconds, double step = 0.01) {
        const double until = Time::GameTime() + seconds - 1e-9;
        while (Time::GameTime() < until) engine.Frame(step);
    }
    void Frames(int count, double step = 0.01) {
        for (int i = 0; i < count; ++i) engine.Frame(step);
    }

    SceneObject& Find(const std::string& path) {
        SceneObject* o = GetWorld().Find(path);
        if (!o) throw std::runtime_error(path + " is not in the menu scene");
        return *o;
    }
    bool Shown(const std::string& path) { return Find(path).IsActiveInScene(); }
    std::string TextOf(const std::string& path) { return Find(path).GetComponent<Text>()->text; }
    // A person's click at the element's centre; false when nothing there reacts.
    bool Click(const std::string& path) { return UiSystem::Click(Find(path)); }
    bool Pressable(const std::string& path) { return Find(path).GetComponent<Button>()->IsInteractable(); }

    template <class T>
    T& The() {
        T* found = GetWorld().FindFirst<T>(true);
        if (!found) throw std::runtime_error("no component of the asked type in the menu scene");
        return *found;
    }

    static int Played(const std::string& clip) {
        const auto played = AudioSystem::GetMixer().GetPlayed();
        return static_cast<int>(std::count_if(played.begin(), played.end(), [&](const PlayRecord& r) { return r.clipName == clip; }));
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
