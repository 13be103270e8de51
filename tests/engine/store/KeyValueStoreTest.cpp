// ctest label: threaded (meets other threads: checked again under ThreadSanitizer)
#include "engine/store/KeyValueStore.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cctype>
#include <cstdint>
#include <fstream>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "tests/support/FaultyDisk.h"

namespace cw {
namespace {

namespace fs = std::filesystem;

// Gives each test a folder of its own and a store path two levels further down. SetUp makes
// neither level, so a test that writes to the path without a store must create the folders first.
class KeyValueStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(name.begin(), name.end(), '/', '_');  // parameterised names hold '/'
        // The process id keeps test programs running at the same time apart, and the test name
        // keeps the tests of one program apart.
        folder = fs::temp_directory_path() / ("crosswind-store-" + std::to_string(getpid()) + "-" + name);
        // An earlier run with the same process id may have left files here. A missing folder is no
        // error.
        fs::remove_all(folder);
        file = folder / "saves" / "store.db";  // a folder that does not exist yet
        Log::TakeLines();
    }
    void TearDown() override {
        // With an error code given, a failed removal does not throw out of TearDown.
        std::error_code ec;
        fs::remove_all(folder, ec);
    }

    // Files in the store's folder whose name starts with `prefix`.
    std::vector<fs::path> FilesStartingWith(const std::string& prefix) const {
        std::vector<fs::path> found;
        // The iterator throws when the folder is missing, so call this only after a store has
        // opened there or the folder was made. Matches come in no fixed order, and the -wal and
        // -shm files count too when their names start with the prefix.
        for (const auto& entry : fs::directory_iterator(file.parent_path()))
            if (entry.path().filename().string().rfind(prefix, 0) == 0) found.push_back(entry.path());
        return found;
    }

    fs::path folder;
    fs::path file;
};

// Compares the stored patterns, because == calls a NaN different from itself and -0.0f equal to
// 0.0f.
bool SameBits(float a, float b) { return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b); }

// ---- Values ---------------------------------------------------------------------------------

TEST_F(KeyValueStoreTest, EachKindReadsBackExactly) {
    KeyValueStore store;
    ASSERT_TRUE(store.Open(file));
    const std::int32_t ints[] = {0, -1, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()};
    const float floats[] = {0.5f, -0.0f, std::numeric_limits<float>::infinity(), std::numeric_limits<float>::denorm_min(),
                            std::numeric_limits<float>::quiet_NaN(), 123456.789f};
    for (std::size_t i = 0; i < std::size(ints); ++i) ASSERT_TRUE(store.SetInt("int" + std::to_string(i), ints[i]));
    for (std::size_t i = 0; i < std::size(floats); ++i) ASSERT_TRUE(store.SetReal("float" + std::to_string(i), floats[i]));
    ASSERT_TRUE(store.SetString("text", "Crosswind"));

    // Read back after reopening too: what matters is what the file holds.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass == 0 ? "same session" : "after reopen");
        for (std::size_t i = 0; i < std::size(ints); ++i) {
            EXPECT_EQ(store.GetInt("int" + std::to_string(i)), ints[i]);
            EXPECT_EQ(store.Kind("int" + std::to_string(i)), ValueKind::Int);
        }
        for (std::size_t i = 0; i < std::size(floats); ++i) {
            EXPECT_TRUE(SameBits(store.GetReal("float" + std::to_string(i)), floats[i])) << floats[i];
            EXPECT_EQ(store.Kind("float" + std::to_string(i)), ValueKind::Float);
        }
        EXPECT_EQ(store.GetString("text"), "Crosswind");
        EXPECT_EQ(store.Kind("text"), ValueKind::Text);
        // Closing and opening again makes the second pass read what reached the file. The reopen
        // after that pass only shows that the file still opens.
        store.Close();
        ASSERT_TRUE(store.Open(file));
    }
}

TEST_F(KeyValueStoreTest, MissingAndOtherKindReadAsDefaults) {
    KeyValueStore store;
    ASSERT_TRUE(store.Open(file));
    ASSERT_TRUE(store.SetInt("i", 7));
    ASSERT_TRUE(store.SetReal("f", 2.5f));
    ASSERT_TRUE(store.SetString("t", "seven"));

    struct Case { const char* key; bool readsInt, readsFloat, readsText; };
    const Case cases[] = {
        {"i", true, false, false}, {"f", false, true, false}, {"t", false, false, true}, {"nothing", false, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(store.GetInt(c.key), c.readsInt ? 7 : 0);
        EXPECT_EQ(store.GetReal(c.key), c.readsFloat ? 2.5f : 0.0f);
        EXPECT_EQ(store.GetString(c.key), c.readsText ? "seven" : "");
        // Has asks only whether the key exists, so it is true for "t" even though GetInt and
        // GetReal give their defaults there.
        EXPECT_EQ(store.Has(c.key), c.readsInt || c.readsFloat || c.readsText);
    }
    EXPECT_EQ(store.Kind("nothing"), ValueKind::Missing);
}

TEST_F(KeyValueStoreTest, SettingAnotherKindReplacesTheEntry) {
    KeyValueStore store;
    ASSERT_TRUE(store.Open(file));
    ASSERT_TRUE(store.SetInt("Level", 12));
    ASSERT_TRUE(store.SetString("Level", "twelve"));
    EXPECT_EQ(store.Kind("Level"), ValueKind::Text);
    EXPECT_EQ(store.GetInt("Level"), 0);
    ASSERT_TRUE(store.SetReal("Level", 1.25f));
    EXPECT_EQ(store.Kind("Level"), ValueKind::Float);
    EXPECT_EQ(store.GetString("Level"), "");
    EXPECT_EQ(store.GetReal("Level"), 1.25f);
    // Three writes of three kinds leave one entry: the kind is not part of the key.
    EXPECT_EQ(store.Keys(), std::vector<std::string>{"Level"});
}

TEST_F(KeyValueStoreTest, EveryByteOfKeysAndTextsSurvives) {
    std::string everyByte;
    // Starts at 1 because the zero byte has its own sample, "before\0after". That one needs its
    // length of 12 (6 + 1 + 5) spelled out, or the string would end at the zero.
    for (int b = 1; b < 256; ++b) everyByte += char(b);
    const std::vector<std::string> samples = {
        "",
        "it's \"quoted\"; DROP TABLE entries; --",
        "?1 :name @x $y %s \\ '",
        std::string(10000, 'x') + "end",
        everyByte,
        std::string("before\0after", 12),
        "Zoë — 狙撃手 🎯",
        "\xff\xfe not utf-8 \xc3",
    };
    KeyValueStore store;
    ASSERT_TRUE(store.Open(file));
    for (std::size_t i = 0; i < samples.size(); ++i) {
        // Each sample is a key whose value is the next sample, and the last one wraps round to the
        // first, so each serves once as key and once as value. The empty string is a valid key
        // here.
        ASSERT_TRUE(store.SetString(samples[i], samples[(i + 1) % samples.size()]));
        // The same texts under plain keys show whether a failure lies in the value or in the key.
        ASSERT_TRUE(store.SetString("value" + std::to_string(i), samples[i]));
    }
    store.Close();
    ASSERT_TRUE(store.Open(file));
    for (std::size_t i = 0; i < samples.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(store.GetString(samples[i]), samples[(i + 1) % samples.size()]);
        EXPECT_EQ(store.GetString("value" + std::to_string(i)), samples[i]);
    }
    // Keys are told apart by every byte: a prefix or a NUL-cut copy is another key.
    EXPECT_FALSE(store.Has("before"));
    // This is the long sample without its "end", so a key cut off at 10000 bytes would be found
    // here.
    EXPECT_FALSE(store.Has(std::string(10000, 'x')));
    std::vector<std::string> keys = store.Keys();
    for (const std::string& sample : samples) EXPECT_EQ(std::count(keys.begin(), keys.end(), sample), 1);
    // The 8 samples and the 8 "value" keys make 16, so no two keys fell together and none was
    // added.
    EXPECT_EQ(keys.size(), samples.size() * 2);
}

TEST_F(KeyValueStoreTest, DeleteRemovesOneOrAllAndLastsAcrossReopen) {
    KeyValueStore store;
    ASSERT_TRUE(store.Open(file));
    ASSERT_TRUE(store.SetInt("b", 2));
    ASSERT_TRUE(store.SetInt("a", 1));
    ASSERT_TRUE(store.SetString("c", "3"));
    // Written as b, a, c and listed as a, b, c: Keys gives sorted order, not the order of writing.
    EXPECT_EQ(store.Keys(), (std::vector<std::string>{"a", "b", "c"}));

    ASSERT_TRUE(store.Delete("b"));
    // Deleting a key that does not exist counts as success, so callers need not ask Has first.
    EXPECT_TRUE(store.Delete("never there"));
    EXPECT_FALSE(store.Has("b"));
    EXPECT_EQ(store.GetInt("b"), 0);
    store.Close();
    ASSERT_TRUE(store.Open(file));
    EXPECT_EQ(store.Keys(), (std::vector<std::string>{"a", "c"}));

    ASSERT_TRUE(store.DeleteAll());
    EXPECT_TRUE(store.Keys().empty());
    ASSERT_TRUE(store.SetInt("a", 9));  // still usable afterwards
    store.Close();
    ASSERT_TRUE(store.Open(file));
    EXPECT_EQ(store.Keys(), std::vector<std::string>{"a"});
    EXPECT_EQ(store.GetInt("a"), 9);
}

// Reads are answered from memory once made: every kind of write, after a read of the same key
// (or of a missing one), shows in the next read.
TEST_F(KeyValueStoreTest, AReadAfterAnyWriteSeesTheWrite) {
    KeyValueStore store;
    ASSERT_TRUE(store.Open(file));
    struct Step {
        const char* write;
        std::function<bool(KeyValueStore&)> apply;
        ValueKind kind;
        // 0 wherever the entry is not of integer kind: the float 1.5 reads as 0 here, not as 1.
        std::int32_t asInt;
        const char* asText;
    };
    const Step steps[] = {
        {"int set on a missing key", [](KeyValueStore& s) { return s.SetInt("k", 4); }, ValueKind::Int, 4, ""},
        {"int changed", [](KeyValueStore& s) { return s.SetInt("k", 5); }, ValueKind::Int, 5, ""},
        {"text in place of the int", [](KeyValueStore& s) { return s.SetString("k", "five"); }, ValueKind::Text, 0, "five"},
        {"deleted", [](KeyValueStore& s) { return s.Delete("k"); }, ValueKind::Missing, 0, ""},
        {"float set", [](KeyValueStore& s) { return s.SetReal("k", 1.5f); }, ValueKind::Float, 0, ""},
        {"everything deleted", [](KeyValueStore& s) { return s.DeleteAll(); }, ValueKind::Missing, 0, ""},
        {"int set after a reopen", [&](KeyValueStore& s) {
             s.Close();
             return s.Open(file) && s.SetInt("k", 7);
         }, ValueKind::Int, 7, ""},
    };
    for (const Step& step : steps) {
        // The two reads below put the present answer in memory, "missing" on the first step. If a
        // write left that answer standing, the checks after it would still see the old kind or
        // value. The steps run on one store and build on each other, so their order matters.
        SCOPED_TRACE(step.write);
        (void)store.GetInt("k");
        (void)store.Kind("k");
        ASSERT_TRUE(step.apply(store));
        EXPECT_EQ(store.Kind("k"), step.kind);
        EXPECT_EQ(store.GetInt("k"), step.asInt);
        EXPECT_EQ(store.GetString("k"), step.asText);
    }
}


// A store whose file cannot be made runs this session in memory: every write says it was not
// saved, yet reads back, so the game stays playable; nothing is left on disk.
TEST_F(KeyValueStoreTest, StoreThatCannotOpenRunsInMemoryAndSaysWhy) {
    // The folder would have to be made under a plain file.
    fs::create_directories(folder);
    std::ofstream(folder / "blocker") << "x";
    KeyValueStore store;
    // Open returns whether the store saves, not whether it can be used. False together with IsOpen
    // true means a session in memory.
    EXPECT_FALSE(store.Open(folder / "blocker" / "store.db"));
    EXPECT_TRUE(store.IsOpen());
    EXPECT_FALSE(store.IsSaving());
    // Nothing could be read from disk, which tells this session from one that plays on a profile
    // it has read but cannot write.
    EXPECT_FALSE(store.ReadSavedEntries());
    EXPECT_NE(store.WhyNotSaving().find("is a file"), std::string::npos) << store.WhyNotSaving();
    EXPECT_FALSE(store.SetInt("a", 1)) << "a write kept in memory is not reported as saved";
    EXPECT_FALSE(store.SetString("b", "x"));
    EXPECT_EQ(store.GetInt("a"), 1);
    EXPECT_EQ(store.GetString("b"), "x");
    // The deletion takes effect all the same, as the next line shows. False speaks only of the
    // disk.
    EXPECT_FALSE(store.Delete("a"));
    EXPECT_EQ(store.Kind("a"), ValueKind::Missing);
    EXPECT_FALSE(store.DeleteAll());
    EXPECT_TRUE(store.Keys().empty());
    EXPECT_TRUE(fs::is_regular_file(folder / "blocker"));
}

// ---- A disk that cannot take the profile ---------------------------------------------------------

// A full disk or a read-only folder must not cost the player his profile: it is read into memory,
// the session plays on it, and the file is left exactly as it was.
TEST_F(KeyValueStoreTest, AnIntactFileThatCannotBeWrittenIsReadAndLeftAsItWas) {
    using Fault = test::FaultyDisk::Fault;
    const std::vector<std::pair<Fault, std::string>> faults = {{Fault::Full, "the disk is full"},
                                                               {Fault::ReadOnly, "the data folder is read-only"}};
    for (const auto& [fault, words] : faults) {
        SCOPED_TRACE(words);
        // Each fault starts without the file of the one before.
        fs::remove_all(folder);
        {
            KeyValueStore store;
            ASSERT_TRUE(store.Open(file));
            ASSERT_TRUE(store.SetInt("Cash", 3200));
            ASSERT_TRUE(store.SetString("PlayerName", "Vera"));
        }
        {
            // Made before the store and so destroyed after it: the store also closes while the
            // fault is in force. The fault ends with this block, and the store opened below meets
            // a working disk.
            test::FaultyDisk disk(fault);
            KeyValueStore store;
            EXPECT_FALSE(store.Open(file));
            EXPECT_TRUE(store.IsOpen());
            EXPECT_FALSE(store.IsSaving());
            // True although Open failed: the entries came from the file, and only writing is
            // impossible.
            EXPECT_TRUE(store.ReadSavedEntries());
            EXPECT_EQ(store.WhyNotSaving(), words);
            EXPECT_EQ(store.GetInt("Cash"), 3200);
            EXPECT_EQ(store.GetString("PlayerName"), "Vera");
            EXPECT_FALSE(store.SetInt("Cash", 3300));
            EXPECT_EQ(store.GetInt("Cash"), 3300) << "the session's change is kept in memory";
        }
        KeyValueStore store;
        ASSERT_TRUE(store.Open(file));
        // 3200 and not 3300: the change made during the faulty session never reached the file.
        EXPECT_EQ(store.GetInt("Cash"), 3200);
        EXPECT_TRUE(FilesStartingWith("store.db.corrupt-").empty()) << "an intact file is never taken for damage";
    }
}

TEST_F(KeyValueStoreTest, ADiskThatFillsDuringTheSessionKeepsEveryEntryInMemory) {
    // In place before the store opens and destroyed after it. It starts without a fault, so the
    // first write reaches the file and the disk fills only in mid-session.
    test::FaultyDisk disk(test::FaultyDisk::Fault::None);
    KeyValueStore store;
    ASSERT_TRUE(store.Open(file));
    ASSERT_TRUE(store.SetInt("Cash", 3200));
    // Kept to show below that a write which failed on disk still counts as a change.
    const std::uint64_t before = store.Changes();
    disk.Set(test::FaultyDisk::Fault::Full);
    EXPECT_FALSE(store.SetInt("LevelsOfStory_One", 8));
    EXPECT_FALSE(store.IsSaving());
    EXPECT_EQ(store.WhyNotSaving(), "the disk is full");
    EXPECT_EQ(store.GetInt("Cash"), 3200);
    EXPECT_EQ(store.GetInt("LevelsOfStory_One"), 8) << "the write that found the disk full is not lost";
    EXPECT_GT(store.Changes(), before);
    disk.Set(test::FaultyDisk::Fault::None);
    // Closing gives up what was held only in memory. The reopened store shows the file as it was
    // before the disk filled: Cash is there, the later key is not.
    store.Close();
    ASSERT_TRUE(store.Open(file));
    EXPECT_EQ(store.GetInt("Cash"), 3200);
    EXPECT_FALSE(store.Has("LevelsOfStory_One"));
}

// Where the file should be lies something no store can use: the session runs on nothing, in
// memory, and the thing is left alone (a pipe is never read: it would wait for ever).
TEST_F(KeyValueStoreTest, APathThatIsNoFileRunsOnNothingAndIsLeftAlone) {
    struct Case {
        const char* name;
        // A plain function pointer, so the lambdas below cannot capture anything and get the path
        // as their argument.
        void (*make)(const fs::path&);
        const char* words;
    };
    const std::vector<Case> cases = {
        {"a folder", [](const fs::path& p) { fs::create_directories(p / "inside"); }, "store.db in the data folder is a folder"},
        {"a pipe", [](const fs::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }, "store.db in the data folder is not a plain file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears away the folder or pipe the case before put at this path.
        fs::remove_all(folder);
        fs::create_directories(file.parent_path());
        c.make(file);
        KeyValueStore store;
        EXPECT_FALSE(store.Open(file));
        EXPECT_TRUE(store.IsOpen());
        EXPECT_FALSE(store.ReadSavedEntries());
        EXPECT_EQ(store.WhyNotSaving(), c.words);
        store.SetInt("Cash", 100);
        EXPECT_EQ(store.GetInt("Cash"), 100);
        // The store must not have put a file of its own in place of what it found.
        EXPECT_FALSE(fs::is_regular_file(file));
    }
}

// ---- Reading rows another program wrote --------------------------------------------------------

TEST_F(KeyValueStoreTest, ReadTellsExactlyWhatARowHolds) {
    {
        // Opening a store first creates the entries table that the SQL below inserts into. The
        // block closes it again before the second connection starts.
        KeyValueStore store;
        ASSERT_TRUE(store.Open(file));
        store.SetInt("seed", 1);
    }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    struct Row {
        const char* key;
        const char* kindAndValue;  // SQL for the kind and value columns
        // Missing where the value does not fit the entry's kind, although the row itself is there.
        ValueKind kind;
        std::int64_t integer;
        double real;
        const char* text;
        const char* described;
        // Not always tied to `kind`: an integer entry holding 2.5 reads as Missing, yet GetInt
        // gives 2, while the float entry 0.75 gives 0.
        std::int32_t asInt;  // what GetInt gives
    };
    // The first column in the SQL is the kind: 1 for integer, 2 for float, 3 for text, and 9 is
    // unknown. "big" lies one above the 32-bit maximum and "low" far below the minimum, so GetInt
    // stops at the nearest end of the range. The minimum is written as -2147483647 - 1 because
    // 2147483648 does not fit an int. "bits" holds an integer too large for 32 bits, which is
    // refused as a float.
    const std::vector<Row> rows = {
        {"big", "1, 2147483648", ValueKind::Int, 2147483648LL, 0, "", "the integer 2147483648", 2147483647},
        {"low", "1, -9000000000", ValueKind::Int, -9000000000LL, 0, "", "the integer -9000000000", -2147483647 - 1},
        {"text", "1, 'abc'", ValueKind::Missing, 0, 0, "", "the text \"abc\" in an entry of integer kind", 0},
        {"real", "1, 2.5", ValueKind::Missing, 0, 0, "", "the float 2.5 in an entry of integer kind", 2},
        {"null", "1, NULL", ValueKind::Missing, 0, 0, "", "NULL in an entry of integer kind", 0},
        {"blob", "1, x'0102'", ValueKind::Missing, 0, 0, "", "a blob of 2 bytes in an entry of integer kind", 0},
        {"odd", "9, 5", ValueKind::Missing, 0, 0, "", "the integer 5 in an entry of unknown kind", 0},
        {"hand", "2, 0.75", ValueKind::Float, 0, 0.75, "", "the float 0.75", 0},
        {"bits", "2, 99999999999", ValueKind::Missing, 0, 0, "", "the integer 99999999999 in an entry of float kind", 0},
        {"name", "3, 'Vera'", ValueKind::Text, 0, 0, "Vera", "the text \"Vera\"", 0},
    };
    for (const Row& row : rows) {
        // The cast matters: SQLite never treats a text and a blob as equal, so the key must be
        // stored as a blob for the lookup in Read to find it.
        const std::string sql = std::string("INSERT OR REPLACE INTO entries VALUES (CAST('") + row.key +
                                "' AS BLOB), " + row.kindAndValue + ")";
        ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql;
    }
    sqlite3_close(db);

    KeyValueStore store;
    ASSERT_TRUE(store.Open(file));
    for (const Row& row : rows) {
        SCOPED_TRACE(row.key);
        const StoredValue v = store.Read(row.key);
        // `present` tells that a row exists, whatever it holds. Only "absent", checked at the end,
        // has none.
        EXPECT_TRUE(v.present);
        EXPECT_EQ(v.kind, row.kind);
        EXPECT_EQ(v.integer, row.integer);
        EXPECT_EQ(v.real, row.real);
        EXPECT_EQ(v.text, row.text);
        EXPECT_EQ(v.Describe(), row.described);
        EXPECT_EQ(store.GetInt(row.key), row.asInt) << "never wrapped to the other sign";
    }
    EXPECT_FALSE(store.Read("absent").present);
}

// ---- Checkpoints ------------------------------------------------------------------------------

TEST_F(KeyValueStoreTest, LogIsCheckpointedInTheBackgroundAndReused) {
    KeyValueStore store;
    ASSERT_TRUE(store.Open(file));
    // Far fewer pages than one burst of 100 writes adds, so each burst gives reason for a
    // checkpoint.
    store.SetCheckpointPages(50);
    // Each write adds a page to the log. Once a background checkpoint has copied the whole log,
    // the next write starts it again from its head, so a burst of writes then leaves the file's
    // size as it was; without checkpoints it only grows. Bursts are separated by pauses, as a
    // game's are; the pauses lengthen in case the disk is slow.
    const fs::path wal = file.string() + "-wal";
    constexpr int kBurst = 100;
    bool reused = false;
    std::uintmax_t before = 0;
    int written = 0;
    // The pauses run 10, 20, 40 up to 640 ms and then stay at 1000. `sleptMs` is raised before
    // `pauseMs` doubles, so it adds up the pauses really taken: 1270 ms after seven, and the loop
    // gives up after 26 bursts at the latest.
    for (int pauseMs = 10, sleptMs = 0; !reused && sleptMs < 20000; sleptMs += pauseMs, pauseMs = std::min(2 * pauseMs, 1000)) {
        // Keys repeat after 200 writes, so from the third burst on existing entries are changed
        // and no new ones added.
        for (int n = 0; n < kBurst; ++n, ++written) ASSERT_TRUE(store.SetInt("k" + std::to_string(written % 200), written));
        const std::uintmax_t size = fs::file_size(wal);
        // The first burst cannot match, because `before` is still 0 and the log is not empty.
        reused = size == before;
        before = size;
        usleep(useconds_t(pauseMs) * 1000);
    }
    EXPECT_TRUE(reused) << "the log grew through " << written << " writes to " << before << " bytes";
    // The last write used number written - 1. After 200 writes, for example, k199 must hold 199.
    EXPECT_EQ(store.GetInt("k" + std::to_string((written - 1) % 200)), written - 1);
}

// ---- Surviving a killed process ----------------------------------------------------------------

// Writes k<round>_<i> for i = 0, 1, ... until killed, sending each index down `ackFd` after the write
// returned. Only returns through _exit.
[[noreturn]] void WriteUntilKilled(const fs::path& file, int round, int ackFd) {
    KeyValueStore store;
    // Each failure has its own exit code, which the parent prints. _exit also keeps the child from
    // running the exit handlers and test clean-up it inherited through fork.
    if (!store.Open(file)) _exit(2);
    store.SetCheckpointPages(40);  // checkpoints are often under way when the kill lands
    for (std::uint32_t i = 0;; ++i) {
        const std::string key = "k" + std::to_string(round) + "_" + std::to_string(i);
        // The value follows from the index alone, so the parent can work out what to expect: 4
        // gives the integer 31, 5 gives "vvvvv5", and 301 gives "v301". Text lengths vary, so
        // entries differ in size.
        const bool ok = (i % 2) ? store.SetString(key, std::string(i % 300, 'v') + std::to_string(i))
                                : store.SetInt(key, std::int32_t(i * 7 + 3));
        if (!ok) _exit(3);
        // Sent only after the store reported success, which makes it an acknowledgement. Writes
        // this small go into a pipe whole, so the parent never reads half an index.
        if (write(ackFd, &i, sizeof i) != ssize_t(sizeof i)) _exit(4);
    }
}

// Gives "ok" for a sound file, otherwise SQLite's first complaint or error message.
std::string IntegrityOf(const fs::path& file) {
    sqlite3* db = nullptr;
    std::string result = "cannot open";
    // Without the create flag a missing file is an error instead of a new, empty and therefore
    // sound one. Write access lets SQLite recover the log a killed writer left.
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* check = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr) == SQLITE_OK &&
            sqlite3_step(check) == SQLITE_ROW)
            result = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
        else
            result = sqlite3_errmsg(db);
        // Must come before the close, which refuses while a statement is open. A null statement is
        // allowed.
        sqlite3_finalize(check);
    }
    sqlite3_close(db);
    return result;
}

TEST_F(KeyValueStoreTest, KilledWriterLosesNoAcknowledgedWrite) {
    // How many acknowledgements to wait for before each kill: at once (likely inside Open), after
    // a few checkpoints, and after many.
    const int killAfter[] = {0, 700, 4000};
    std::vector<std::vector<std::uint32_t>> acknowledged;
    // All rounds use the same file, so each new writer starts on what the last killed one left.
    for (int round = 0; round < int(std::size(killAfter)); ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        // No store is open in the parent here, since the one below ends with its round. That must
        // stay so: an SQLite connection may not be carried across a fork.
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            WriteUntilKilled(file, round, fds[1]);
        }
        // Without this the parent would hold a writing end itself, and the reading loop after the
        // kill would never see the end of the pipe.
        close(fds[1]);
        std::vector<std::uint32_t> acks;
        std::uint32_t index = 0;
        // Also ends when the writer stops early. The status check below then reports its exit
        // code.
        while (int(acks.size()) < killAfter[round] && read(fds[0], &index, sizeof index) == ssize_t(sizeof index))
            acks.push_back(index);
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "writer stopped by itself with status " << WEXITSTATUS(status);
        // Everything already in the pipe was acknowledged before the kill.
        while (read(fds[0], &index, sizeof index) == ssize_t(sizeof index)) acks.push_back(index);
        close(fds[0]);
        acknowledged.push_back(std::move(acks));

        // In the first round the kill may land before the file was made.
        if (fs::exists(file)) {
            EXPECT_EQ(IntegrityOf(file), "ok");
        }
        KeyValueStore store;
        ASSERT_TRUE(store.Open(file));
        EXPECT_TRUE(FilesStartingWith("store.db.corrupt").empty()) << "the killed writer left a damaged file";
        // Earlier rounds are checked again, because a later kill must not harm older entries
        // either. Entries beyond the acknowledged ones are no error: a write may have finished
        // just before its index could be sent.
        for (int r = 0; r <= round; ++r) {
            for (const std::uint32_t i : acknowledged[r]) {
                const std::string key = "k" + std::to_string(r) + "_" + std::to_string(i);
                if (i % 2) {
                    ASSERT_EQ(store.GetString(key), std::string(i % 300, 'v') + std::to_string(i)) << key;
                } else {
                    ASSERT_EQ(store.GetInt(key), std::int32_t(i * 7 + 3)) << key;
                }
            }
        }
    }
    EXPECT_GE(acknowledged.back().size(), 4000u);
}

// ---- Damaged files -------------------------------------------------------------------------------

struct Damage {
    // Becomes part of the test's name, so it may hold only letters, digits and underscores.
    const char* name;
    // Fills a store with 500 entries first, so that the garbage lands in a real database.
    bool startFromRealStore;
    // Overwrites `bytes` bytes from `offset` with garbage; offset 0 and no real store: the file
    // is nothing but garbage.
    std::uintmax_t offset;
    std::size_t bytes;
    // Puts garbage in the -wal and -shm files as well, which must then move aside together with
    // the main file.
    bool garbageLogFiles;
};

// Uses the same folder set-up. The parameter's name follows a '/' in the test name, which SetUp
// replaces so that it stays one folder.
class DamagedStoreTest : public KeyValueStoreTest, public ::testing::WithParamInterface<Damage> {};

void WriteGarbage(const fs::path& path, std::uintmax_t offset, std::size_t bytes) {
    // Opening for reading and writing keeps the bytes outside the range, but fails on a missing
    // file. The next line then creates it.
    std::fstream out(path, std::ios::in | std::ios::out | std::ios::binary);
    if (!out) out.open(path, std::ios::out | std::ios::binary);
    out.seekp(std::streamoff(offset));
    // A fixed start gives the same garbage on each run, so a failure can be repeated.
    std::uint32_t noise = 0x9e3779b9u;
    for (std::size_t i = 0; i < bytes; ++i) {
        noise = noise * 1664525u + 1013904223u;
        // Takes the top byte, because the low bits of such a generator repeat after a few steps.
        out.put(char(noise >> 24));
    }
}

TEST_P(DamagedStoreTest, IsMovedAsideAndTheStoreStartsFresh) {
    const Damage& damage = GetParam();
    fs::create_directories(file.parent_path());
    if (damage.startFromRealStore) {
        KeyValueStore store;
        ASSERT_TRUE(store.Open(file));
        // 500 texts of 100 bytes make at least 50000 bytes, so the damage from 4096 to 8191 falls
        // inside the file.
        for (int i = 0; i < 500; ++i) ASSERT_TRUE(store.SetString("old" + std::to_string(i), std::string(100, 'o')));
    }
    WriteGarbage(file, damage.offset, damage.bytes);
    if (damage.garbageLogFiles) {
        WriteGarbage(file.string() + "-wal", 0, 5000);
        WriteGarbage(file.string() + "-shm", 0, 32768);
    }
    // Taken after the garbage was written, since that may have made the file longer.
    const auto damagedSize = fs::file_size(file);
    Log::TakeLines();

    KeyValueStore store;
    // Starting afresh counts as success: unlike a full disk or a locked file, damage leaves a
    // store that saves.
    ASSERT_TRUE(store.Open(file));
    EXPECT_TRUE(store.Keys().empty());
    ASSERT_TRUE(store.SetInt("fresh", 1));

    const std::vector<fs::path> aside = FilesStartingWith("store.db.corrupt-");
    // store.db.corrupt-YYYYmmdd-HHMMSS, the main file (the others end in -wal and -shm).
    const auto main = std::find_if(aside.begin(), aside.end(), [&](const fs::path& p) {
        // What follows the prefix is 8 digits, a dash and 6 digits, 15 characters in all. The
        // names ending in -wal or -shm are 4 longer and drop out by length.
        const std::string stamp = p.filename().string().substr(std::string("store.db.corrupt-").size());
        return stamp.size() == 15 && stamp[8] == '-' &&
               std::all_of(stamp.begin(), stamp.end(), [](char c) { return c == '-' || std::isdigit((unsigned char)c); });
    });
    ASSERT_NE(main, aside.end());
    EXPECT_EQ(fs::file_size(*main), damagedSize) << "the damaged file is kept as it was";
    if (damage.garbageLogFiles) {
        EXPECT_TRUE(fs::exists(main->string() + "-wal"));
        EXPECT_TRUE(fs::exists(main->string() + "-shm"));
    }
    const std::vector<std::string> lines = Log::TakeLines();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
        return line.find("moved aside") != std::string::npos && line.find(main->filename().string()) != std::string::npos;
    })) << "no log line tells where the damaged file went";

    // The fresh file is healthy: it reopens with its data and nothing more is moved aside.
    store.Close();
    ASSERT_TRUE(store.Open(file));
    EXPECT_EQ(store.GetInt("fresh"), 1);
    // The same count as before shows that the second Open found nothing wrong with the fresh file.
    EXPECT_EQ(FilesStartingWith("store.db.corrupt-").size(), aside.size());
}

// A file another process holds locked is not damaged: it must stay where it is, untouched, and
// read back whole once the lock is gone. Moving it aside would lose the player's progress.
TEST_F(KeyValueStoreTest, ALockedFileIsLeftAloneAndNotTakenForDamage) {
    {
        KeyValueStore store;
        ASSERT_TRUE(store.Open(file));
        ASSERT_TRUE(store.SetInt("Cash", 777));
    }
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    // In exclusive locking mode the connection keeps its lock even after a commit, until it is
    // closed.
    ASSERT_EQ(sqlite3_exec(other, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE;", nullptr, nullptr, nullptr), SQLITE_OK);
    Log::TakeLines();
    {
        KeyValueStore store;
        EXPECT_FALSE(store.Open(file));
        EXPECT_FALSE(store.IsSaving());
        EXPECT_FALSE(store.SetInt("Cash", 100)) << "a store that could not open must not pretend to save";
    }
    const std::vector<std::string> lines = Log::TakeLines();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
        return line.find("cannot be used now") != std::string::npos;
    }));
    EXPECT_TRUE(FilesStartingWith("store.db.corrupt-").empty());
    // Ends the transaction. Only the close after it gives up the lock, and it has to come before
    // the store below opens.
    sqlite3_exec(other, "COMMIT;", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    KeyValueStore store;
    ASSERT_TRUE(store.Open(file));
    EXPECT_EQ(store.GetInt("Cash"), 777);
}

// A sound SQLite file of another shape (another program's, an old layout) can never hold the
// profile: it is moved aside like a damaged one instead of blocking every save.
TEST_F(KeyValueStoreTest, ADatabaseOfAnotherShapeIsMovedAside) {
    // SQLite creates a missing file but not its folder.
    fs::create_directories(file.parent_path());
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    // The table has the name the store uses but other columns, so finding a table called entries
    // is not enough to accept the file.
    ASSERT_EQ(sqlite3_exec(other, "CREATE TABLE entries (id INTEGER PRIMARY KEY, note TEXT); INSERT INTO entries (note) VALUES ('x');",
                           nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    const auto bytesOf = [](const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    // Read after the connection has closed, so these are the file's final bytes.
    const std::string before = bytesOf(file);

    KeyValueStore store;
    ASSERT_TRUE(store.Open(file));
    EXPECT_TRUE(store.SetInt("Cash", 5));
    const auto aside = FilesStartingWith("store.db.corrupt-");
    std::vector<fs::path> mainFiles;
    std::copy_if(aside.begin(), aside.end(), std::back_inserter(mainFiles), [](const fs::path& p) {
        const std::string name = p.filename().string();
        return name.find("-wal") == std::string::npos && name.find("-shm") == std::string::npos;
    });
    // Stops the test here if the count is wrong, because mainFiles[0] is used below.
    ASSERT_EQ(mainFiles.size(), 1u) << "the other program's file is kept beside the fresh one";
    EXPECT_EQ(aside.size(), 1u) << "no log was started for the other program's file";
    // Compared inside EXPECT_TRUE, so a difference does not print two whole database files.
    EXPECT_TRUE(bytesOf(mainFiles[0]) == before) << "the file moved aside is byte for byte as it was found";
}

// The first case is no database at all, the second loses its beginning and gets bad log files too.
// The third keeps its first 4096 bytes, SQLite's header among them, so the damage shows only when
// Open looks further into the file.
INSTANTIATE_TEST_SUITE_P(Store, DamagedStoreTest,
                         ::testing::Values(Damage{"NotADatabaseAtAll", false, 0, 3000, false},
                                           Damage{"GarbageOverEverything", true, 0, 64 * 1024, true},
                                           Damage{"OneDamagedPageInside", true, 4096, 4096, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace cw
