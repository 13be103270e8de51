// ctest label: threaded
// The bot's levels shared among threads: `--jobs 4` prints the same rows, in the same order, as
// `--jobs 1`, and a thread count outside 1 to 64 is refused before anything plays.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <sys/wait.h>

namespace cw {
namespace {

struct Ran {
    int exitCode = -1;
    std::string out;
};

Ran Crosswind(const std::string& arguments, const char* streams = "2>/dev/null") {
    const std::string command = "timeout 600 " + std::string(CROSSWIND_BINARY) + " --headless " + arguments + " " + streams;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return {};
    Ran run;
    char buffer[4096];
    while (std::size_t n = fread(buffer, 1, sizeof buffer, pipe)) run.out.append(buffer, n);
    run.exitCode = WEXITSTATUS(pclose(pipe));
    return run;
}

// Five short levels on four threads, so one thread plays two in turn. The rows compared are the
// JSON ones: the table prints the same results.
TEST(AutoplayJobs, FourThreadsPrintTheRowsOfOne) {
    const std::string levels = "--autoplay --story 1 --levels 1-5 --json";
    const Ran one = Crosswind(levels + " --jobs 1");
    const Ran four = Crosswind(levels + " --jobs 4");
    ASSERT_EQ(one.exitCode, 0) << one.out;
    EXPECT_EQ(four.exitCode, 0) << four.out;
    EXPECT_EQ(four.out, one.out);
    EXPECT_EQ(std::count(one.out.begin(), one.out.end(), '\n'), 5) << one.out;
}

TEST(AutoplayJobs, AThreadCountOutsideOneToSixtyFourIsRefused) {
    for (const char* jobs : {"0", "65", "-1", "4x", "''"}) {
        const Ran run = Crosswind(std::string("--autoplay --story 1 --levels 1 --jobs ") + jobs, "2>&1");
        EXPECT_NE(run.exitCode, 0) << jobs;
        EXPECT_NE(run.out.find("--jobs: takes a number of threads, a whole number from 1 to 64"), std::string::npos)
            << jobs << " -> " << run.out;
    }
    const Ran alone = Crosswind("--jobs 2", "2>&1");
    EXPECT_NE(alone.exitCode, 0);
    EXPECT_NE(alone.out.find("--jobs requires --autoplay"), std::string::npos) << alone.out;
}

}  // namespace
}  // namespace cw
