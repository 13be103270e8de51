// Level content set-up: which level root the loader shows (profile, testing mode, a bad stored
// number), the start event, the environments a level hides, and the level card.
#include "game/level/GameData.h"
#include "game/level/LevelLoader.h"
#include "game/level/LevelManager.h"
#include "game/level/LevelObjective.h"

#include "tests/game/level/LevelTestEngine.h"

#include <memory>
#include <optional>
#include <vector>

namespace cw::test {
namespace {

// =============================================================================================
// LevelLoader
// =============================================================================================

struct LoaderCase {
    // Becomes the test's name through the generator below, so it may hold only letters, digits and
    // underscores and must be unique in the table.
    const char* name;
    // map is the stored story; a value other than 1 or 2 shows no root unless testing is on. Both
    // stories' numbers are set in each case, so a write to the wrong story's entry is noticed.
    int map, storedOne, storedTwo;
    bool testing;
    // Counts only when testing is on. "StoryOneLevel3" leaves it at 1 and still shows root 3, the
    // stored level.
    int levelNumber;
    int shown;                  // 1-based level root visible afterwards, 0 for none
    const char* event;          // nullptr: no start event
    // Kept as text because event parameters are strings; it is not compared when event is null.
    const char* levelIndex;
    // These differ from the stored numbers only where the current story's number lies outside 1 to
    // 5 and testing is off: a stored 6 becomes 1, while the other story's 3 stays.
    int storedOneAfter, storedTwoAfter;
};

// Prints the case's name in failure messages, where GoogleTest would otherwise dump the bytes of
// the struct.
void PrintTo(const LoaderCase& c, std::ostream* os) { *os << c.name; }

class LevelLoaderFixture : public LevelEngineTest {
protected:
    // The loader's object stays hidden while its list is filled, so it first becomes active with
    // the five roots in place. Without the forwarder no analytics event can be expected.
    void Build(bool withForwarder) {
        if (withForwarder) GetWorld().CreateObject("Analytics")->AddComponent<AnalyticsScript>();
        for (int i = 1; i <= 5; ++i) roots.push_back(GetWorld().CreateObject("Level " + std::to_string(i)));
        SceneObject* o = GetWorld().CreateObject("LevelLoader");
        o->SetShown(false);
        loader = o->AddComponent<LevelLoader>();
        // roots is not cleared, so a second Build in the same test hands its loader the older
        // roots too, with the first five still in front.
        for (SceneObject* r : roots) loader->levels.emplace_back(r);
        o->SetShown(true);
    }
    // Gives the 1-based number of the only visible root, 0 when none is visible and -1 when there
    // are several. No case expects -1, so a second visible root fails the comparison.
    int Shown() const {
        int shown = 0, count = 0;
        for (std::size_t i = 0; i < roots.size(); ++i)
            if (roots[i]->IsActiveFlag()) shown = int(i) + 1, ++count;
        return count > 1 ? -1 : shown;
    }
    std::vector<SceneObject*> roots;
    LevelLoader* loader = nullptr;
};

class LevelLoaderTest : public LevelLoaderFixture, public ::testing::WithParamInterface<LoaderCase> {};

TEST_P(LevelLoaderTest, ShowsOneLevelRootAndSendsTheStartEvent) {
    const LoaderCase& c = GetParam();
    PlayerPrefsManager::SetSMap(c.map);
    PlayerPrefsManager::SetCurrentLevelOfStoryOne(c.storedOne);
    PlayerPrefsManager::SetCurrentLevelOfStoryTwo(c.storedTwo);
    Build(true);
    // Setting these after Build is early enough: creating the loader only hides the roots, and the
    // level is chosen in the frame run below.
    loader->testingGame = c.testing;
    loader->levelNumber = c.levelNumber;
    EXPECT_EQ(Shown(), 0) << "every level root is hidden when the loader is created";
    Frames(1);

    EXPECT_EQ(Shown(), c.shown);
    const auto events = AnalyticsService::Events();
    if (c.event) {
        // An assertion that stops the test, because the next lines read events[0].
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].name, c.event);
        // The whole map is compared, so an additional parameter would fail the test as well as a
        // wrong index.
        EXPECT_EQ(events[0].parameters, (std::map<std::string, std::string>{{"level_index", c.levelIndex}}));
    } else {
        EXPECT_TRUE(events.empty());
    }
    EXPECT_EQ(PlayerPrefsManager::GetCurrentLevelOfStoryOne(), c.storedOneAfter);
    EXPECT_EQ(PlayerPrefsManager::GetCurrentLevelOfStoryTwo(), c.storedTwoAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Levels, LevelLoaderTest,
    ::testing::Values(
        LoaderCase{"StoryOneLevel3", 1, 3, 1, false, 1, 3, "level_start_1", "3", 3, 1},
        LoaderCase{"StoryTwoLevel5", 2, 1, 5, false, 1, 5, "level_start_2", "5", 1, 5},
        LoaderCase{"TestingShowsItsOwnLevelButReportsTheStoredOne", 2, 1, 2, true, 5, 5, "level_start_2", "2", 1, 2},
        LoaderCase{"StoryValue3ShowsNothing", 3, 2, 2, false, 1, 0, nullptr, "", 2, 2},
        LoaderCase{"TestingWithStoryValue0SendsNothing", 0, 2, 2, true, 4, 4, nullptr, "", 2, 2},
        // A stored number outside the levels shows level 1 and the profile is put right, so the
        // briefing, unlocking and "next" agree with the level on screen; the event keeps the
        // number the profile held.
        LoaderCase{"StoredLevel0ShowsLevel1", 1, 0, 3, false, 1, 1, "level_start_1", "0", 1, 3},
        LoaderCase{"NegativeStoredLevelShowsLevel1", 2, 3, -4, false, 1, 1, "level_start_2", "-4", 3, 1},
        LoaderCase{"StoredLevelPastTheLastShowsLevel1", 1, 6, 3, false, 1, 1, "level_start_1", "6", 1, 3},
        LoaderCase{"TestingLevelOutsideShowsLevel1AndLeavesTheProfile", 1, 2, 2, true, 9, 1, "level_start_1", "2", 2, 2}),
    [](const ::testing::TestParamInfo<LoaderCase>& info) { return std::string(info.param.name); });

TEST_F(LevelLoaderFixture, AStoredLevelOutsideTheLevelsIsLoggedWithItsValue) {
    PlayerPrefsManager::SetSMap(1);
    // 31 lies beyond the five roots built here. The bound named in the log follows the loader's
    // list, so a scene with more roots would accept higher numbers.
    PlayerPrefsManager::SetCurrentLevelOfStoryOne(31);
    Build(false);
    Frames(1);
    EXPECT_TRUE(Logged("CurrentLevelOfStoryOne is 31, outside the levels 1 to 5")) << "warning names the stored value";
    EXPECT_EQ(Shown(), 1);
    EXPECT_TRUE(AnalyticsService::Events().empty()) << "no forwarder, no event";
}

// A story other than 1 or 2 still shows nothing, but the log says which value the profile held.
TEST_F(LevelLoaderFixture, AStoredStoryOtherThanOneOrTwoIsLoggedWithItsValue) {
    // Each pass builds another loader in the same world. The expected log text contains the value,
    // so a line from an earlier pass cannot satisfy a later one.
    for (const int story : {0, 3, -7}) {
        PlayerPrefsManager::SetSMap(story);
        Build(false);
        Frames(1);
        EXPECT_TRUE(Logged("the stored story (Map) is " + std::to_string(story) + ", not 1 or 2")) << story;
        EXPECT_EQ(Shown(), 0);
    }
}

// =============================================================================================
// LevelManager
// =============================================================================================

class LevelManagerTest : public LevelEngineTest {
protected:
    // A level root with `count` environments; `initiallyHidden` starts hidden in the scene.
    LevelManager* BuildLevel(Environment environment, int count, int initiallyHidden) {
        for (int i = 0; i < count; ++i) {
            // Position i in the vector is enumerator number i, which is how the tests can read
            // Visible() by environment: Port is entry 3.
            environments.push_back(GetWorld().CreateObject(EnumNames<Environment>::names[std::size_t(i)]));
            if (i == initiallyHidden) environments.back()->SetShown(false);
        }
        SceneObject* root = GetWorld().CreateObject("Level");
        // Hidden until the test shows it, so that the level acts on filled fields and not on an
        // empty list.
        root->SetShown(false);
        auto* level = root->AddComponent<LevelManager>();
        level->levelEnvironment = environment;
        for (SceneObject* e : environments) level->environments.emplace_back(e);
        return level;
    }
    std::vector<bool> Visible() const {
        std::vector<bool> v;
        for (SceneObject* e : environments) v.push_back(e->IsActiveFlag());
        return v;
    }
    std::vector<SceneObject*> environments;
};

TEST_F(LevelManagerTest, HidesEveryEnvironmentButItsOwnWhichKeepsItsSceneState) {
    // Port itself starts hidden here. The level hides the others but does not switch its own
    // environment on, so all five end up hidden.
    LevelManager* level = BuildLevel(Environment::Port, 5, 3);
    level->GetSceneObject().SetShown(true);
    EXPECT_EQ(Visible(), (std::vector<bool>{false, false, false, false, false}));

    // Without the clear, BuildLevel would append to the first five environments and Visible()
    // would return ten flags.
    environments.clear();
    level = BuildLevel(Environment::Port, 5, -1);
    level->GetSceneObject().SetShown(true);
    EXPECT_EQ(Visible(), (std::vector<bool>{false, false, false, true, false}));
}

TEST_F(LevelManagerTest, AnEnvironmentOutsideTheTenHidesNothing) {
    // The codec test below shows that 12 can be read from data, so a level can really arrive with
    // such a value.
    LevelManager* level = BuildLevel(static_cast<Environment>(12), 4, -1);
    level->GetSceneObject().SetShown(true);
    EXPECT_EQ(Visible(), (std::vector<bool>{true, true, true, true}));
}

TEST_F(LevelManagerTest, WithoutALevelControllerTheSpawnMarkerStillShowsAndNothingBreaks) {
    LevelManager* level = BuildLevel(Environment::Airport, 1, -1);
    // The marker is a child of the level root and starts hidden; showing the level has to switch
    // the marker's own flag on even though no controller exists to spawn a player.
    SceneObject* marker = GetWorld().CreateObject("Spawn", &level->GetSceneObject());
    marker->SetShown(false);
    level->playerInsPos = marker;
    level->GetSceneObject().SetShown(true);
    Frames(1);
    EXPECT_TRUE(marker->IsActiveFlag());
    EXPECT_TRUE(Logged("no GameStateManager"));
}

TEST(EnvironmentCodec, ReadsNamesAndAnyWholeNumber) {
    // Reading a field requires a context for references and assets. An enum uses neither, so these
    // stubs return nothing.
    struct NoContext : LoadContext {
        ReferenceTarget ReadReference(const Reference&, const TypeInfo*) override { return {}; }
        std::shared_ptr<Object> LoadAsset(const std::string&, const TypeInfo*) override { return nullptr; }
    } ctx;
    Environment e = Environment::Airport;
    FieldCodec<Environment>::Read(Json("HotWheelRace"), e, ctx);
    EXPECT_EQ(e, Environment::HotWheelRace);
    // Numbers are taken as they are, without a range check, while an unknown name such as
    // "Harbour" throws FieldError.
    FieldCodec<Environment>::Read(Json(12), e, ctx);
    EXPECT_EQ(static_cast<int>(e), 12);
    EXPECT_EQ(FieldCodec<Environment>::Write(Environment::F1RaceTrack), Json("F1RaceTrack"));
    EXPECT_THROW(FieldCodec<Environment>::Read(Json("Harbour"), e, ctx), FieldError);
}

// =============================================================================================
// LevelObjective
// =============================================================================================

class LevelObjectiveTest : public LevelEngineTest {
protected:
    void SetUp() override {
        // The base set-up has to come first, since the objects below are created in its world.
        LevelEngineTest::SetUp();
        data = std::make_shared<GameData>();
        // Two entries per table, with different values in each story, so that a figure taken from
        // the wrong story or the wrong index cannot pass by chance.
        data->levelObjectives_StoryOne = {"one", "two"};
        data->levelObjectives_StoryTwo = {"Go", "Far"};
        data->levelExperience_StoryOne = {10, 20};
        data->levelExperience_StoryTwo = {35, 45};
        data->levelCash_StoryOne = {100, 200};
        data->levelCash_StoryTwo = {250, 300};

        SceneObject* o = GetWorld().CreateObject("Card");
        mission = GetWorld().CreateObject("Mission", o)->AddComponent<Text>();
        exp = GetWorld().CreateObject("Exp", o)->AddComponent<Text>();
        cash = GetWorld().CreateObject("Cash", o)->AddComponent<Text>();
        SceneObject* objectiveObject = GetWorld().CreateObject("Objective", o);
        objective = objectiveObject->AddComponent<Text>();
        // A placeholder that tells an untouched text from one that was cleared for typing, which
        // becomes empty.
        objective->text = "-";
        auto* typer = objectiveObject->AddComponent<TextTyper>();
        typer->textt = objective;
        card = o->AddComponent<LevelObjective>();
        card->missionCounterText = mission;
        card->objectiveText = typer;
        card->expText = exp;
        card->levelCashText = cash;
        card->gameData = data;
        Frames(1);
    }
    std::shared_ptr<GameData> data;
    Text *mission = nullptr, *exp = nullptr, *cash = nullptr, *objective = nullptr;
    LevelObjective* card = nullptr;
};

TEST_F(LevelObjectiveTest, FillsTheCardFromTheCurrentStorysTables) {
    PlayerPrefsManager::SetSMap(2);
    // The index counts from 0 and the mission number from 1, so index 0 reads the first entries,
    // 35 and 250, under "Mission No. 1".
    card->SetObjectiveIndex(0);
    EXPECT_EQ(mission->text, "Mission No. 1");
    EXPECT_EQ(exp->text, "Exp +35");
    EXPECT_EQ(cash->text, "Reward 250");
    EXPECT_EQ(objective->text, "");
    Play(0.05);
    EXPECT_EQ(objective->text, "");
    // Now 0.15 s after the call: past the 0.1 s wait, with one letter typed. After another 0.3 s
    // both letters are there.
    Play(0.1);
    EXPECT_EQ(objective->text, "G") << "typing starts 0.1 s after";
    Play(0.3);
    EXPECT_EQ(objective->text, "Go");

    PlayerPrefsManager::SetSMap(1);
    card->SetObjectiveIndex(1);
    EXPECT_EQ(mission->text, "Mission No. 2");
    EXPECT_EQ(exp->text, "Exp +20");
    EXPECT_EQ(cash->text, "Reward 200");
}

TEST_F(LevelObjectiveTest, AnotherStoryValueShowsOnlyTheNumberAndAShortTableNothingMore) {
    PlayerPrefsManager::SetSMap(3);
    // With a story of 3 no table is consulted: the number is still index plus one, and the
    // objective keeps its placeholder because typing never begins.
    card->SetObjectiveIndex(4);
    EXPECT_EQ(mission->text, "Mission No. 5");
    EXPECT_EQ(exp->text, "");
    EXPECT_EQ(cash->text, "");
    EXPECT_EQ(objective->text, "-");

    PlayerPrefsManager::SetSMap(1);
    card->SetObjectiveIndex(7);  // past the designer's two entries
    EXPECT_EQ(mission->text, "Mission No. 8");
    EXPECT_EQ(exp->text, "");
    // The log names the index that was asked for, 7, and not the mission number 8 that the card
    // shows.
    EXPECT_TRUE(Logged("no complete entry 7"));
}

}  // namespace
}  // namespace cw::test
