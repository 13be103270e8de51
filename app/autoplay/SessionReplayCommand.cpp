/*
 * Plays a recorded session again and pairs its level runs with the recorded ones by position, one
 * row or JSON line per pair and then a summary. Everything that can be refused happens before the
 * first row, so a status of 2 comes without a partial table. The exit status follows the report's
 * own verdict, not the rows.
 */
#include "app/autoplay/SessionReplayCommand.h"

#include "app/autoplay/ReplayFolder.h"
#include "engine/core/JsonText.h"
#include "engine/core/MessageText.h"
#include "game/autoplay/SessionReplay.h"

#include <filesystem>
#include <iomanip>
#include <optional>
#include <stdexcept>

namespace cw {
namespace {

// A missing note is shown as "(none)", so a run found on one side only still fills its column.
std::string Said(const std::optional<LevelRunNote>& n) {
    return n ? n->outcome + " at frame " + std::to_string(n->frame) : std::string("(none)");
}

// The caller names the keys, so the recorded and replayed notes can be merged into one object
// without overwriting each other. A missing note gives null for both keys.
Json NoteJson(const std::optional<LevelRunNote>& n, const char* outcomeKey, const char* frameKey) {
    return Json{{outcomeKey, n ? Json(n->outcome) : Json(nullptr)}, {frameKey, n ? Json(n->frame) : Json(nullptr)}};
}

}  // namespace

int RunSessionReplay(const std::string& file, const std::string& dataDir, bool json, std::ostream& out, std::ostream& err) {
    SessionReplayReport report;
    std::filesystem::path folder;
    try {
        const RecordedSession session = RecordedSession::Load(file);
        // A session that was cut off is still replayed, with a warning on the error stream that
        // leaves the report itself unchanged.
        if (!session.closed)
            err << "crosswind: " << EscapeControls(file) << " ends without its closing line (the game did not quit normally); "
                << "replaying the " << session.frames.size() << " frames it holds\n";
        folder = ReplayFolder(dataDir, "crosswind-replay");
        report = ReplaySession(session, folder);
    } catch (const std::exception& e) {
        err << "crosswind: cannot replay " << EscapeControls(e.what()) << "\n";
        if (dataDir.empty() && !folder.empty()) std::filesystem::remove_all(folder);
        return 2;
    }
    if (dataDir.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    // The longer list sets the number of rows: 3 recorded and 2 replayed runs give 3, the last
    // with nothing on the replayed side.
    const std::size_t runs = std::max(report.recorded.size(), report.replayed.size());
    if (!json) out << "story  level  recorded                  replayed                  matched\n";
    for (std::size_t i = 0; i < runs; ++i) {
        const auto recorded = i < report.recorded.size() ? std::optional(report.recorded[i]) : std::nullopt;
        const auto replayed = i < report.replayed.size() ? std::optional(report.replayed[i]) : std::nullopt;
        // At least one of the two exists, because `i` is below the longer length, so the second
        // dereference is sound.
        const LevelRunNote& named = recorded ? *recorded : *replayed;
        // A note on one side only compares as different.
        const bool same = recorded == replayed;
        if (json) {
            Json line{{"story", named.story}, {"level", named.level}, {"matched", same}};
            line.update(NoteJson(recorded, "recorded_outcome", "recorded_frame"));
            line.update(NoteJson(replayed, "outcome", "frame"));
            out << DumpJsonLine(line) << "\n";
        } else {
            out << std::left << std::setw(7) << named.story << std::setw(7) << named.level << std::setw(26) << Said(recorded)
                << std::setw(26) << Said(replayed) << (same ? "yes" : "NO") << "\n";
        }
    }
    const bool matched = report.Matched();
    if (json) {
        // The "summary" key tells this last line from the level lines before it.
        out << DumpJsonLine(Json{{"summary", true},
                                 {"level_runs", runs},
                                 {"frames_recorded", report.framesRecorded},
                                 {"frames_run", report.framesRun},
                                 {"matched", matched}})
            << "\n";
    } else {
        out << (matched ? "replay matched" : "replay did NOT match") << ": " << report.recorded.size()
            << " level runs recorded, " << report.replayed.size() << " replayed; " << report.framesRun << " of "
            << report.framesRecorded << " frames run\n";
    }
    return matched ? 0 : 1;
}

}  // namespace cw
