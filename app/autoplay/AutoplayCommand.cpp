/*
 * Turns a request into a plan, a list of story and level pairs, and refuses a bad request before
 * any level starts. Worker threads take plan entries through a shared counter, play each one, and
 * publish the finished row under a mutex. The calling thread waits for the rows one by one in plan
 * order, prints them, then joins the workers and saves the recording if one was asked for. Replay
 * goes the other way: the first line of the file picks a player, and a bot's run is played again
 * with its recorded seed and step, then compared by outcome and frame.
 */
#include "app/autoplay/AutoplayCommand.h"

#include "app/autoplay/BestRunReplayCommand.h"
#include "app/autoplay/SessionReplayCommand.h"
#include "engine/core/ContentShelf.h"
#include "engine/core/FieldCodec.h"
#include "engine/runtime/RecordedSession.h"
#include "game/autoplay/AutoplayBot.h"
#include "game/outcome/BestRun.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <mutex>
#include <sstream>
#include <stdexcept>
#include <string_view>
#include <thread>
#include <vector>

namespace cw {
namespace {

// Indexed by the story number itself: story 1 has 30 levels and story 2 has 14. Slot 0 only fills
// the gap, as story 0 means both stories and the planning loop starts at 1.
constexpr int kLevelsInStory[] = {0, 30, 14};

// The whole text has to be the number: "12x" stops at the x, so `at` falls short of `end` and it
// is refused. `value` may already hold 12 by then, so use it only after a true result. A number
// too big for an int is refused as well.
bool ParseWhole(const std::string& text, int& value) {
    const auto end = text.data() + text.size();
    const auto [at, error] = std::from_chars(text.data(), end, value);
    return !text.empty() && error == std::errc() && at == end;
}

// "A-B" or "N" within 1..count.
bool ParseLevels(const std::string& text, int count, int& first, int& last, std::string& why) {
    // No text means the whole story, so the caller needs no special case for a missing --levels.
    if (text.empty()) {
        first = 1;
        last = count;
        return true;
    }
    const auto dash = text.find('-');
    // The comma expression copies `first` to `last` only once the number has parsed, so "7" gives
    // 7 to 7. With a dash, "3-7" gives 3 and 7, while "3-7-9" fails because its second part "7-9"
    // is not one whole number.
    const bool ok = dash == std::string::npos ? ParseWhole(text, first) && ((last = first), true)
                                              : ParseWhole(text.substr(0, dash), first) && ParseWhole(text.substr(dash + 1), last);
    // `ok` is tested first because the two bounds mean nothing after a failed parse. For story 2,
    // "10-20" is refused here since 20 is above 14.
    if (!ok || first < 1 || last > count || first > last) {
        why = "--levels takes A-B or N with 1 <= A <= B <= " + std::to_string(count) + ", got \"" + text + "\"";
        return false;
    }
    return true;
}

// A fresh folder for one level's profile, so every run starts from the same saved state.
std::filesystem::path FreshFolder(const std::string& dataDir, int story, int level) {
    namespace fs = std::filesystem;
    fs::path folder;
    if (dataDir.empty()) {
        // mkdtemp writes the chosen name over the X's, so it needs this string's own writable
        // buffer.
        std::string pattern = (fs::temp_directory_path() / "crosswind-autoplay-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder for the run");
        folder = pattern;
    } else {
        // Below the given folder, in a part of its own: a player's profile there is never touched.
        folder = fs::path(dataDir) / "autoplay" / ("story-" + std::to_string(story) + "-level-" + std::to_string(level));
        // Files left by an earlier run go first. The folder name holds both story and level, so
        // levels played at the same time do not share one.
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    return folder;
}

// A folder below a given data folder is kept for the user. Errors are swallowed, so a failed
// clean-up cannot change the result of a run, and an empty path, left when no folder was made,
// removes nothing.
void RemoveIfTemporary(const std::string& dataDir, const std::filesystem::path& folder) {
    std::error_code ignored;
    if (dataDir.empty()) std::filesystem::remove_all(folder, ignored);
}

Json ResultJson(const LevelRunResult& r) {
    // The time is rounded to hundredths: 12.3456 becomes 1234.56, then 1235, then 12.35. A level
    // without a time limit gives null, not 0.
    return Json{{"story", r.story},   {"level", r.level}, {"time_used", std::round(r.timeUsed * 100.0) / 100.0},
                {"time_limit", r.timeLimit > 0.0 ? Json(r.timeLimit) : Json(nullptr)},
                {"shots", r.shots}, {"hits", r.hits},   {"headshots", r.headshots}, {"outcome", r.outcome}};
}

void PrintHeader(std::ostream& out) {
    out << "story  level  time used / limit  shots  hits  headshots  outcome\n";
}

void PrintRow(std::ostream& out, const LevelRunResult& r) {
    // The time is built as one text first, so that setw(19) pads the whole "12.3 / 60 s" and the
    // fixed precision does not stick to the caller's stream.
    std::ostringstream time;
    time << std::fixed << std::setprecision(1) << r.timeUsed << " / ";
    if (r.timeLimit > 0.0) time << std::setprecision(0) << r.timeLimit << " s";
    else time << "none";
    out << std::left << std::setw(7) << r.story << std::setw(7) << r.level << std::setw(19) << time.str() << std::setw(7)
        << r.shots << std::setw(6) << r.hits << std::setw(11) << r.headshots << r.outcome << "\n";
}

}  // namespace

int RunAutoplay(const AutoplayRequest& request, std::ostream& out, std::ostream& err) {
    if (request.story != 0 && request.story != 1 && request.story != 2) {
        err << "crosswind: --story takes 1 or 2\n";
        return 2;
    }
    // The stories differ in length, so a range is checked against one chosen story.
    if (!request.levels.empty() && request.story == 0) {
        err << "crosswind: --levels needs --story\n";
        return 2;
    }
    struct Planned {
        int story, level;
    };
    std::vector<Planned> plan;
    for (int story = 1; story <= 2; ++story) {
        if (request.story != 0 && request.story != story) continue;
        int first = 0, last = 0;
        std::string why;
        if (!ParseLevels(request.levels, kLevelsInStory[story], first, last, why)) {
            err << "crosswind: " << why << "\n";
            return 2;
        }
        // The order of this list is the order of the printed rows. It cannot end up empty, because
        // ParseLevels accepts only ranges with at least one level.
        for (int level = first; level <= last; ++level) plan.push_back({story, level});
    }
    // All workers share one RunRecording without a lock, which holds only because a recorded plan
    // has a single entry and so a single writer.
    if (!request.recordFile.empty() && plan.size() != 1) {
        err << "crosswind: --record writes one level's run; choose it with --story S --levels N\n";
        return 2;
    }

    if (request.jobs < 1 || request.jobs > kMaxAutoplayJobs) {
        err << "crosswind: --jobs takes a number of threads from 1 to " << kMaxAutoplayJobs << ", got " << request.jobs << "\n";
        return 2;
    }

    // Each level is played by whichever thread takes it next, in an engine of its own; the rows
    // are printed in the plan's order as soon as every row before them is in.
    struct Played {
        LevelRunResult result;
        std::string error;
        bool done = false;
    };
    // Sized once and not resized afterwards, so every index stays valid while the threads run.
    // `mutex` guards its contents.
    std::vector<Played> played(plan.size());
    RunRecording recording;
    std::mutex mutex;
    std::condition_variable finished;
    std::atomic<std::size_t> next{0};
    // Captures the locals by reference, so the workers have to be joined before this function
    // returns.
    const auto work = [&] {
        // The files read and the sounds made once per thread, not once per level.
        const auto shelf = std::make_shared<ContentShelf>();
        // The atomic increment gives each index to one thread only. With 3 levels and 2 threads,
        // indexes 0, 1 and 2 are played, and the threads then draw 3 and 4 and stop.
        for (std::size_t i = next++; i < plan.size(); i = next++) {
            const Planned p = plan[i];
            // Filled without the lock, which is then held just for the move into `played`.
            Played slot;
            std::filesystem::path folder;
            try {
                folder = FreshFolder(request.dataDir, p.story, p.level);
                AutoplayOptions options{folder, request.seed, request.step, shelf, request.ballistics};
                slot.result = AutoplayBot::PlayLevel(p.story, p.level, options, request.recordFile.empty() ? nullptr : &recording);
            } catch (...) {
                // Whatever goes wrong in one level is that level's row, never the end of a thread.
                std::string why = "an unknown error";
                // Throwing the current exception again lets this one handler read the message of a
                // standard exception; anything else keeps the default text.
                try {
                    throw;
                } catch (const std::exception& e) {
                    why = e.what();
                } catch (...) {
                }
                slot.error = "story " + std::to_string(p.story) + " level " + std::to_string(p.level) + ": " + why;
                slot.result = LevelRunResult{};
                slot.result.story = p.story;
                slot.result.level = p.level;
                // Any outcome but "completed" makes the exit status 1, so a level that threw
                // counts as not completed.
                slot.result.outcome = "failed";
            }
            RemoveIfTemporary(request.dataDir, folder);
            // Set before the move, so the waiting thread sees `done` and the result together,
            // under the same lock.
            slot.done = true;
            std::lock_guard lock(mutex);
            played[i] = std::move(slot);
            finished.notify_all();
        }
    };
    // Even one job plays on a thread of its own, so the rows come while the levels play.
    const std::size_t threads = std::clamp<std::size_t>(std::size_t(request.jobs), 1, plan.size());
    std::vector<std::thread> workers;
    for (std::size_t t = 0; t < threads; ++t) workers.emplace_back(work);

    if (!request.json) PrintHeader(out);
    bool allCompleted = true;
    for (std::size_t i = 0; i < plan.size(); ++i) {
        Played row;
        {
            std::unique_lock lock(mutex);
            // A level that finishes early waits in `played` for its turn: if the third is done
            // first, its row still comes after the first two. The condition is tested again on
            // each wake-up, since the notice may be for another level.
            finished.wait(lock, [&] { return played[i].done; });
            // Copied out so that printing happens without the lock and does not hold up the
            // workers.
            row = played[i];
        }
        if (!row.error.empty()) err << "crosswind: " << row.error << "\n";
        if (request.json) out << ResultJson(row.result).dump() << "\n";
        else PrintRow(out, row.result);
        // Shows each row at once, even when the output goes to a pipe or a file.
        out.flush();
        if (row.result.outcome != "completed") allCompleted = false;
    }
    for (auto& worker : workers) worker.join();
    if (!request.recordFile.empty()) {
        try {
            // Saved after the join, when no worker can still be writing to it, and whatever the
            // level's outcome was. A failed save returns 2 even if the level was completed.
            recording.Save(request.recordFile);
        } catch (const std::exception& e) {
            err << "crosswind: " << e.what() << "\n";
            return 2;
        }
    }
    return allCompleted ? 0 : 1;
}

namespace {
// The first line of a file, read no further than `limit` bytes: a file of any size, with or
// without a line break, costs at most that much to tell apart.
std::string FirstLineOf(const std::string& file, std::size_t limit) {
    std::ifstream in(file, std::ios::binary);
    std::string line;
    char chunk[1 << 16];
    while (in && line.size() < limit) {
        // Asks for no more than what is left of the limit, so the last read cannot go past it. A
        // short read at the end of the file still counts through gcount, and then ends the loop.
        in.read(chunk, std::streamsize(std::min(sizeof chunk, limit - line.size())));
        const std::string_view got(chunk, std::size_t(in.gcount()));
        if (const std::size_t end = got.find('\n'); end != std::string_view::npos) return line.append(got.substr(0, end));
        line.append(got);
    }
    return line;
}
// The longest first line of a session recording (its whole profile).
constexpr std::size_t kMaxFirstLine = std::size_t(16) << 20;
}  // namespace

int RunReplay(const std::string& file, const std::string& dataDir, bool json, std::ostream& out, std::ostream& err) {
    // A person's window session or a level's best run (JSON lines) or a bot's level run (one object):
    // the first line says.
    std::error_code ec;
    // Tested before opening, because reading a FIFO could block. A missing file or a folder is
    // refused here too, without an exception.
    if (!std::filesystem::is_regular_file(file, ec)) {
        err << "crosswind: cannot replay " << file << ": not a regular file\n";
        return 2;
    }
    const std::string firstLine = FirstLineOf(file, kMaxFirstLine);
    if (RecordedSession::IsSessionText(firstLine)) return RunSessionReplay(file, dataDir, json, out, err);
    if (BestRun::IsBestRunText(firstLine)) return RunBestRunReplay(file, dataDir, json, out, err);

    RunRecording recording;
    LevelRunResult result;
    std::filesystem::path folder;
    try {
        recording = RunRecording::Load(file);
        folder = FreshFolder(dataDir, recording.story, recording.level);
        // Seed and step come from the recording, not from the command line, since other values
        // would play a different run. One level needs no shared shelf.
        AutoplayOptions options{folder, recording.seed, recording.step, nullptr};
        result = AutoplayBot::PlayLevel(recording.story, recording.level, options, nullptr, &recording);
    } catch (const std::exception& e) {
        err << "crosswind: cannot replay " << file << ": " << e.what() << "\n";
        RemoveIfTemporary(dataDir, folder);
        return 2;
    }
    RemoveIfTemporary(dataDir, folder);
    // Both have to agree: the same outcome one frame later, say 901 for 900, is not a match.
    const bool matched = result.outcome == recording.outcome && result.outcomeFrame == recording.outcomeFrame;
    if (json) {
        // The plain fields describe the run just played; what the file holds goes under the
        // "recorded_" names.
        Json line = ResultJson(result);
        line["recorded_outcome"] = recording.outcome;
        line["recorded_outcome_frame"] = recording.outcomeFrame;
        line["outcome_frame"] = result.outcomeFrame;
        line["matched"] = matched;
        out << line.dump() << "\n";
    } else {
        PrintHeader(out);
        PrintRow(out, result);
        out << (matched ? "replay matched" : "replay did NOT match") << ": recorded " << recording.outcome << " at frame "
            << recording.outcomeFrame << ", replayed " << result.outcome << " at frame " << result.outcomeFrame << "\n";
    }
    return matched ? 0 : 1;
}

}  // namespace cw
