// A player whose disk is full, whose data folder cannot be used, or whose profile holds one bad
// entry still finds his progress (or, when nothing can be read, a playable first run), and is told
// plainly when this run cannot be saved.
#include "engine/core/Log.h"
#include "game/profile/LifetimeStats.h"
#include "game/profile/PlayerPrefsManager.h"
#include "tests/game/profile/BootSession.h"
#include "tests/support/FaultyDisk.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>

namespace cw {
namespace {

namespace fs = std::filesystem;
using P = PlayerPrefsManager;

constexpr const char* kPanel = "Canvas/GDPRPanel";
constexpr const char* kRelevant = "Canvas/GDPRPanel/Frame/RelevantButton";
constexpr const char* kDialog = "Canvas/InfoDialoge/Menu";
constexpr const char* kDialogText = "Canvas/InfoDialoge/Menu/Panel/Message";

// Every test here works on the one data folder that session owns. Tests that loop over cases close
// the session and wipe that folder between passes, so no case inherits the profile of the one
// before.
class ProfileRecoveryTest : public ::testing::Test {
protected:
    fs::path ProfileFile() const { return session.data.path / "profile.db"; }

    // A profile a player built over some sessions: consent answered, cash earned, levels unlocked.
    void PlaySomeSessions() {
        session.Launch();
        session.Do({{"boot", true}});
        session.Do({{"click", kRelevant}});
        // These values differ from the first-run ones (cash 100, level 1, "Agent", character 0),
        // so a profile that was lost or replaced shows up at once. LifetimeShots is kept above
        // LifetimeHits because a later case relies on 40 shots being the ceiling for hits.
        session.Do({{"set_prefs",
                     {{"Cash", 3200}, {"LevelsOfStory_One", 7}, {"PlayerName", "Vera"}, {"CurrentlySelectedPlayer", 2},
                      {"LifetimeShots", 40}, {"LifetimeHits", 30}}}});
        session.Close();
    }

    // Works for an established profile and for a first run alike, since consent is clicked only
    // when the panel shows. The ASSERT at the end leaves this helper only, so a caller goes on
    // with its own checks after a failure.
    void BootToTheMenus() {
        session.Launch();
        session.Do({{"boot", true}});
        if (session.Active(kPanel)) session.Do({{"click", kRelevant}});
        // The loading screen stays for 3 seconds, so 3.5 is enough to be past it and in the menu
        // scene.
        session.Do({{"seconds", 3.5}});
        ASSERT_EQ(session.SceneName(), "Menus");
    }

    // A closed dialog gives a marker text instead of a failed lookup, so the caller's comparison
    // fails with a readable message.
    std::string DialogText() {
        if (!session.Active(kDialog)) return "(no dialog)";
        return session.Do({{"text", {kDialogText}}})[kDialogText].get<std::string>();
    }

    // Every entry, as stored, but "Next" (written at every boot).
    std::map<std::string, std::string> Entries() {
        // The ordered map makes two snapshots comparable with ==, whatever order the store lists
        // its keys in.
        std::map<std::string, std::string> all;
        for (const std::string& key : session.Store().Keys())
            if (key != "Next") all[key] = session.Store().Read(key).Describe();
        return all;
    }

    test::BootSession session;
};

// --- the disk or the folder cannot take the profile -----------------------------------------------

TEST_F(ProfileRecoveryTest, AnIntactProfileOnADiskThatCannotBeWrittenIsPlayedAndThePlayerIsTold) {
    using Fault = test::FaultyDisk::Fault;
    const std::vector<std::pair<Fault, std::string>> faults = {{Fault::Full, "the disk is full"},
                                                               {Fault::ReadOnly, "the data folder is read-only"}};
    for (const auto& [fault, why] : faults) {
        SCOPED_TRACE(why);
        session.Close();
        fs::remove_all(session.data.path);
        // The profile is built while the disk still works; the fault begins only afterwards, so
        // the file itself is intact.
        PlaySomeSessions();
        {
            test::FaultyDisk disk(fault);
            BootToTheMenus();
            EXPECT_EQ(P::GetCash(), 3200);
            EXPECT_EQ(P::GetLevelsOfStory_One(), 7);
            EXPECT_EQ(P::GetPlayerName(), "Vera");
            EXPECT_EQ(P::GetIsGDPRSet(), 3) << "the consent panel does not come back";
            EXPECT_EQ(DialogText(), "Progress will not be saved this run: " + why + ".");
            // SetCash adds to the balance instead of replacing it: 3200 + 500 = 3700.
            P::SetCash(500);
            EXPECT_EQ(P::GetCash(), 3700) << "the session's changes count while it lasts";
            // The session is closed while the fault still holds, so anything written on closing
            // meets the bad disk too and cannot slip the 3700 into the file.
            session.Close();
        }
        // Launched without a boot, so the cash read next is what the file holds and not something
        // the boot scene set.
        session.Launch();
        EXPECT_EQ(P::GetCash(), 3200) << "the file is as the last session that could save left it";
    }
}

TEST_F(ProfileRecoveryTest, AProfileThatCannotBeReadStartsAPlayableFirstRun) {
    struct Case {
        const char* name;
        std::function<void(const fs::path& folder)> make;
        const char* why;
    };
    // Each maker starts from a path that does not exist. The first puts a plain file where the
    // folder belongs; the others create the folder and occupy the name profile.db with something
    // that is not a database. The last column is only a part of the expected message.
    const std::vector<Case> cases = {
        {"the data folder is a file", [](const fs::path& folder) { std::ofstream(folder) << "x"; }, "is a file"},
        {"profile.db is a folder", [](const fs::path& folder) { fs::create_directories(folder / "profile.db"); },
         "profile.db in the data folder is a folder"},
        {"profile.db is a pipe",
         [](const fs::path& folder) {
             fs::create_directories(folder);
             // Opening a pipe for reading normally waits until someone writes to it, so this case
             // also shows that the launch does not hang on one.
             ASSERT_EQ(mkfifo((folder / "profile.db").c_str(), 0600), 0);
         },
         "profile.db in the data folder is not a plain file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        session.Close();
        fs::remove_all(session.data.path);
        c.make(session.data.path);
        BootToTheMenus();
        EXPECT_EQ(P::GetCash(), 100);
        EXPECT_EQ(P::GetLevelsOfStory_One(), 1) << "level 1 is playable";
        EXPECT_EQ(P::GetIsPlayerNameSet(), 3) << "the name is not asked for";
        const std::string text = DialogText();
        // rfind with position 0 can match only at the very start, so this checks for a prefix; the
        // reason that follows varies by case.
        EXPECT_EQ(text.rfind("Progress will not be saved this run: ", 0), 0u) << text;
        EXPECT_NE(text.find(c.why), std::string::npos) << text;
        EXPECT_NE(text.find("could not be read either"), std::string::npos) << text;
        session.Do({{"click", "Canvas/InfoDialoge/Menu/Panel/CloseButton"}});
        // A fresh load of the menu scene gives it the occasion to show the message again.
        session.Do({{"load", "Menus"}});
        session.Frames(2);
        EXPECT_FALSE(session.Active(kDialog)) << "told once a run, not on every visit";
        session.Close();
        fs::remove_all(session.data.path);
    }
}

// --- one bad entry ------------------------------------------------------------------------------

TEST_F(ProfileRecoveryTest, OneBadEntryIsMendedAndNothingElseIsTouched) {
    struct Row {
        const char* key;
        const char* kindAndValue;  // SQL for the row's kind and value columns
        std::function<Json()> read;
        Json expected;
    };
    // The readers are functions so that they run after the damaged profile has booted. Wrapping
    // the results in Json lets one table hold numbers, floats and names.
    const auto firstRun = [] { return Json(P::GetFirstRun()); };
    const auto sensitivity = [] { return Json(P::GetSensitivity()); };
    const auto levels = [] { return Json(P::GetLevelsOfStory_One()); };
    const auto cash = [] { return Json(P::GetCash()); };
    // Kind 1 is an integer, 2 a float kept as its 32-bit pattern, 3 a text. Numbers beyond the int
    // range are clamped, not cut: 2147483648 cash becomes 2147483647, and 4294967303 levels, which
    // cut to 32 bits would be a believable 7, becomes 2147483647 as well. A value of the wrong
    // kind falls back to the first-run value. Some entries fit an int and are still impossible: no
    // such character exists, so 0 is chosen, and hits cannot exceed the 40 shots.
    const std::vector<Row> rows = {
        {"FirstRun2", "3, 'yes'", firstRun, 3},
        {"FirstRun2", "1, 2.5", firstRun, 3},
        {"FirstRun2", "1, NULL", firstRun, 3},
        {"FirstRun2", "1, x'03'", firstRun, 3},
        {"Cash", "1, 2147483648", cash, 2147483647},
        {"Cash", "1, -99999999999", cash, -2147483647 - 1},
        {"Cash", "3, 'lots'", cash, 100},
        {"Sensitivity", "2, 2143289344", sensitivity, 0.4f},  // NaN
        {"Sensitivity", "2, 2139095040", sensitivity, 0.4f},  // +infinity
        {"Sensitivity", "2, 1e300", sensitivity, 0.4f},
        {"Sensitivity", "1, 1", sensitivity, 0.4f},
        {"LevelsOfStory_One", "1, 0", levels, 1},
        {"LevelsOfStory_One", "1, -4", levels, 1},
        {"LevelsOfStory_One", "1, 4294967303", levels, 2147483647},
        {"CurrentlySelectedPlayer", "1, 2147483647", [] { return Json(P::GetCurrentlySelectedCharacter()); }, 0},
        {"IsGDPRSet", "1, 4294967299", [] { return Json(P::GetIsGDPRSet()); }, 0},  // cut to 32 bits it is 3
        {"PlayerName", "1, 7", [] { return Json(P::GetPlayerName()); }, "Agent"},
        {"LifetimeHits", "1, 2147483647", [] { return Json(LifetimeStats::GetTotals().hits); }, 40},
        {"LifetimeShots", "1, -5", [] { return Json(LifetimeStats::GetTotals().shots); }, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.key) + " = " + row.kindAndValue);
        session.Close();
        fs::remove_all(session.data.path);
        PlaySomeSessions();
        session.Launch();
        // This snapshot is taken before any boot and the later one after a boot, so their equality
        // also shows that booting an established profile rewrites nothing else.
        std::map<std::string, std::string> before = Entries();
        session.Close();

        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(ProfileFile().c_str(), &db), SQLITE_OK);
        // SQLite never holds a TEXT and a BLOB to be equal, so the cast decides which existing row
        // is replaced. OR REPLACE also serves keys the played sessions may not have stored.
        const std::string sql = std::string("INSERT OR REPLACE INTO entries VALUES (CAST('") + row.key +
                                "' AS BLOB), " + row.kindAndValue + ")";
        ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql;
        sqlite3_close(db);

        // Drops the lines logged so far, so that only this launch and boot can satisfy the check
        // on the log below.
        Log::TakeLines();
        session.Launch();
        session.Do({{"boot", true}});
        // A consent flag that reads as unanswered asks again; nothing else brings the panel back.
        if (std::string(row.key) != "IsGDPRSet") {
            EXPECT_FALSE(session.Active(kPanel)) << "the profile was not taken for a fresh install";
        }
        // The value is read before the log is taken, so a complaint made only at the moment of
        // reading counts too.
        const Json got = row.read();
        if (row.expected.is_number_float()) {
            EXPECT_FLOAT_EQ(got.get<float>(), row.expected.get<float>());
        } else {
            EXPECT_EQ(got, row.expected);
        }
        const std::vector<std::string> lines = Log::TakeLines();
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
            return line.find(std::string("\"") + row.key + "\"") != std::string::npos ||
                   line.find("LifetimeStats") != std::string::npos;
        })) << "the log names the entry";

        std::map<std::string, std::string> after = Entries();
        // The damaged entry may rightly differ between the snapshots, so it is left out of both.
        before.erase(row.key);
        after.erase(row.key);
        EXPECT_EQ(after, before) << "every other entry is as it was";
    }
}

}  // namespace
}  // namespace cw
