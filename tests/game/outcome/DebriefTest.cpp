// The debrief of a level run in a real story scene: why the run failed for each way of failing,
// that only the outcome that stands gives a reason, and the run's shooting figures on both end
// screens. Shots go through the rifle's own shot (FireShotRay), deaths through the game's paths.
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/level/LevelProgress.h"
#include "game/level/HarmScope.h"
#include "game/outcome/RunRecord.h"

#include "tests/game/level/LevelTestEngine.h"
#include "tests/game/outcome/RifleShots.h"

#include <functional>
#include <optional>

namespace cw::test {
namespace {

class DebriefTest : public LevelEngineTest {
protected:
    void TearDown() override { Time::SetTimeScale(1.0f); }

    // The first level of `story` with a person (or group) of that name.
    std::optional<int> LevelWith(int story, const std::string& person) {
        if (!LoadStory(story, 1)) return std::nullopt;
        const int level = test::LevelWith(GetWorld(), person);
        return level ? std::optional<int>(level) : std::nullopt;
    }

    // The level confirmed and playing, without its countdown unless asked for.
    GameStateManager* Playing(int story, int level) {
        GameStateManager* c = LoadStory(story, level);
        if (!c) return nullptr;
        c->OkButton();
        c->useTimeLimit = false;
        root = GetWorld().Find("Level " + std::to_string(level));
        return c;
    }

    // An object of the level being played, by its path under the level's root.
    SceneObject* InLevel(const std::string& path) {
        const Transform* t = root ? root->GetTransform().Find(path) : nullptr;
        EXPECT_NE(t, nullptr) << path;
        return t ? &t->GetSceneObject() : nullptr;
    }
    DamageManager* Person(const std::string& path) {
        SceneObject* o = InLevel(path);
        return o ? o->GetComponent<DamageManager>() : nullptr;
    }
    // Plays on until the run has an outcome (at most two minutes).
    void PlayUntilAnOutcome() {
        const GameStateManager* c = GameStateManager::instance.Get();
        for (int frame = 0; frame < 12000 && c && c->GetRunOutcome() == GameStateManager::RunOutcome::None; ++frame) Frames(1);
    }
    void KillEveryThug() { test::KillEveryThug(GetWorld()); }

    std::string Line(const char* screen, const char* line) {
        SceneObject* o = GetWorld().Find(std::string("Canvas/") + screen + "/Panel/" + line);
        EXPECT_NE(o, nullptr) << line;
        return o ? o->GetComponent<Text>()->text : "";
    }
    std::string Reason() { return Line("LevelFailScreen", "FailureReason"); }

    SceneObject* root = nullptr;
};

// ---- why the run failed -------------------------------------------------------------------

TEST_F(DebriefTest, TheFailureScreenSaysWhyTheRunFailed) {
    const std::optional<int> citizens = LevelWith(1, "Citizen1");
    const std::optional<int> hostage = LevelWith(1, "Hostage");
    const std::optional<int> shootOut = LevelWith(1, "ShootOut");
    ASSERT_TRUE(citizens && hostage && shootOut);
    struct Case {
        const char* name;
        int level;
        std::function<void(GameStateManager&)> fail;
        std::function<bool(const std::string&)> reads;
        const char* expected;
    };
    const auto starts = [](std::string head, std::string tail) {
        return [=](const std::string& r) {
            return r.rfind(head, 0) == 0 && r.size() >= tail.size() && r.compare(r.size() - tail.size(), tail.size(), tail) == 0;
        };
    };
    const auto exactly = [](std::string s) { return [=](const std::string& r) { return r == s; }; };
    const Case cases[] = {
        {"citizen shot in the head", *citizens,
         [this](GameStateManager&) { ShootAt(Person("Citizen1"), true); },
         starts("You shot the citizen in the ", " shirt in the head. Citizens must not be harmed."),
         "You shot the citizen in the <colour> shirt in the head. ..."},
        {"citizen shot in the body", *citizens,
         [this](GameStateManager&) {
             DamageManager* c = Person("Citizen1");
             for (int i = 0; i < 5 && !c->isDead; ++i) ShootAt(c, false);
         },
         starts("You shot the citizen in the ", " shirt in the body. Citizens must not be harmed."),
         "You shot the citizen in the <colour> shirt in the body. ..."},
        {"hostage thrown", *hostage,
         [this](GameStateManager&) {
             InLevel("Thug1/HostageThrow")->SetShown(true);  // as the briefing's OK does
             PlayUntilAnOutcome();  // the thugs' countdown, then the throw
         },
         exactly("The hostage was thrown to his death before you stopped the thugs."), nullptr},
        {"officer's health ran out", *shootOut,
         [this](GameStateManager&) {
             InLevel("ShootOut")->SetShown(true);  // as the briefing's OK does
             // The shooter's last shot on the officer's health bar.
             InLevel("ShootOut/PoliceHud/Bar")->GetComponent<Slider>()->SetValue(0.0f);
             Frames(2);
         },
         exactly("The police officer was killed: his health bar ran out before you stopped the shooter."), nullptr},
        {"time over", *citizens,
         [this](GameStateManager& c) {
             c.useTimeLimit = true;
             c.timeCheck = true;
             c.minutes = 0.0f;
             c.seconds = 2.0f;
             Play(2.5);
         },
         [](const std::string& r) { return r.rfind("The time ran out with ", 0) == 0 && r.find(" still standing.") != std::string::npos; },
         "The time ran out with N thugs still standing."},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        GameStateManager* c = Playing(1, k.level);
        ASSERT_NE(c, nullptr);
        k.fail(*c);
        PlayReal(3.5);
        ASSERT_TRUE(c->levelFailScreen->IsActiveInScene());
        EXPECT_TRUE(k.reads(Reason())) << "reads \"" << Reason() << "\", wanted " << (k.expected ? k.expected : "");
    }
}

TEST_F(DebriefTest, OnlyTheOutcomeThatStandsGivesAReason) {
    const std::optional<int> level = LevelWith(1, "Citizen1");
    ASSERT_TRUE(level);

    // The first citizen's death is the reason; a later one changes nothing.
    GameStateManager* c = Playing(1, *level);
    ASSERT_NE(c, nullptr);
    ShootAt(Person("Citizen1"), true);
    const Harm none = HarmScope::Current();
    EXPECT_EQ(none.kind, Harm::Kind::Unknown) << "the shot's scope ends with the shot";
    RunRecord::NoteCitizenDeath(InLevel("Thug1"));  // any later death report
    PlayReal(3.5);
    const std::string first = Reason();
    EXPECT_NE(first.find("in the head"), std::string::npos) << first;

    // A citizen killed during the completion delay leaves the completion standing, and no reason.
    c = Playing(1, *level);
    ASSERT_NE(c, nullptr);
    KillEveryThug();
    DamageManager* citizen = Person("Citizen1");
    for (int i = 0; i < 5 && !citizen->isDead; ++i) ShootAt(citizen, false);
    EXPECT_TRUE(citizen->isDead);
    PlayReal(4.5);
    EXPECT_TRUE(c->levelCompletedScreen->IsActiveInScene());
    EXPECT_FALSE(c->levelFailScreen->IsActiveInScene());
    EXPECT_EQ(RunRecord::instance->GetFailureCause().kind, FailureCause::Kind::None);
}

// ---- the run's figures ------------------------------------------------------------------------

TEST_F(DebriefTest, BothEndScreensShowTheRunsShotsHitsHeadshotsAndAccuracy) {
    const std::optional<int> level = LevelWith(1, "Citizen1");
    ASSERT_TRUE(level);

    GameStateManager* c = Playing(1, *level);
    ASSERT_NE(c, nullptr);
    Miss();
    ShootAtLeg(Person("Thug1"));      // a hit, not a kill
    KillEveryThug();                  // a headshot on each
    const RunFigures run = RunRecord::instance->GetFigures();
    const int thugs = run.kills;
    EXPECT_GE(thugs, 1);
    EXPECT_EQ(run.shots, thugs + 2);
    EXPECT_EQ(run.hits, thugs + 1);
    EXPECT_EQ(run.headshots, thugs);
    PlayReal(4.5);
    ASSERT_TRUE(c->levelCompletedScreen->IsActiveInScene());
    EXPECT_EQ(Line("LevelCompletedScreen", "RunFigures"), FiguresText(run));
    EXPECT_EQ(FiguresText({3, 2, 1, 1}), "Shots 3   Hits 2   Headshots 1   Accuracy 67 %");

    // A run that fired nothing: no accuracy to speak of.
    c = Playing(1, *level);
    ASSERT_NE(c, nullptr);
    c->useTimeLimit = true;
    c->timeCheck = true;
    c->minutes = 0.0f;
    c->seconds = 1.0f;
    Play(1.5);
    ASSERT_TRUE(c->levelFailScreen->IsActiveInScene());
    EXPECT_EQ(Line("LevelFailScreen", "RunFigures"), "Shots 0   Hits 0   Headshots 0   Accuracy -");
    EXPECT_TRUE(Line("LevelFailScreen", "TimesUpText") == "Time Over.") << "the time-out line stays as it was";
}

TEST(DebriefWords, AccuracyIsRoundedToTheWholePercentAndADashWithoutShots) {
    struct Case {
        int hits, shots;
        const char* text;
    };
    for (const Case& k : {Case{0, 0, "-"}, Case{0, 5, "0 %"}, Case{2, 3, "67 %"}, Case{1, 3, "33 %"}, Case{7, 7, "100 %"}}) {
        EXPECT_EQ(AccuracyText(k.hits, k.shots), k.text) << k.hits << "/" << k.shots;
    }
}

}  // namespace
}  // namespace cw::test
