#include "app/autoplay/AutoplayCommand.h"

#include "app/autoplay/SessionReplayCommand.h"
#include "engine/core/FieldCodec.h"
#include "engine/runtime/RecordedSession.h"
#include "game/autoplay/AutoplayBot.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <sstream>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace cw {
namespace {

constexpr int kLevelsInStory[] = {0, 30, 14};

bool ParseWhole(const std::string& text, int& value) {
    const auto end = text.data() + text.size();
    const auto [at, error] = std::from_chars(text.data(), end, value);
    return !text.empty() && error == std::errc() && at == end;
}

// "A-B" or "N" within 1..count.
bool ParseLevels(const std::string& text, int count, int& first, int& last, std::string& why) {
    if (text.empty()) {
        first = 1;
        last = count;
        return true;
    }
    const auto dash = text.find('-');
    const bool ok = dash == std::string::npos ? ParseWhole(text, first) && ((last = first), true)
                                              : ParseWhole(text.substr(0, dash), first) && ParseWhole(text.substr(dash + 1), last);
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
        std::string pattern = (fs::temp_directory_path() / "crosswind-autoplay-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder for the run");
        folder = pattern;
    } else {
        // Below the given folder, in a part of its own: a player's profile there is never touched.
        folder = fs::path(dataDir) / "autoplay" / ("story-" + std::to_string(story) + "-level-" + std::to_string(level));
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    return folder;
}

void RemoveIfTemporary(const std::string& dataDir, const std::filesystem::path& folder) {
    std::error_code ignored;
    if (dataDir.empty()) std::filesystem::remove_all(folder, ignored);
}

Json ResultJson(const LevelRunResult& r) {
    return Json{{"story", r.story},   {"level", r.level}, {"time_used", std::round(r.timeUsed * 100.0) / 100.0},
                {"time_limit", r.timeLimit > 0.0 ? Json(r.timeLimit) : Json(nullptr)},
                {"shots", r.shots}, {"hits", r.hits},   {"headshots", r.headshots}, {"outcome", r.outcome}};
}

void PrintHeader(std::ostream& out) {
    out << "story  level  time used / limit  shots  hits  headshots  outcome\n";
}

void PrintRow(std::ostream& out, const LevelRunResult& r) {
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
        for (int level = first; level <= last; ++level) plan.push_back({story, level});
    }
    if (!request.recordFile.empty() && plan.size() != 1) {
        err << "crosswind: --record writes one level's run; choose it with --story S --levels N\n";
        return 2;
    }

    if (!request.json) PrintHeader(out);
    bool allCompleted = true;
    for (const auto& p : plan) {
        LevelRunResult result;
        RunRecording recording;
        std::filesystem::path folder;
        try {
            folder = FreshFolder(request.dataDir, p.story, p.level);
            AutoplayOptions options{folder, request.seed, request.step};
            result = AutoplayBot::PlayLevel(p.story, p.level, options, request.recordFile.empty() ? nullptr : &recording);
        } catch (const std::exception& e) {
            err << "crosswind: story " << p.story << " level " << p.level << ": " << e.what() << "\n";
            result.story = p.story;
            result.level = p.level;
            result.outcome = "failed";
        }
        RemoveIfTemporary(request.dataDir, folder);
        if (request.json) out << ResultJson(result).dump() << "\n";
        else PrintRow(out, result);
        out.flush();
        if (result.outcome != "completed") allCompleted = false;
        if (!request.recordFile.empty()) {
            try {
                recording.Save(request.recordFile);
            } catch (const std::exception& e) {
                err << "crosswind: " << e.what() << "\n";
                return 2;
            }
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
    // A person's window session (JSON lines) or a bot's level run (one object): the first line says.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        err << "crosswind: cannot replay " << file << ": not a regular file\n";
        return 2;
    }
    const std::string firstLine = FirstLineOf(file, kMaxFirstLine);
    if (RecordedSession::IsSessionText(firstLine)) return RunSessionReplay(file, dataDir, json, out, err);

    RunRecording recording;
    LevelRunResult result;
    std::filesystem::path folder;
    try {
        recording = RunRecording::Load(file);
        folder = FreshFolder(dataDir, recording.story, recording.level);
        AutoplayOptions options{folder, recording.seed, recording.step};
        result = AutoplayBot::PlayLevel(recording.story, recording.level, options, nullptr, &recording);
    } catch (const std::exception& e) {
        err << "crosswind: cannot replay " << file << ": " << e.what() << "\n";
        RemoveIfTemporary(dataDir, folder);
        return 2;
    }
    RemoveIfTemporary(dataDir, folder);
    const bool matched = result.outcome == recording.outcome && result.outcomeFrame == recording.outcomeFrame;
    if (json) {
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
