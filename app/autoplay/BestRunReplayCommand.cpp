/*
 * Loads a best run, plays it again in a folder of its own, and reports the recorded result beside
 * the replayed one as text or as one JSON line. Loading, making the folder and playing share one
 * try block, so a failure in any of them ends in one error line and status 2. The folder is gone
 * before the report is printed if it was a temporary one.
 */
#include "app/autoplay/BestRunReplayCommand.h"

#include "app/autoplay/ReplayFolder.h"
#include "engine/core/JsonText.h"
#include "engine/core/MessageText.h"
#include "game/autoplay/BestRunReplay.h"

#include <filesystem>
#include <stdexcept>

namespace cw {
namespace {

// A negative frame stands for something that did not happen.
std::string FrameWords(int frame) { return frame < 0 ? std::string("never") : "frame " + std::to_string(frame); }

}  // namespace

int RunBestRunReplay(const std::string& file, const std::string& dataDir, bool json, std::ostream& out, std::ostream& err) {
    BestRunReplayReport report;
    std::filesystem::path folder;
    try {
        // Loaded before the folder is made, so a refused file leaves nothing to clean up.
        const RecordedSession run = BestRun::Load(file);
        folder = ReplayFolder(dataDir, "crosswind-best-run");
        report = ReplayBestRun(run, folder);
    } catch (const std::exception& e) {
        err << "crosswind: cannot replay " << EscapeControls(e.what()) << "\n";
        if (dataDir.empty() && !folder.empty()) std::filesystem::remove_all(folder);
        return 2;
    }
    // Only a temporary folder is removed; one below a given data folder stays for inspection.
    if (dataDir.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    // A reference into `report`, which has to stay alive until the output is written.
    const BestRunFacts& r = report.recorded;
    const bool matched = report.Matched();
    if (json) {
        // A negative score or frame means the replay did not complete the level, and becomes null
        // so that a reader does not take it for a real value. Stars follow the score's test.
        out << DumpJsonLine(Json{{"story", r.story},
                                 {"level", r.level},
                                 {"settings", r.settings},
                                 {"recorded_score", r.score},
                                 {"recorded_stars", r.stars},
                                 {"recorded_frame", r.outcomeFrame},
                                 {"score", report.score < 0 ? Json(nullptr) : Json(report.score)},
                                 {"stars", report.score < 0 ? Json(nullptr) : Json(report.stars)},
                                 {"frame", report.scoredFrame < 0 ? Json(nullptr) : Json(report.scoredFrame)},
                                 {"matched", matched}})
            << "\n";
    } else {
        out << "best run of story " << r.story << " level " << r.level << " (" << DumpJsonLine(r.settings) << ")\n"
            << "recorded: score " << r.score << ", " << r.stars << " stars, completed at " << FrameWords(r.outcomeFrame) << "\n"
            << "replayed: ";
        if (report.scoredFrame < 0) out << "not completed in the " << report.framesRun << " frames\n";
        else out << "score " << report.score << ", " << report.stars << " stars, completed at " << FrameWords(report.scoredFrame) << "\n";
        out << (matched ? "replay matched" : "replay did NOT match") << "\n";
    }
    return matched ? 0 : 1;
}

}  // namespace cw
