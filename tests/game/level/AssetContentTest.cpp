// The shipped content as a whole: every scene loads (a reference that leads nowhere refuses the
// file), every prefab spawns, the data files hold a row per level of each story, and every story
// level root carries its manager, spawn marker, progress tracker, a thug, and what its scripted
// behaviours point at.
#include "engine/anim/PathFollower.h"
#include "engine/scene/Assets.h"
#include "engine/scene/Prefab.h"
#include "game/level/DamageManager.h"
#include "game/combat/EnemyShoot.h"
#include "game/combat/LevelFour.h"
#include "game/combat/RailScopeSetup.h"
#include "game/combat/SCLevel01.h"
#include "game/combat/SniperController.h"
#include "game/level/Environment.h"
#include "game/level/GameData.h"
#include "game/level/LevelLoader.h"
#include "game/level/LevelManager.h"
#include "game/level/LevelProgress.h"

#include "tests/game/level/LevelTestEngine.h"

#include <glm/glm.hpp>

#include <cmath>
#include <cctype>
#include <filesystem>
#include <map>
#include <optional>
#include <regex>
#include <set>

namespace cw::test {
namespace {

// Loads the real asset folder and compares its parts with each other: scenes and prefabs are found
// by listing their folders, so a new file is covered without a change here, while the data tables
// are held to fixed row counts. The story tests load a levels scene, reach each level root through
// the list in its LevelLoader, and inspect the components below it. The last test also parses the
// objective and hint texts with the small helpers above it and compares what they say with the
// level's settings and thug positions.
std::vector<std::filesystem::path> JsonFilesIn(const std::string& folder) {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(Assets::Root() / folder))
        if (entry.path().extension() == ".json") files.push_back(entry.path());
    // Directory iteration has no defined order; sorting makes each run go through the files in the
    // same sequence.
    std::sort(files.begin(), files.end());
    return files;
}

// Adds nothing to the base fixture; it only gives these tests a suite name of their own.
class AssetContentTest : public LevelEngineTest {};

TEST_F(AssetContentTest, EverySceneLoadsAndEveryPrefabSpawns) {
    const auto scenes = JsonFilesIn("scenes");
    ASSERT_FALSE(scenes.empty());
    for (const auto& file : scenes) {
        if (file.stem() == "BuildList") continue;  // the list of scenes, not a scene
        std::string error;
        EXPECT_TRUE(SceneManager::LoadSceneNow(file.stem().string(), &error)) << file << ": " << error;
        Frames(1);
    }
    // The prefabs are all spawned into this one scene, so it has to load before any of them can be
    // judged.
    std::string error;
    ASSERT_TRUE(SceneManager::LoadSceneNow("Demo", &error)) << error;
    for (const auto& file : JsonFilesIn("prefabs")) {
        // Throws away the lines logged so far, so that a failure message shows only what this one
        // spawn logged.
        Log::TakeLines();
        SceneObject* spawned = Spawn(Prefab{"prefabs/" + file.filename().string()});
        EXPECT_NE(spawned, nullptr) << file << ": " << ::testing::PrintToString(Log::TakeLines());
    }
}

TEST_F(AssetContentTest, TheDataFilesHoldARowForEveryLevelOfBothStories) {
    auto data = std::dynamic_pointer_cast<GameData>(Assets::LoadDataAsset("data/GameData.json", nullptr));
    ASSERT_TRUE(data);
    const auto texts = [](const std::vector<std::string>& table, std::size_t rows, const char* name) {
        EXPECT_EQ(table.size(), rows) << name;
        for (std::size_t i = 0; i < table.size(); ++i) EXPECT_FALSE(table[i].empty()) << name << " row " << i + 1;
    };
    texts(data->levelObjectives_StoryOne, 30, "levelObjectives_StoryOne");
    texts(data->levelObjectives_StoryTwo, 14, "levelObjectives_StoryTwo");
    texts(data->levelHints_StoryOne, 30, "levelHints_StoryOne");
    texts(data->levelHints_StoryTwo, 14, "levelHints_StoryTwo");
    EXPECT_EQ(data->levelCash_StoryOne.size(), 30u);
    EXPECT_EQ(data->levelCash_StoryTwo.size(), 14u);
    EXPECT_EQ(data->levelExperience_StoryOne.size(), 30u);
    EXPECT_EQ(data->levelExperience_StoryTwo.size(), 14u);

    // The gun prices come from the gun table, one per gun, and nowhere else.
    ASSERT_TRUE(data->guns);
    ASSERT_EQ(data->gunPrice.size(), data->guns->guns.size());
    for (std::size_t i = 0; i < data->gunPrice.size(); ++i) EXPECT_EQ(data->gunPrice[i], data->guns->guns[i].price) << i;
    EXPECT_EQ(data->guns->guns.size(), 6u);

    const Json& table = *Assets::LoadJson("data/LevelSettings.json");
    ASSERT_TRUE(table.contains("StoryOne") && table.contains("StoryTwo"));
    EXPECT_EQ(table["StoryOne"].size(), 30u);
    EXPECT_EQ(table["StoryTwo"].size(), 14u);
}

// A levels scene and the number of levels its loader must list.
struct Story {
    const char* scene;
    std::size_t levels;
};

TEST_F(AssetContentTest, EveryLevelRootHasWhatItsLevelAndItsBehavioursNeed) {
    for (const Story& s : {Story{"StoryOne_Levels", 30}, Story{"StoryTwo_Levels", 14}}) {
        std::string error;
        ASSERT_TRUE(SceneManager::LoadSceneNow(s.scene, &error)) << error;
        auto* loader = GetWorld().FindFirst<LevelLoader>();
        ASSERT_NE(loader, nullptr);
        ASSERT_EQ(loader->levels.size(), s.levels);
        for (const auto& ref : loader->levels) {
            SceneObject* root = ref.Get();
            ASSERT_NE(root, nullptr);
            SCOPED_TRACE(std::string(s.scene) + "/" + root->GetName());
            auto* level = root->GetComponent<LevelManager>();
            ASSERT_NE(level, nullptr);
            ASSERT_TRUE(level->playerInsPos);
            EXPECT_EQ(level->playerInsPos->GetTransform().GetParent(), &root->GetTransform())
                << "the spawn marker belongs to another level";
            for (const auto& env : level->environments) EXPECT_TRUE(env) << "an environment reference is empty";
            EXPECT_NE(root->GetComponent<LevelProgress>(), nullptr);
            int thugs = 0;
            for (DamageManager* d : root->FindAllInChildren<DamageManager>(true))
                thugs += d->type == DamageManager::Role::Thug;
            EXPECT_GT(thugs, 0);
            for (LevelFour* t : root->FindAllInChildren<LevelFour>(true))
                EXPECT_TRUE(t->thug && t->thug2 && t->citizen) << "the hostage throw misses one of its people";
            for (SCLevel01* light : root->FindAllInChildren<SCLevel01>(true)) {
                EXPECT_FALSE(light->lookAtObjects.empty()) << "a searchlight with nowhere to look";
                for (const auto& point : light->lookAtObjects) EXPECT_TRUE(point);
            }
            // People standing still have no points; a walk needs somewhere to go.
            for (PathFollower* walker : root->FindAllInChildren<PathFollower>(true))
                EXPECT_NE(walker->points.size(), 1u) << walker->GetSceneObject().GetPath() << " walks to where it stands";
        }
    }
}

// A level's specials live in its row of the level table and nowhere else: each story scene's
// level roots carry exactly the ones their rows name, with the row's values.
TEST_F(AssetContentTest, EachLevelRootHasTheSpecialsItsRowOfTheLevelTableNames) {
    const Json& table = *Assets::LoadJson("data/LevelSettings.json");
    int specials = 0;
    for (const auto& [story, scene] : {std::pair{"StoryOne", "StoryOne_Levels"}, std::pair{"StoryTwo", "StoryTwo_Levels"}}) {
        std::string error;
        ASSERT_TRUE(SceneManager::LoadSceneNow(scene, &error)) << error;
        for (const Json& row : table[story]) {
            const std::string name = "Level " + std::to_string(row["level"].get<int>());
            SCOPED_TRACE(std::string(story) + " " + name);
            SceneObject* root = GetWorld().Find(name);
            ASSERT_NE(root, nullptr);
            auto* progress = root->GetComponent<LevelProgress>();
            ASSERT_NE(progress, nullptr);
            EXPECT_EQ(progress->hasAction, row.value("hasAction", false));
            EXPECT_EQ(progress->haveToRun, row.value("haveToRun", false));

            SceneObject* hostage = GetWorld().Find(name + "/Hostage");
            EXPECT_EQ(hostage != nullptr, row.contains("hostage"));
            EXPECT_EQ(root->FindAllInChildren<LevelFour>(true).size(), row.contains("hostage") ? 1u : 0u);

            int shooters = 0;
            for (EnemyShoot* gun : root->FindAllInChildren<EnemyShoot>(true)) shooters += gun->opponent ? 1 : 0;
            EXPECT_EQ(shooters, row.value("shootOut", false) ? 1 : 0);

            const auto rails = root->FindAllInChildren<RailScopeSetup>(true);
            ASSERT_EQ(rails.size(), row.contains("railScope") ? 1u : 0u);
            if (!rails.empty()) {
                const Json& limits = row["railScope"];
                EXPECT_FLOAT_EQ(rails[0]->rightLimit, limits["rightLimit"].get<float>());
                EXPECT_FLOAT_EQ(rails[0]->leftLimit, limits["leftLimit"].get<float>());
                EXPECT_FLOAT_EQ(rails[0]->seeUp, limits["seeUp"].get<float>());
                EXPECT_FLOAT_EQ(rails[0]->seeDown, limits["seeDown"].get<float>());
            }
            specials += row.contains("hostage") + row.contains("railScope") + row.value("shootOut", false);
        }
    }
    EXPECT_GT(specials, 0) << "the table names no specials at all";
}

// The environment table names the game's environments in the enumeration's order (a row's
// levelEnvironment indexes both), and each story scene holds one scenery object per row.
TEST_F(AssetContentTest, TheEnvironmentTableIsTheGamesEnvironmentsInOrder) {
    const Json& table = *Assets::LoadJson("data/Environments.json");
    const auto& names = EnumNames<Environment>::names;
    ASSERT_EQ(table["environments"].size(), names.size());
    for (std::size_t i = 0; i < names.size(); ++i) EXPECT_EQ(table["environments"][i]["name"], names[i]) << i;
    std::string error;
    ASSERT_TRUE(SceneManager::LoadSceneNow("StoryOne_Levels", &error)) << error;
    SceneObject* holder = GetWorld().Find("Environments");
    ASSERT_NE(holder, nullptr);
    ASSERT_EQ(static_cast<std::size_t>(holder->GetTransform().GetChildCount()), names.size());
    for (std::size_t i = 0; i < names.size(); ++i)
        EXPECT_EQ(holder->GetTransform().GetChild(static_cast<int>(i))->GetSceneObject().GetName(), names[i]);
}

// --- what a briefing says, read back from its texts -------------------------------------------

std::optional<int> NumberWord(const std::string& word) {
    // The position in the table is the value, except that "a" at position 0 stands for 1: "Six" is
    // lowered to "six", found at 6 and returned as 6. A word outside the table, such as "kill",
    // gives no number.
    static const char* const names[] = {"a", "one", "two", "three", "four", "five", "six", "seven", "eight"};
    std::string lower;
    for (char c : word) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (int i = 0; i < 9; ++i)
        if (lower == names[i]) return i == 0 ? 1 : i;
    return std::nullopt;
}

// How many thugs the objective names: "Kill all six", "Kill the two dealers", else its opening
// "A thug ...", "Three smugglers ...".
std::optional<int> ThugsNamed(const std::string& objective) {
    std::smatch m;
    // This pattern has to come first. For "Kill all six" the opening word is "Kill", which is no
    // number, so the second pattern alone would find nothing; here "six" is captured and gives 6.
    // "A thug ..." does not match here and falls through to its opening "A", which gives 1.
    if (std::regex_search(objective, m, std::regex(R"(\b(?:all|Kill the) (two|three|four|five|six)\b)"))) return NumberWord(m[1]);
    if (std::regex_search(objective, m, std::regex(R"(^(\w+) )"))) return NumberWord(m[1]);
    return std::nullopt;
}

// The time limit an objective names ("within 45 seconds", "within 1 minute"), in seconds.
std::optional<float> LimitNamed(const std::string& objective) {
    std::smatch m;
    if (!std::regex_search(objective, m, std::regex(R"(within (\d+) (second|minute)s?)"))) return std::nullopt;
    // "within 45 seconds" captures "45" and "second" and gives 45; "within 1 minute" gives 1 * 60
    // = 60.
    return std::stof(m[1]) * (m[2] == "minute" ? 60.0f : 1.0f);
}

// A plain, case-sensitive substring search, so "throw" is also found inside "throws".
bool Says(const std::string& text, const char* words) { return text.find(words) != std::string::npos; }

struct StoryTexts {
    const char* story;
    const char* scene;
    const std::vector<std::string>* objectives;
    const std::vector<std::string>* hints;
};

float Across(const glm::vec3& a, const glm::vec3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

// What a level root shows the player, read from its people and cover pieces.
struct LevelShows {
    int thugs = 0;
    bool left = false, right = false;  // a thug well off the first view's heading
    int bystanders = 0;                // citizens to spare (not the hostage, not the officer)
    int walkingBystanders = 0;
    bool bystanderBesideThug = false;  // a step from a thug: a careless shot hits him
    int patrols = 0;                   // thugs walking up and down in the open
    int lowCover = 0, tallCover = 0;   // a low piece hides one thug to the head, a tall one a thug who steps out
    std::map<std::string, int> coverKinds;
};

LevelShows Read(SceneObject& root, const LevelManager& level, const Json& environment) {
    LevelShows shows;
    const Transform& spawn = level.playerInsPos->GetTransform();
    const glm::vec3 forward = spawn.Forward(), across = spawn.Right();
    std::vector<glm::vec3> thugs;
    for (DamageManager* d : root.FindAllInChildren<DamageManager>(true)) {
        const glm::vec3 at = d->GetTransform().GetPosition();
        const PathFollower* path = d->GetSceneObject().GetComponent<PathFollower>();
        const PathFollower* walk = path && path->points.size() > 1 ? path : nullptr;  // everyone has one; walkers have a path
        if (d->type == DamageManager::Role::Thug) {
            ++shows.thugs;
            thugs.push_back(at);
            const glm::vec3 to = at - spawn.GetPosition();
            const float off = glm::degrees(std::atan2(glm::dot(to, across), glm::dot(to, forward)));
            shows.left = shows.left || off < -50.0f;
            shows.right = shows.right || off > 50.0f;
            shows.patrols += walk && walk->loop ? 1 : 0;
        } else if (d->GetSceneObject().GetName().rfind("Citizen", 0) == 0) {
            ++shows.bystanders;
            shows.walkingBystanders += walk ? 1 : 0;
        }
    }
    for (DamageManager* d : root.FindAllInChildren<DamageManager>(true)) {
        const SceneObject& o = d->GetSceneObject();
        const PathFollower* path = o.GetComponent<PathFollower>();
        if (d->type != DamageManager::Role::Citizen || o.GetName().rfind("Citizen", 0) != 0 || (path && path->points.size() > 1))
            continue;
        for (const glm::vec3& thug : thugs)
            shows.bystanderBesideThug = shows.bystanderBesideThug || Across(d->GetTransform().GetPosition(), thug) < 2.2f;
    }
    const std::string low = environment["cover"]["low"]["name"], tall = environment["cover"]["tall"]["name"];
    if (const Transform* cover = root.GetTransform().Find("Cover")) {
        for (int i = 0; i < cover->GetChildCount(); ++i) {
            std::string kind = cover->GetChild(i)->GetSceneObject().GetName();
            while (!kind.empty() && std::isdigit(static_cast<unsigned char>(kind.back()))) kind.pop_back();
            ++shows.coverKinds[kind];
            shows.lowCover += kind == low;
            shows.tallCover += kind == tall;
        }
    }
    // A thug who steps out from behind a tall piece walks too; the rest of the walkers patrol.
    shows.patrols -= shows.tallCover;
    return shows;
}

// The number of a thing the text counts ("the two mechanics", "two captured soldiers", "Two step
// out"), from two up; none when it names no such number.
std::optional<int> Counted(const std::string& text, const std::string& words) {
    std::smatch m;
    if (!std::regex_search(text, m, std::regex(R"(\b(two|three|four|five|six|seven|eight) (?:\w+ )?)" + words, std::regex::icase)))
        return std::nullopt;
    return NumberWord(m[1]);
}

bool Matches(const std::string& text, const char* pattern) {
    return std::regex_search(text, std::regex(pattern, std::regex::icase));
}

// The cover a hint may name, by the words for one piece and for more than one, and the kinds
// of piece (data/Environments.json) those words stand for.
struct CoverWords {
    const char* one;
    const char* many;
    std::set<std::string> kinds;
};
const CoverWords kCoverWords[] = {
    {R"(\bcrates?\b)", R"(\bcrates\b)", {"BaggageCrate", "Crate"}},
    {R"(\bbaggage crates?\b)", R"(\bbaggage crates\b)", {"BaggageCrate"}},
    {R"(\bcargo\b(?! pod))", nullptr, {"CargoStack"}},
    {R"(\bhuts?\b)", R"(\bhuts\b)", {"TrackHut"}},
    {R"(\badvertising boards?\b)", R"(\badvertising boards\b)", {"AdBoard"}},
    {R"(\bdugouts?\b)", R"(\bdugouts\b)", {"Dugout"}},
    {R"(\bcontainers?\b)", R"(\bcontainers\b)", {"ContainerEnd"}},
    {R"(\btyres\b)", nullptr, {"TyreStack"}},
    {R"(\bbarriers?\b)", R"(\bbarriers\b)", {"Barrier"}},
    {R"(\bsandbags\b)", nullptr, {"Sandbags"}},
    {R"(\bbunkers?\b)", R"(\bbunkers\b)", {"Bunker"}},
    {R"(\btyre walls?\b)", R"(\btyre walls\b)", {"TyreWall"}},
    {R"(\bhoardings?\b)", R"(\bhoardings\b)", {"Hoarding"}},
    {R"(\bcargo pods?\b)", R"(\bcargo pods\b)", {"CargoPod"}},
    {R"(\bairlocks?\b)", R"(\bairlocks\b)", {"Airlock"}},
    {R"(\btoy towers?\b)", R"(\btoy towers\b)", {"ToyTower"}},
    {R"(\bplanters?\b)", R"(\bplanters\b)", {"Planter"}},
    {R"(\bkiosks?\b)", R"(\bkiosks\b)", {"Kiosk"}},
};

// The people a briefing asks the player to spare, by the words it uses for them.
const char* const kBystanders = R"((civilians?|workers?|mechanics?|fans?|spectators?|drivers?|passengers?|staff|soldiers?|conductor|marshal|engineer|docker|astronaut|medic|scientist|shoppers|travellers|pilots|crew|sailors)\b)";

// A briefing that promises what the level does not show (a wind, a limit, a thug to the left,
// a crate to look over, someone walking) sends the player looking for the wrong thing; one that
// leaves out a thug off to the side leaves him to be found by chance.
TEST_F(AssetContentTest, EachBriefingSaysWhatItsLevelShows) {
    auto data = std::dynamic_pointer_cast<GameData>(Assets::LoadDataAsset("data/GameData.json", nullptr));
    ASSERT_TRUE(data);
    const Json& table = *Assets::LoadJson("data/LevelSettings.json");
    const Json& environments = (*Assets::LoadJson("data/Environments.json"))["environments"];
    for (const StoryTexts& s :
         {StoryTexts{"StoryOne", "StoryOne_Levels", &data->levelObjectives_StoryOne, &data->levelHints_StoryOne},
          StoryTexts{"StoryTwo", "StoryTwo_Levels", &data->levelObjectives_StoryTwo, &data->levelHints_StoryTwo}}) {
        std::string error;
        ASSERT_TRUE(SceneManager::LoadSceneNow(s.scene, &error)) << error;
        auto* loader = GetWorld().FindFirst<LevelLoader>();
        ASSERT_NE(loader, nullptr);
        ASSERT_EQ(loader->levels.size(), s.objectives->size());
        for (std::size_t i = 0; i < loader->levels.size(); ++i) {
            SceneObject* root = loader->levels[i].Get();
            ASSERT_NE(root, nullptr);
            const std::string& objective = (*s.objectives)[i];
            const std::string& hint = (*s.hints)[i];
            const std::string both = objective + " " + hint;
            SCOPED_TRACE(std::string(s.scene) + "/" + root->GetName() + ": \"" + objective + "\" / \"" + hint + "\"");
            const auto* level = root->GetComponent<LevelManager>();
            ASSERT_TRUE(level && level->playerInsPos);
            const Json& row = table[s.story][i];
            const LevelShows shows = Read(*root, *level, environments[row["levelEnvironment"].get<std::size_t>()]);

            EXPECT_EQ(ThugsNamed(objective), std::optional<int>(shows.thugs)) << "the number of thugs";
            EXPECT_EQ(Says(objective, "30 km/h"), std::abs(level->windSpeed) == 30.0f) << "the wind";
            std::smatch away;
            if (std::regex_search(objective, away, std::regex(R"((\d+) m away)")))
                EXPECT_EQ(std::stof(away[1]), level->distance) << "the distance the briefing names is the one announced";
            else
                EXPECT_EQ(level->distance, 0.0f) << "the announced distance is left out of the briefing";
            const auto limit = LimitNamed(objective);
            if (level->useTime) {
                ASSERT_TRUE(limit) << "a timed level names its limit";
                EXPECT_NEAR(*limit, level->seconds + 59.0f * level->minutes, 2.0f);
            } else {
                EXPECT_FALSE(limit) << "an untimed level names a limit";
                EXPECT_FALSE(Matches(hint, R"(\d+ seconds|every second counts|no time for)")) << "a countdown the level lacks";
            }
            if (std::smatch m; std::regex_search(hint, m, std::regex(R"((\d+) seconds)"))) {
                EXPECT_NEAR(std::stof(m[1]), level->seconds + 59.0f * level->minutes, 2.0f) << "the hint's seconds";
            }
            if (Says(hint, "minimap")) {
                EXPECT_TRUE(level->useMinimap) << "the hint points to a minimap the level hides";
            }
            const bool rail = !root->FindAllInChildren<SniperController>(true).empty();
            EXPECT_EQ(Says(hint, "rail"), rail) << "the rail scope";
            if (rail && level->windSpeed != 0.0f) {
                std::smatch m;
                ASSERT_TRUE(std::regex_search(hint, m, std::regex(R"(carries (?:each|the) shot (right|left))")))
                    << "the rail scope's shots drift with the wind: the hint says which way";
                EXPECT_EQ(m[1] == "right", level->windSpeed > 0.0f) << "the wind's side";
            }
            EXPECT_EQ(Says(hint, "your left"), shows.left) << "a thug off to the left";
            EXPECT_EQ(Says(hint, "your right"), shows.right) << "a thug off to the right";
            EXPECT_EQ(Says(hint, "throw"), !root->FindAllInChildren<LevelFour>(true).empty()) << "the hostage throw";
            int shooters = 0;
            for (EnemyShoot* gun : root->FindAllInChildren<EnemyShoot>(true)) shooters += gun->opponent ? 1 : 0;
            if (Says(both, "officer")) {
                EXPECT_EQ(shooters, 1) << "an officer under fire";
            }

            // In play the pointer is held and the mouse looks: a drag is only one way of several.
            EXPECT_FALSE(Matches(both, R"(\bdrag|\bswipe)")) << "a way of looking the desktop does not use";

            // The people to spare.
            if (const auto n = Counted(both, kBystanders)) {
                EXPECT_EQ(*n, shows.bystanders) << "the number of bystanders";
            }
            if (Matches(both, R"(spare the (\w+ )?(conductor|marshal|engineer|docker|driver|astronaut|medic|scientist|worker)\b)")) {
                EXPECT_EQ(shows.bystanders, 1) << "one bystander";
            }
            if (Matches(both, R"(no civilians)")) {
                EXPECT_EQ(shows.bystanders, 0);
            }
            if (Matches(hint, R"((passengers|fans|spectators|civilians|people) (walk|cross))")) {
                EXPECT_GE(shows.walkingBystanders, 2) << "people walking";
            } else if (Matches(hint, R"((passenger|fan|spectator|civilian|engineer) (walks|walking|crosses))")) {
                EXPECT_GE(shows.walkingBystanders, 1) << "someone walking";
            }
            if (Says(hint, "beside")) {
                EXPECT_TRUE(shows.bystanderBesideThug) << "a bystander a step from a thug";
            }

            // The thugs' cover and moves.
            if (Says(hint, "walks up and down")) {
                EXPECT_GE(shows.patrols, 1) << "a thug on patrol";
            }
            // A thug behind a wall is not to be seen until he steps out: the hint tells to wait for him.
            EXPECT_EQ(Matches(hint, R"(step(s)? out)"), shows.tallCover >= 1) << "a thug who steps out from behind a wall";
            EXPECT_EQ(Counted(hint, "step out").value_or(1), std::max(1, shows.tallCover)) << "thugs who step out";
            if (Matches(hint, R"(head (shows )?(above|over)|head shows)")) {
                EXPECT_GE(shows.lowCover, 1) << "a head over low cover";
            }
            if (Matches(hint, R"(\bruns?\b)")) {
                EXPECT_TRUE(row.value("haveToRun", false)) << "thugs who run";
            }
            for (const CoverWords& words : kCoverWords) {
                int pieces = 0;
                for (const std::string& kind : words.kinds) pieces += shows.coverKinds.count(kind) ? shows.coverKinds.at(kind) : 0;
                if (Matches(hint, words.one)) {
                    EXPECT_GE(pieces, 1) << "cover the hint names: " << words.one;
                }
                if (words.many && Matches(hint, words.many)) {
                    EXPECT_GE(pieces, 2) << "cover the hint names: " << words.many;
                }
            }
        }
    }
}

}  // namespace
}  // namespace cw::test
