// The profile's storage format: key names, read defaults, per-index keys and the accumulating
// operations, checked against the store itself.
#include "engine/core/World.h"
#include "engine/store/KeyValueStore.h"
#include "engine/store/ProfileStore.h"
#include "game/profile/AccessibilityPrefs.h"
#include "game/profile/AimSettings.h"
#include "game/profile/KillCamSetting.h"
#include "game/profile/LifetimeStats.h"
#include "game/profile/PlayerPrefsManager.h"
#include "tests/support/TempAssets.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>

namespace cw {
namespace {

// Each test gets an empty store in its own temporary folder. The settings classes are called
// through static functions that take no store, so the fixture makes this one the store in use. A
// test can then write through the gateway and read the raw entry by key, or the other way round.
class ProfileGateway : public ::testing::Test {
protected:
    void SetUp() override {
        store.Open(dir.path / "profile.db");
        // Without this the static calls would not reach the store that the tests inspect.
        ProfileStore::Use(&store);
    }

    // Members are destroyed in reverse order, so the folder declared first outlives the store
    // whose file lies in it.
    test::TempDir dir;
    KeyValueStore store;
    World world;  // the screen and quality settings the entries apply to; goes before the store
};

TEST_F(ProfileGateway, EmptyStoreReadsMissingValues) {
    EXPECT_EQ(PlayerPrefsManager::GetCash(), 0);
    EXPECT_EQ(PlayerPrefsManager::GetPlayerName(), "");
    EXPECT_EQ(PlayerPrefsManager::GetSensitivity(), 0.0f);
    EXPECT_EQ(PlayerPrefsManager::GetFirstRun(), 0);
    // These two checks rule out only the yes value; they do not fix which number a missing flag
    // reads as.
    EXPECT_NE(PlayerPrefsManager::GetIsGDPRSet(), PlayerPrefsManager::kYes);
    EXPECT_NE(PlayerPrefsManager::GetUnlockGun(0), PlayerPrefsManager::kYes);
    // Must come after all the reads above, since it shows that none of them wrote its default
    // back.
    EXPECT_TRUE(store.Keys().empty()) << "reads must not create entries";
}

// Every integer entry is written under the key of the key table, and read back from it.
TEST_F(ProfileGateway, IntegerEntriesUseTheirKeys) {
    // A null `set` marks an entry the test writes straight into the store, a null `get` one that
    // is checked only in the store.
    struct Row {
        const char* key;
        std::function<void(int)> set;
        std::function<int()> get;
    };
    using P = PlayerPrefsManager;
    const std::vector<Row> rows = {
        {"FirstRun2", P::SetFirstRun, P::GetFirstRun},
        {"IsGDPRSet", P::SetIsGDPRSet, P::GetIsGDPRSet},
        {"AmbientSound", P::SetAmbientSound, P::GetAmbientSound},
        {"AmbientMusic", P::SetAmbientMusic, P::GetAmbientMusic},
        {"Quality", P::SetQuality, P::GetQuality},
        {"Resolution", P::SetResolution, P::GetResolution},
        {"IsPlayerNameSet", P::SetIsPlayerNameSet, P::GetIsPlayerNameSet},
        {"Map", P::SetSMap, P::GetMap},
        {"GameDifficulty", P::SetGameDifficulty, P::GetGameDifficulty},
        {"CurrentLevelOfStoryOne", P::SetCurrentLevelOfStoryOne, P::GetCurrentLevelOfStoryOne},
        {"CurrentLevelOfStoryTwo", P::SetCurrentLevelOfStoryTwo, P::GetCurrentLevelOfStoryTwo},
        {"LevelsOfStory_One", P::SetLevelsOfStory_One, P::GetLevelsOfStory_One},
        {"LevelsOfStory_Two", P::SetLevelsOfStory_Two, P::GetLevelsOfStory_Two},
        {"CurrentlySelectedGun", P::SetCurrentlySelectedGun, P::GetCurrentlySelectedGun},
        {"CurrentlySelectedPlayer", P::SetCurrentlySelectedCharacter, P::GetCurrentlySelectedCharacter},
        {"CurrentlySelectedSkin", P::SetCurrentlySelectedSkinPref, P::GetCurrentlySelectedSkinPref},
        {"RateGame", P::SetRateGame, P::GetRateGame},
        {"SwipeTut", P::SetTutorials, P::GetTutorials},
        {"Next", P::SetNext, P::GetNext},
        {"GDPRValue", P::SetGDPRValue, nullptr},
        {"LevelsOfStory_Three", nullptr, P::GetLevelsOfStory_Three},
    };
    // Each row gets its own number, 12 for the first and 32 for the last of the 21, so a getter
    // that reads a neighbour's key cannot pass by chance.
    int value = 11;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.key);
        ++value;
        if (row.set) {
            row.set(value);
            EXPECT_EQ(store.Kind(row.key), ValueKind::Int);
            // The raw read pins the key. Comparing setter with getter alone would still pass if
            // both used the same wrong name.
            EXPECT_EQ(store.GetInt(row.key), value);
        } else {
            store.SetInt(row.key, value);
        }
        if (row.get) {
            EXPECT_EQ(row.get(), value);
        }
    }
    // Has to run before the name and sensitivity are set below, because those add two more keys to
    // the 21 counted here.
    EXPECT_EQ(store.Keys().size(), rows.size()) << "each operation touches its own key only";

    PlayerPrefsManager::SetPlayerName("  Agent 47  ");
    // The outer spaces come back unchanged: the name is stored without trimming.
    EXPECT_EQ(store.GetString("PlayerName"), "  Agent 47  ");
    PlayerPrefsManager::SetSensitivity(0.4f);
    EXPECT_EQ(store.Kind("Sensitivity"), ValueKind::Float);
    EXPECT_FLOAT_EQ(PlayerPrefsManager::GetSensitivity(), 0.4f);
}

TEST_F(ProfileGateway, PerIndexKeysAppendTheDecimalIndex) {
    // The index comes first, then the value. A two-digit index shows that the whole number is
    // appended: 12 gives UnlockGun12 and leaves UnlockGun1 and UnlockGun2 absent.
    PlayerPrefsManager::SetUnlockGun(12, 3);
    EXPECT_EQ(store.GetInt("UnlockGun12"), 3);
    EXPECT_FALSE(store.Has("UnlockGun1"));
    EXPECT_FALSE(store.Has("UnlockGun2"));
    EXPECT_EQ(PlayerPrefsManager::GetUnlockGun(12), 3);
    EXPECT_EQ(PlayerPrefsManager::GetUnlockGun(1), 0);

    PlayerPrefsManager::SetUnlockCharacter(4, 3);
    EXPECT_EQ(store.GetInt("UnlockCharacter4"), 3);
    // Only UnlockGun12 and UnlockCharacter4 exist, so reading the unset gun 1 above created no
    // entry.
    EXPECT_EQ(store.Keys().size(), 2u);
}

TEST_F(ProfileGateway, CashAndKillsAccumulate) {
    store.SetInt("Cash", 100);
    // SetCash adds to the balance instead of replacing it: 100 + 25 = 125, and adding 0 leaves
    // 125.
    PlayerPrefsManager::SetCash(25);
    EXPECT_EQ(PlayerPrefsManager::GetCash(), 125);
    PlayerPrefsManager::SetCash(0);
    EXPECT_EQ(PlayerPrefsManager::GetCash(), 125);
    PlayerPrefsManager::DeductCash(175);
    EXPECT_EQ(PlayerPrefsManager::GetCash(), -50) << "no floor at zero";

    PlayerPrefsManager::SetTotalEnemyKilled(0);
    EXPECT_EQ(store.Kind("TotalEnemyKilled"), ValueKind::Int) << "adding 0 creates the entry";
    // This setter adds as well: 0 + 1 + 1 reads 2.
    PlayerPrefsManager::SetTotalEnemyKilled(1);
    PlayerPrefsManager::SetTotalEnemyKilled(1);
    EXPECT_EQ(PlayerPrefsManager::GetTotalEnemyKilled(), 2);
}

// Sums beyond the 32-bit range stay at the range's end rather than wrapping to the other sign.
TEST_F(ProfileGateway, AccumulatingSaturatesAtThe32BitRange) {
    struct Case {
        const char* what;
        const char* key;
        int stored;
        std::function<void()> op;
        int expected;
    };
    // Each sum leaves the int range; INT_MAX - 5 + 10, for one, would pass the top by 5. Deducting
    // INT_MIN is the special case: its negation does not fit in an int, and 0 - INT_MIN is one
    // more than INT_MAX, so the result is held at INT_MAX.
    const std::vector<Case> cases = {
        {"cash over the top", "Cash", INT_MAX - 5, [] { PlayerPrefsManager::SetCash(10); }, INT_MAX},
        {"cash under the bottom", "Cash", INT_MIN + 5, [] { PlayerPrefsManager::DeductCash(10); }, INT_MIN},
        {"deducting the most negative amount", "Cash", 0, [] { PlayerPrefsManager::DeductCash(INT_MIN); }, INT_MAX},
        {"adding a negative amount", "Cash", INT_MIN + 1, [] { PlayerPrefsManager::SetCash(-2); }, INT_MIN},
        {"kills over the top", "TotalEnemyKilled", INT_MAX, [] { PlayerPrefsManager::SetTotalEnemyKilled(1); }, INT_MAX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Overwrites what the previous case left, as most cases share the Cash key.
        store.SetInt(c.key, c.stored);
        c.op();
        EXPECT_EQ(store.GetInt(c.key), c.expected);
    }
}

// The newer settings go through the gateway's entries by key and store exactly what profiles on
// disk hold: the same keys, kinds and values.
TEST_F(ProfileGateway, NewerSettingsKeepTheirKeysKindsAndValues) {
    AimSettings::SetScopedSensitivity(1.5f);
    AimSettings::SetInvertLookX(true);
    AimSettings::SetInvertLookY(false);
    AimSettings::SetZoomHold(true);
    AccessibilityPrefs::SetTextSize(2);
    AccessibilityPrefs::SetReticleColour(4);
    AccessibilityPrefs::SetReticleSize(1);
    AccessibilityPrefs::SetCaptions(true);
    AccessibilityPrefs::SetReducedMotion(true);
    KillCamSetting::SetOn(false);
    // The order is shots, hits, headshots, kills. Four different numbers make a swapped pair show
    // up, and on an empty profile the totals equal this one run.
    LifetimeStats::AddRun({5, 4, 2, 1});
    LifetimeStats::MarkLevelCompleted(1, 3);
    struct Row {
        const char* key;
        int value;
    };
    // Switches are stored as 3 for on and 0 for off. Completing level 3 leaves 4 in the story's
    // entry, which is bit 2 alone (1 << 2), and the count at the end reads that as one level.
    const Row ints[] = {{"InvertLookX", 3},       {"InvertLookY", 0},         {"ZoomHold", 3},      {"AccessTextSize", 2},
                        {"AccessReticleColour", 4}, {"AccessReticleSize", 1},   {"AccessCaptions", 3}, {"AccessReducedMotion", 3},
                        {"KillCam", 0},           {"LifetimeShots", 5},       {"LifetimeHits", 4},  {"LifetimeHeadshots", 2},
                        {"LifetimeKills", 1},     {"LifetimeLevelsStoryOne", 4}};
    for (const Row& row : ints) {
        SCOPED_TRACE(row.key);
        EXPECT_EQ(store.Kind(row.key), ValueKind::Int);
        EXPECT_EQ(store.GetInt(row.key), row.value);
    }
    EXPECT_EQ(store.Kind("ScopedSensitivity"), ValueKind::Float);
    EXPECT_FLOAT_EQ(store.GetReal("ScopedSensitivity"), 1.5f);
    // The extra one is ScopedSensitivity, the only float: 14 + 1 = 15 keys. A setting that wrote a
    // second entry would break this.
    EXPECT_EQ(store.Keys().size(), std::size(ints) + 1);
    EXPECT_FALSE(KillCamSetting::IsOn());
    EXPECT_TRUE(AccessibilityPrefs::GetReducedMotion());
    EXPECT_EQ(LifetimeStats::CountLevelsCompleted(1), 1);
}

// The entries cover an int, a string, a float and a per-index key, so a wipe that handled only
// some kinds would leave something behind.
TEST_F(ProfileGateway, DeleteAllDataRemovesEveryEntry) {
    PlayerPrefsManager::SetFirstRun(3);
    PlayerPrefsManager::SetPlayerName("Agent");
    PlayerPrefsManager::SetSensitivity(0.4f);
    PlayerPrefsManager::SetUnlockGun(0, 3);
    PlayerPrefsManager::DeleteAllData();
    EXPECT_TRUE(store.Keys().empty());
    // After the wipe the entry reads as it does in a new profile, 0 and not the 3 set above.
    EXPECT_EQ(PlayerPrefsManager::GetFirstRun(), 0);
}

}  // namespace
}  // namespace cw
