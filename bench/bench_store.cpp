// Write cost of the key-value store against a bare SQLite prepared insert in WAL mode: throughput,
// and the latency of each single write (median and 99.9th percentile), since one slow write is a
// dropped frame. Set CROSSWIND_BENCH_DIR to measure on another disk than the temp folder.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/store/KeyValueStore.h"

namespace {

namespace fs = std::filesystem;

// A fresh folder for one run, removed afterwards.
class BenchFolder {
public:
    // An empty CROSSWIND_BENCH_DIR counts as unset. The process id keeps simultaneous runs apart,
    // and the name keeps benchmarks of one run apart. The library may call a benchmark function
    // several times while it looks for an iteration count, so whatever is at the path is deleted
    // first and each call starts on an empty folder.
    explicit BenchFolder(const std::string& name) {
        const char* base = std::getenv("CROSSWIND_BENCH_DIR");
        path = fs::path(base && *base ? base : fs::temp_directory_path().string()) /
               ("crosswind-bench-" + std::to_string(getpid()) + "-" + name);
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~BenchFolder() {
        // The error_code overload reports a failed removal instead of throwing, which in a
        // destructor would end the program.
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    fs::path path;
};

// Both sides write these 1,000 keys in the same cycle. They are built once, on first use, so no
// string building falls inside a timed write.
const std::vector<std::string>& Keys() {
    static const std::vector<std::string> keys = [] {
        std::vector<std::string> k;
        for (int i = 0; i < 1000; ++i) k.push_back("Level" + std::to_string(i) + "_Stars");
        return k;
    }();
    return keys;
}

// The comparison: what one would write with SQLite alone. Same table and synchronous=NORMAL as the
// store, but SQLite's own automatic checkpoint (every 1000 pages, inside the write that crosses it).
class BareSqlite {
public:
    explicit BareSqlite(const fs::path& file) {
        // NOMUTEX drops SQLite's own locking on this connection, so it must be used by one thread
        // at a time.
        sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
        sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;"
                         "CREATE TABLE IF NOT EXISTS entries (key BLOB PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value)"
                         " WITHOUT ROWID",
                     nullptr, nullptr, nullptr);
        // Prepared once and reused, so a write pays for binding and stepping but not for parsing
        // SQL.
        sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO entries (key, kind, value) VALUES (?1, 1, ?2)", -1, &insert,
                           nullptr);
    }
    ~BareSqlite() {
        // The statement goes first: sqlite3_close refuses to close a connection that still has
        // unfinalized statements.
        sqlite3_finalize(insert);
        sqlite3_close(db);
    }
    // No transaction is opened around the step, so each call commits on its own, and that commit
    // is part of the cost measured.
    void Write(const std::string& key, int value) {
        // SQLITE_STATIC makes SQLite keep the pointer without copying, so key must stay alive and
        // unchanged through the step. The strings from Keys() last for the whole run.
        sqlite3_bind_blob(insert, 1, key.data(), int(key.size()), SQLITE_STATIC);
        sqlite3_bind_int(insert, 2, value);
        // Stops the run rather than letting a failed insert be timed as a quick one.
        if (sqlite3_step(insert) != SQLITE_DONE) std::abort();
        // A stepped statement must be reset before values can be bound to it again for the next
        // write.
        sqlite3_reset(insert);
    }

private:
    sqlite3* db = nullptr;
    sqlite3_stmt* insert = nullptr;
};

// ---- Throughput ---------------------------------------------------------------------------------

void BM_StoreWrite(benchmark::State& state) {
    // Declared before the store so that it is destroyed after it: the database is closed before
    // its folder is deleted. The other benchmarks here keep the same order.
    BenchFolder folder("store-write");
    cw::KeyValueStore store;
    if (!store.Open(folder.path / "store.db")) {
        state.SkipWithError("cannot open the store");
        return;
    }
    const auto& keys = Keys();
    int i = 0;
    for (auto _ : state) {
        // The key wraps round after 1,000 writes while the value keeps rising, so later writes
        // replace existing entries with a new value.
        store.SetInt(keys[std::size_t(i) % keys.size()], i);
        ++i;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_StoreWrite)->Unit(benchmark::kMicrosecond);

void BM_BareSqliteInsert(benchmark::State& state) {
    BenchFolder folder("bare-insert");
    BareSqlite bare(folder.path / "bare.db");
    const auto& keys = Keys();
    int i = 0;
    for (auto _ : state) {
        bare.Write(keys[std::size_t(i) % keys.size()], i);
        ++i;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BareSqliteInsert)->Unit(benchmark::kMicrosecond);

// ---- Latency of each write ----------------------------------------------------------------------

struct Latency {
    double medianUs = 0, p999Us = 0, maxUs = 0;
};
// Carries results from the benchmarks to main, which prints them once all have run. A repeated
// benchmark overwrites its earlier entry.
std::map<std::string, Latency> measured;

// Equal to the number of keys, so every key has been written once before timing starts and the
// measured writes are all replacements. Lowering it, or adding keys, would mix first inserts into
// the samples.
constexpr int kWarmupWrites = 1000;
constexpr int kMeasuredWrites = 20000;

// Times each call separately, because an average would hide the rare slow write. The clock is read
// before the sample is stored, so the vector's own work is not counted.
Latency MeasureEach(const std::function<void(const std::string&, int)>& write) {
    const auto& keys = Keys();
    for (int i = 0; i < kWarmupWrites; ++i) write(keys[std::size_t(i) % keys.size()], i);
    std::vector<double> us;
    us.reserve(kMeasuredWrites);
    for (int i = 0; i < kMeasuredWrites; ++i) {
        const auto start = std::chrono::steady_clock::now();
        write(keys[std::size_t(i) % keys.size()], i);
        us.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(us.begin(), us.end());
    // With 20,000 sorted samples the median is at index 10,000 and the 99.9th percentile at 20,000
    // * 999 / 1000 = 19,980, which leaves 19 samples above it.
    return {us[us.size() / 2], us[std::min(us.size() - 1, us.size() * 999 / 1000)], us.back()};
}

void Report(benchmark::State& state, const std::string& name, const Latency& latency) {
    measured[name] = latency;
    state.counters["median_us"] = latency.medianUs;
    state.counters["p99.9_us"] = latency.p999Us;
    state.counters["max_us"] = latency.maxUs;
}

void BM_StoreWriteLatency(benchmark::State& state) {
    for (auto _ : state) {
        BenchFolder folder("store-latency");
        cw::KeyValueStore store;
        if (!store.Open(folder.path / "store.db")) {
            state.SkipWithError("cannot open the store");
            return;
        }
        Report(state, "store", MeasureEach([&](const std::string& key, int value) { store.SetInt(key, value); }));
    }
}
// One iteration is enough, as MeasureEach does its own 20,000 timed writes. The time the library
// prints for this benchmark also covers opening the store and the warm-up; the counters hold the
// latencies.
BENCHMARK(BM_StoreWriteLatency)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_BareSqliteInsertLatency(benchmark::State& state) {
    for (auto _ : state) {
        BenchFolder folder("bare-latency");
        BareSqlite bare(folder.path / "bare.db");
        Report(state, "bare", MeasureEach([&](const std::string& key, int value) { bare.Write(key, value); }));
    }
}
BENCHMARK(BM_BareSqliteInsertLatency)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    cw::Log::SetEcho(false);
    benchmark::Initialize(&argc, argv);
    // Initialize has already taken out the flags it knows, so anything left over is a mistyped
    // option and ends the run.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    for (const auto& [name, l] : measured)
        std::printf("%-5s write latency over %d writes: median %.1f us, p99.9 %.1f us, max %.1f us\n", name.c_str(),
                    kMeasuredWrites, l.medianUs, l.p999Us, l.maxUs);
    // A benchmark filter can leave one side out. Without this check, operator[] would insert a
    // Latency of zeros and the ratio would mean nothing.
    if (measured.count("store") && measured.count("bare")) {
        const Latency& store = measured["store"];
        // Medians of 12 us and 10 us, for example, give 1.20 and "met". A missed target is only
        // printed; the exit code stays 0.
        const double ratio = store.medianUs / measured["bare"].medianUs;
        std::printf("store median / bare median = %.2f (target <= 1.5): %s\n", ratio, ratio <= 1.5 ? "met" : "MISSED");
        std::printf("store p99.9 = %.1f us (target < 1000 us): %s\n", store.p999Us,
                    store.p999Us < 1000.0 ? "met" : "MISSED");
    }
    return 0;
}
