// Fuzzes the reading of the profile's entries as another program may have left them: the input
// is a list of rows (which key, the kind the row claims, what SQLite holds in its value), written
// straight into the store's file; then every entry is read through the profile. A read must never
// crash, a checked entry must read within its range, and once mended it must read the same again
// without another mend.
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/store/KeyValueStore.h"
#include "engine/store/ProfileStore.h"
#include "fuzz/FuzzSupport.h"
#include "game/profile/LifetimeStats.h"
#include "game/profile/PlayerPrefsManager.h"

#include <sqlite3.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

using P = cw::PlayerPrefsManager;

const std::vector<std::string>& Keys() {
    static const std::vector<std::string> keys = {
        P::FirstRunPref, P::IsGDPRSetPref, P::GDPRValuePref, P::AmbientSoundPref, P::AmbientMusicPref, P::QualityPref,
        P::ResolutionPref, P::IsPlayerNameSetPref, P::PlayerNamePref, P::CashPref, P::TotalEnemyKilledPref, P::MapPref,
        P::GameDifficultyPref, P::CurrentLevelOfStoryOnePref, P::CurrentLevelOfStoryTwoPref, P::LevelsOfStory_OnePref,
        P::LevelsOfStory_TwoPref, P::LevelsOfStory_ThreePref, P::CurrentlySelectedGunPref,
        P::CurrentlySelectedCharacterPref, P::CurrentlySelectedSkinPref, P::RateGamePref, P::SensitivityPref,
        P::TutorialPref, P::NextPref, "UnlockGun0", "UnlockGun12", "UnlockCharacter4", "UnlockCharacter07",
        cw::LifetimeStats::ShotsPref, cw::LifetimeStats::HitsPref, cw::LifetimeStats::HeadshotsPref,
        cw::LifetimeStats::KillsPref, cw::LifetimeStats::LevelsStoryOnePref, "InputBindings", "SomethingElse"};
    return keys;
}

[[noreturn]] void Fail(const std::string& why) {
    std::fprintf(stderr, "%s\n", why.c_str());
    std::abort();
}

// Every read the game makes of the profile, in one pass; what they read, as text.
std::string ReadEverything() {
    std::string seen;
    const auto add = [&](const std::string& name, const std::string& value) { seen += name + "=" + value + ";"; };
    // The integer entries as integers (the name and the sensitivity are read by their own kind).
    for (const std::string& key : Keys())
        if (key != P::PlayerNamePref && key != P::SensitivityPref) add(key + "#int", std::to_string(P::ReadCheckedInt(key)));
    add("Sensitivity", std::to_string(P::GetSensitivity()));
    add("PlayerName", P::GetPlayerName());
    add("gun", std::to_string(P::GetUnlockGun(0)));
    const cw::RunFigures totals = cw::LifetimeStats::GetTotals();
    add("totals", std::to_string(totals.shots) + "/" + std::to_string(totals.hits) + "/" + std::to_string(totals.headshots));
    add("levels", std::to_string(cw::LifetimeStats::CountLevelsCompleted(1)));
    for (const std::string& key : Keys()) add(key + "#stored", cw::ProfileStore::Read(key).Describe());
    return seen;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const cw::fuzz::FuzzFolder folder("profile-values");
    // The profile store, like every service, belongs to a world: one for the whole run.
    static cw::World world;
    static const bool quiet = (cw::Log::SetEcho(false), true);
    (void)quiet;
    static cw::KeyValueStore store;
    static sqlite3* raw = nullptr;
    if (!raw) {
        store.Open(folder.path / "profile.db");
        cw::ProfileStore::Use(&store);
        sqlite3_open((folder.path / "profile.db").c_str(), &raw);
    }
    store.DeleteAll();

    // Rows: key, claimed kind, value's type, then 8 bytes of number or a length and the bytes.
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(raw, "INSERT OR REPLACE INTO entries VALUES (?1, ?2, ?3)", -1, &insert, nullptr);
    std::size_t at = 0;
    while (at + 3 <= size) {
        const std::string& key = Keys()[data[at] % Keys().size()];
        const int kind = data[at + 1] % 5;
        const int type = data[at + 2] % 5;
        at += 3;
        sqlite3_bind_blob(insert, 1, key.data(), int(key.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int(insert, 2, kind);
        if (type <= 1) {
            if (at + 8 > size) break;
            std::int64_t bits = 0;
            std::memcpy(&bits, data + at, 8);
            at += 8;
            if (type == 0) sqlite3_bind_int64(insert, 3, bits);
            else sqlite3_bind_double(insert, 3, std::bit_cast<double>(bits));
        } else if (type <= 3) {
            const std::size_t length = at < size ? std::min<std::size_t>(data[at], size - at - 1) : 0;
            const char* bytes = reinterpret_cast<const char*>(data + at + 1);
            at += 1 + length;
            if (type == 2) sqlite3_bind_text(insert, 3, bytes, int(length), SQLITE_TRANSIENT);
            else sqlite3_bind_blob(insert, 3, bytes, int(length), SQLITE_TRANSIENT);
        } else {
            sqlite3_bind_null(insert, 3);
        }
        sqlite3_step(insert);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);

    const std::string first = ReadEverything();
    cw::Log::TakeLines();
    const std::string second = ReadEverything();
    const std::vector<std::string> lines = cw::Log::TakeLines();
    if (first != second) Fail("a mended profile reads differently the second time:\n" + first + "\n" + second);
    for (const std::string& line : lines)
        if (line.find("mended") != std::string::npos) Fail("an entry was mended twice: " + line);

    if (cw::ProfileStore::HasKey(P::LevelsOfStory_OnePref) && P::GetLevelsOfStory_One() < 1) Fail("level 1 is locked");
    if (cw::ProfileStore::HasKey(P::SensitivityPref)) {
        const float s = P::GetSensitivity();
        if (!std::isfinite(s) || s <= 0.0f) Fail("an unplayable sensitivity");
    }
    if (P::GetCurrentlySelectedCharacter() < 0 || P::GetCurrentlySelectedCharacter() > 1023) Fail("a character index past the screens");
    const cw::RunFigures totals = cw::LifetimeStats::GetTotals();
    if (totals.hits > totals.shots || totals.headshots > totals.hits || totals.shots < 0) Fail("lifetime figures out of step");
    return 0;
}
