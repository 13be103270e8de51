/*
 * Writes a level's best run to its file and reads such files back with strict checks. Keep takes
 * the current frame tape, builds a header from the score, the figures and the profile the run
 * started with, and has the tape write both. Load goes the other way: RecordedSession parses the
 * file, then FactsOf checks the header field by field and throws RecordingError at the first wrong
 * one. The header keys in Keep and FactsOf must therefore change together, along with
 * FormatVersion.
 */
#include "game/outcome/BestRun.h"

#include "engine/core/JsonText.h"
#include "engine/core/Log.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/FrameTape.h"
#include "game/profile/AimSettings.h"
#include "game/profile/LifetimeStats.h"
#include "game/profile/PlayerPrefsManager.h"

#include <cstdint>
#include <stdexcept>

namespace cw {

namespace {

// The profile entry a ballistics setting keeps, when the game has one.
const std::string kBallisticsPref = "Ballistics";

// The profile is a list of entries, not an object, so this is a linear search in which the first
// match wins. The result points into the profile given and is good only while that lives
// unchanged; null means no such entry.
const Json* EntryOf(const Json& profile, const std::string& key) {
    if (!profile.is_array()) return nullptr;
    for (const Json& entry : profile)
        if (entry.is_object() && entry.value("key", std::string()) == key && entry.contains("value")) return &entry["value"];
    return nullptr;
}

// A missing entry and one that is not a whole number both read as 0, so a profile without the look
// entry gives "pointer" in SettingsOf.
int IntOf(const Json& profile, const std::string& key) {
    const Json* value = EntryOf(profile, key);
    return value && value->is_number_integer() ? value->get<int>() : 0;
}

// The ":1:" is the line number in the message, since the facts stand in the file's first line.
// Being noreturn lets callers use the checked value straight after the test.
[[noreturn]] void Refuse(const std::string& name, const std::string& why) {
    throw RecordingError(name + ":1: " + why);
}

// Compares as 64 bits before narrowing: 5000000000 is refused against INT32_MAX instead of
// wrapping to some int that might pass. Both bounds are inclusive.
int WholeIn(const Json& j, const char* key, int min, int max, const std::string& name) {
    const auto it = j.find(key);
    if (it == j.end() || !it->is_number_integer() || it->get<std::int64_t>() < min || it->get<std::int64_t>() > max)
        Refuse(name, "\"" + std::string(key) + "\" must be a whole number from " + std::to_string(min) + " to " + std::to_string(max));
    return int(it->get<std::int64_t>());
}

}  // namespace

std::filesystem::path BestRun::FileIn(const std::filesystem::path& dataDir, int story, int level) {
    return dataDir / "best-runs" / ("story-" + std::to_string(story) + "-level-" + std::to_string(level) + ".jsonl");
}

std::filesystem::path BestRun::FileOf(int story, int level) {
    const Engine* engine = Engine::Current();
    return engine ? FileIn(engine->GetDataDir(), story, level) : std::filesystem::path();
}

Json BestRun::SettingsOf(const Json& profile) {
    Json settings{{"look", IntOf(profile, AimSettings::LookByDraggingPref) == PlayerPrefsManager::kYes ? "dragging" : "pointer"},
                  {"difficulty", IntOf(profile, PlayerPrefsManager::GameDifficultyPref)},
                  {"gun", IntOf(profile, PlayerPrefsManager::CurrentlySelectedGunPref)}};
    // Copied as it stands, whatever its type; without an entry the key is left out altogether, so
    // a reader can tell "not set" from a value.
    if (const Json* ballistics = EntryOf(profile, kBallisticsPref)) settings["ballistics"] = *ballistics;
    return settings;
}

bool BestRun::Keep(int story, int level, const RunScore& score, const RunFigures& figures, std::string* why) {
    // For the cases where there is nothing to write or nowhere to write it: logged as information,
    // while a write that fails below is logged as a warning.
    const auto fail = [&](const std::string& reason) {
        Log::Info("BestRun: story " + std::to_string(story) + " level " + std::to_string(level) + ": " + reason);
        if (why) *why = reason;
        return false;
    };
    const FrameTape* tape = FrameTape::Current();
    if (!tape || !tape->IsWhole()) return fail("no replay kept (the run was not played in a window from its start)");
    const std::filesystem::path file = FileOf(story, level);
    if (file.empty()) return fail("no data folder to keep the replay in");
    // The settings come from the profile at the run's start, not the present one, because the
    // replay has to begin under the same conditions. The outcome frame is the tape's length at
    // this moment, so Keep must be called as the completion screen opens.
    const Json header{{"recording", FormatName},
                      {"version", FormatVersion},
                      {"story", story},
                      {"level", level},
                      {"score", score.score},
                      {"stars", score.stars},
                      {"figures", {{"shots", figures.shots}, {"hits", figures.hits}, {"headshots", figures.headshots}, {"kills", figures.kills}}},
                      {"outcome", "completed"},
                      {"outcome_frame", tape->GetFrames()},
                      {"settings", SettingsOf(tape->GetStartProfile())}};
    try {
        tape->Write(file, header);
    } catch (const std::exception& e) {
        Log::Warning(std::string("BestRun: ") + e.what());
        if (why) *why = e.what();
        return false;
    }
    Log::Info("BestRun: kept story " + std::to_string(story) + " level " + std::to_string(level) + " (score " +
              std::to_string(score.score) + ", " + std::to_string(tape->GetFrames()) + " frames) in " + file.string());
    return true;
}

RecordedSession BestRun::Load(const std::filesystem::path& file) {
    RecordedSession run = RecordedSession::Load(file, FormatName, FormatVersion);
    // Called only for its checks; the facts are dropped, and a bad header throws before the
    // session is handed out.
    FactsOf(run, file.string());
    return run;
}

bool BestRun::IsBestRunText(const std::string& text) {
    try {
        // Without a line break find gives npos and substr takes the whole text, so a lone header
        // line works too. Only the format name is compared, not the version.
        const Json j = ParseJsonText(text.substr(0, text.find('\n')));
        return j.is_object() && j.value("recording", Json()) == FormatName;
    } catch (const JsonTextError&) {
        return false;
    }
}

BestRunFacts BestRun::FactsOf(const RecordedSession& run, const std::string& name) {
    const Json& h = run.header;
    BestRunFacts facts;
    facts.story = WholeIn(h, "story", 1, 2, name);
    // The story must be checked first, since it decides how many levels are allowed here.
    facts.level = WholeIn(h, "level", 1, LifetimeStats::LevelsInStory(facts.story), name);
    facts.score = WholeIn(h, "score", 0, INT32_MAX, name);
    facts.stars = WholeIn(h, "stars", 1, 3, name);
    if (h.value("outcome", Json()) != "completed") Refuse(name, "\"outcome\" must be \"completed\"");
    // The frame must lie within the recording: with 10 frames 1 to 10 pass, and with none the
    // range is empty and each value is refused.
    facts.outcomeFrame = WholeIn(h, "outcome_frame", 1, int(run.frames.size()), name);
    // Figures and settings may be absent and then keep their defaults, zeros and an empty object;
    // when present they must be well formed.
    if (const auto f = h.find("figures"); f != h.end()) {
        if (!f->is_object()) Refuse(name, "\"figures\" must hold shots, hits, headshots and kills");
        facts.figures = {WholeIn(*f, "shots", 0, INT32_MAX, name), WholeIn(*f, "hits", 0, INT32_MAX, name),
                         WholeIn(*f, "headshots", 0, INT32_MAX, name), WholeIn(*f, "kills", 0, INT32_MAX, name)};
    }
    if (const auto s = h.find("settings"); s != h.end()) {
        if (!s->is_object()) Refuse(name, "\"settings\" must be an object");
        facts.settings = *s;
    }
    const auto start = h.find("start");
    if (start == h.end() || !start->is_object()) Refuse(name, "\"start\" must say where the scene started");
    facts.start = *start;
    if (!run.closed) Refuse(name, "the file ends without its closing line");
    return facts;
}

}  // namespace cw
