/*
 * Turns the text of a recording into a RecordedSession and plays that back through a
 * DesktopSession, and also captures the starting state that a recording's first line carries.
 * Loading is strict and happens in full before anything runs: Parse walks the text line by line
 * and reports what it refuses as a RecordingError, so restoring and playing can rely on shapes and
 * ranges already checked. CaptureStart writes the same keys that ReadHeader checks and that
 * PrepareDataFolder and RestoreProfile put back, so a change to one of them needs the others
 * changed too. Restoring comes before Play, which only reads the parsed data and leaves it
 * unchanged.
 */
#include "engine/runtime/RecordedSession.h"

#include "engine/core/JsonText.h"
#include "engine/core/TextFile.h"
#include "engine/runtime/DesktopSession.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/SessionRecorder.h"
#include "engine/store/KeyValueStore.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <set>
#include <sstream>

namespace cw {
namespace {

// A long session with a busy mouse runs to tens of megabytes; this is far beyond any real one.
constexpr std::size_t kMaxRecordingBytes = std::size_t(1) << 30;
// One line is parsed at a time, and a parsed line takes about twenty times its text: a frame's
// events fill a few kilobytes, the first line holds the whole profile.
constexpr std::size_t kMaxHeaderLineBytes = std::size_t(16) << 20;
constexpr std::size_t kMaxLineBytes = std::size_t(1) << 20;
constexpr const char* kAdsFile = "ads.json";

// Being [[noreturn]], this lets callers use a value straight after the check that guards it, with
// no else branch.
[[noreturn]] void Refuse(const std::string& name, int line, const std::string& why) {
    throw RecordingError(name + ":" + std::to_string(line) + ": " + why);
}

// The list has to be there even when nothing happened in the frame: an empty list is accepted, a
// missing one is refused. Entries keep their order, since sizes and events are mixed in one list
// and an event must meet the sizes in force when it was taken.
std::vector<RecordedEvent> EventsOf(const Json& j, const std::string& name, int line) {
    const auto it = j.find("events");
    if (it == j.end() || !it->is_array()) Refuse(name, line, "\"events\" must be a list of events");
    std::vector<RecordedEvent> events;
    events.reserve(it->size());
    for (std::size_t i = 0; i < it->size(); ++i) {
        try {
            events.push_back(DecodeEvent((*it)[i]));
        } catch (const RecordedEventError& e) {
            // Rewraps the decoder's error, which knows neither file nor line. Events are counted
            // from 1 in the message, so the entry at index 0 is "event 1".
            Refuse(name, line, "event " + std::to_string(i + 1) + ": " + e.what());
        }
    }
    return events;
}

// The first line: which format, which version, where the session started.
void ReadHeader(RecordedSession& s, const Json& j, const std::string& name, int line, const std::string& format, int formatVersion) {
    // The contains test has to come before the lookup, because indexing a const JSON object with a
    // key it lacks is not allowed.
    if (!j.is_object() || !j.contains("recording") || j["recording"] != format)
        Refuse(name, line, "the first line must say \"recording\": \"" + format + "\"");
    const auto version = j.find("version");
    if (version == j.end() || !version->is_number_integer()) Refuse(name, line, "the first line has no whole-number \"version\"");
    // Only an exact match passes; there is no conversion from older or newer versions.
    if (*version != formatVersion)
        Refuse(name, line, "version " + version->dump() + " of the format; this build reads version " +
                               std::to_string(formatVersion));
    // The unsigned test keeps the whole 64-bit range usable while refusing -1 and 1.5.
    const auto seed = j.find("seed");
    if (seed == j.end() || !seed->is_number_unsigned()) Refuse(name, line, "\"seed\" must be a whole number from 0 up");
    s.seed = seed->get<std::uint64_t>();
    const auto profile = j.find("profile");
    if (profile == j.end() || !profile->is_array()) Refuse(name, line, "\"profile\" must be a list of entries");
    std::set<std::string> keys;
    for (std::size_t i = 0; i < profile->size(); ++i) {
        const Json& entry = (*profile)[i];
        const std::string field = "\"profile\" entry " + std::to_string(i + 1);
        // Exactly three members, all present, means that no unknown key can slip in unnoticed. The
        // type of "kind" is left to the comparisons below, where anything but the three known
        // strings fails.
        const bool shaped = entry.is_object() && entry.size() == 3 && entry.contains("key") && entry["key"].is_string() &&
                            entry.contains("kind") && entry.contains("value");
        if (!shaped) Refuse(name, line, field + " must be {\"key\", \"kind\", \"value\"} and nothing else: " + entry.dump());
        // Integers from 0 up are held unsigned and compared as such: 18446744073709551615 read as
        // a long long would become -1 and pass for a valid int. So 2147483647 and -2147483648 are
        // accepted, while 2147483648 is refused.
        const Json& value = entry["value"];
        // A value the store could not hold: past 32 bits, a float beyond a float's range (it
        // would turn infinite), a boolean taken for a number.
        const bool fits = (entry["kind"] == "int" && value.is_number_integer() &&
                           (value.is_number_unsigned() ? value.get<std::uint64_t>() <= std::uint64_t(std::numeric_limits<std::int32_t>::max())
                                                       : value.get<long long>() >= std::numeric_limits<std::int32_t>::min() &&
                                                             value.get<long long>() <= std::numeric_limits<std::int32_t>::max())) ||
                          (entry["kind"] == "float" && value.is_number() &&
                           std::fabs(value.get<double>()) <= double(std::numeric_limits<float>::max())) ||
                          (entry["kind"] == "text" && value.is_string());
        if (!fits)
            Refuse(name, line, field + " (\"" + entry["key"].get<std::string>() + "\"): the kind must be \"int\", \"float\" or \"text\" and "
                   "the value one a profile entry of that kind can hold: " + entry.dump());
        // insert reports false for a key already in the set. RestoreProfile would otherwise write
        // both entries, and the result would hang on their order.
        if (!keys.insert(entry["key"].get<std::string>()).second)
            Refuse(name, line, field + ": the key \"" + entry["key"].get<std::string>() + "\" is recorded twice");
    }
    s.profile = *profile;
    const auto ads = j.find("ads");
    // Absent and null mean the same: adsSettings stays unset, and PrepareDataFolder then leaves
    // the folder alone.
    if (ads != j.end() && !ads->is_null()) {
        if (!ads->is_string()) Refuse(name, line, "\"ads\" must be the text of ads.json or null");
        s.adsSettings = ads->get<std::string>();
    }
    // Unlike later lines, the header may hold keys not known here; they are kept for the caller
    // instead of being refused.
    s.header = j;
}

}  // namespace

bool RecordedSession::IsSessionText(const std::string& text) {
    // Without a newline, find gives npos and substr takes the whole text, so a recording of one
    // line is recognised too.
    const std::string first = text.substr(0, text.find('\n'));
    try {
        const Json j = ParseJsonText(first);
        return j.is_object() && j.contains("recording") && j["recording"] == SessionRecorder::FormatName;
    } catch (const JsonTextError&) {
        return false;
    }
}

RecordedSession RecordedSession::Parse(const std::string& text, const std::string& name) {
    return Parse(text, name, SessionRecorder::FormatName, SessionRecorder::FormatVersion);
}

// Moves through three states: no header yet, then frames and notes, then closed. Blank lines are
// skipped in each of them but still counted, so the line numbers in messages match the file.
RecordedSession RecordedSession::Parse(const std::string& text, const std::string& name, const std::string& format,
                                       int formatVersion) {
    RecordedSession s;
    int line = 0;
    bool haveHeader = false;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t newline = text.find('\n', at);
        const bool last = newline == std::string::npos;
        // For "ab\ncd" the first pass has length 2 and moves on to offset 3, the second takes the
        // remaining 2 bytes. A newline at the very end starts no further line.
        const std::size_t length = (last ? text.size() : newline) - at;
        ++line;
        const std::size_t limit = haveHeader ? kMaxLineBytes : kMaxHeaderLineBytes;
        // Checked before the line is copied and parsed, since parsing is what multiplies the
        // memory: at twenty times its text, a full 16 MiB header already takes about 320 MiB.
        if (length > limit)
            Refuse(name, line, "the line holds " + std::to_string(length) + " bytes; a line of a recording holds at most " +
                                   std::to_string(limit));
        const std::string lineText = text.substr(at, length);
        at = last ? text.size() : newline + 1;
        if (lineText.find_first_not_of(" \t\r") == std::string::npos) continue;
        if (s.closed) Refuse(name, line, "nothing may follow the closing line");
        Json j;
        try {
            j = ParseJsonText(lineText);
        } catch (const JsonTextError& e) {
            // The game stopped in the middle of writing its last line: what came before stands.
            const bool cutShort = haveHeader && last && !text.empty() && text.back() != '\n';
            // Leaves the session with closed still false and the earlier frames intact. A header
            // cut short is refused instead, as is a broken line that ends in a newline.
            if (cutShort) break;
            Refuse(name, line, std::string("not valid JSON (") + e.what() + ")");
        }
        if (!haveHeader) {
            ReadHeader(s, j, name, line, format, formatVersion);
            haveHeader = true;
            continue;
        }
        if (!j.is_object()) Refuse(name, line, "each line is a JSON object");
        // The first matching key below decides what a line is, and this refuses mixtures: a line
        // with both "frame" and "note" is taken for a frame and fails on "note".
        const auto onlyKeys = [&](std::initializer_list<const char*> known) {
            for (auto it = j.begin(); it != j.end(); ++it)
                if (std::none_of(known.begin(), known.end(), [&](const char* k) { return it.key() == k; }))
                    Refuse(name, line, "\"" + it.key() + "\": unknown key");
        };
        if (j.contains("frame")) {
            onlyKeys({"frame", "dt", "events"});
            const Json& number = j["frame"];
            // Frames count from 1 without gaps, so with two frames read only number 3 is accepted.
            const long long expected = static_cast<long long>(s.frames.size()) + 1;
            if (!number.is_number_integer() || number.get<long long>() != expected)
                Refuse(name, line, "frame " + number.dump() + " where frame " + std::to_string(expected) +
                                       " comes next (a frame is missing or out of order)");
            const auto dt = j.find("dt");
            if (dt == j.end() || !dt->is_number() || !(dt->get<double>() >= 0.0 && dt->get<double>() <= 1.0))
                Refuse(name, line, "\"dt\" must be the frame's real seconds, from 0 to 1");
            RecordedFrameStep step;
            step.line = line;
            step.realSeconds = dt->get<double>();
            step.events = EventsOf(j, name, line);
            s.frames.push_back(std::move(step));
        } else if (j.contains("note")) {
            onlyKeys({"note"});
            // A note belongs to the frame it follows, so its place in the file decides where it is
            // stored.
            if (s.frames.empty()) s.notesBeforeFrames.push_back(j["note"]);
            else s.frames.back().notes.push_back(j["note"]);
        } else if (j.contains("end")) {
            onlyKeys({"end", "frames", "events"});
            // The numbering catches a gap between frames but not frames lost just before the
            // closing line: frames 1 to 3 followed by a count of 5 are refused only here.
            const auto frames = j.find("frames");
            if (frames == j.end() || !frames->is_number_integer() || frames->get<long long>() != static_cast<long long>(s.frames.size()))
                Refuse(name, line, "the closing line counts " + (frames == j.end() ? std::string("no") : frames->dump()) +
                                       " frames, the file holds " + std::to_string(s.frames.size()));
            s.closingEvents = EventsOf(j, name, line);
            s.closed = true;
        } else {
            Refuse(name, line, "a line is a frame (\"frame\"), a note (\"note\") or the closing line (\"end\")");
        }
    }
    // Reached by a text of nothing but blank lines as well as by an empty one.
    if (!haveHeader) throw RecordingError(name + ": the file is empty, not a recording");
    return s;
}

RecordedSession RecordedSession::Load(const std::filesystem::path& file) {
    return Load(file, SessionRecorder::FormatName, SessionRecorder::FormatVersion);
}

// A file that cannot be read becomes a RecordingError too, so callers have one type to catch for
// reading and parsing alike.
RecordedSession RecordedSession::Load(const std::filesystem::path& file, const std::string& format, int formatVersion) {
    std::string text;
    try {
        text = ReadTextFile(file, kMaxRecordingBytes);
    } catch (const TextFileError& e) {
        throw RecordingError(std::string("cannot read the recording ") + e.what());
    }
    return Parse(text, file.string(), format, formatVersion);
}

// --- where a session starts ------------------------------------------------------------------------

Json RecordedSession::CaptureStart(std::uint64_t seed, const KeyValueStore& store, const std::filesystem::path& dataDir) {
    Json profile = Json::array();
    for (const std::string& key : store.Keys()) {
        switch (store.Kind(key)) {
            case ValueKind::Int: profile.push_back({{"key", key}, {"kind", "int"}, {"value", store.GetInt(key)}}); break;
            case ValueKind::Float: profile.push_back({{"key", key}, {"kind", "float"}, {"value", store.GetReal(key)}}); break;
            case ValueKind::Text: profile.push_back({{"key", key}, {"kind", "text"}, {"value", store.GetString(key)}}); break;
            case ValueKind::Missing: break;
        }
    }
    Json ads = nullptr;
    // With an error code, exists returns false instead of throwing, so a folder that cannot be
    // examined is recorded as having no ads.json.
    std::error_code ec;
    if (std::filesystem::exists(dataDir / kAdsFile, ec)) {
        try {
            ads = ReadTextFile(dataDir / kAdsFile);
        } catch (const TextFileError&) {
            // The stand-in cannot read it either and plays with its defaults: so does the replay.
        }
    }
    return Json{{"seed", seed}, {"profile", std::move(profile)}, {"ads", std::move(ads)}};
}

void RecordedSession::PrepareDataFolder(const std::filesystem::path& dataDir) const {
    if (!adsSettings) return;
    std::filesystem::create_directories(dataDir);
    // Binary mode writes the recorded text without newline translation, and trunc drops whatever
    // the file held before.
    std::ofstream out(dataDir / kAdsFile, std::ios::binary | std::ios::trunc);
    out << *adsSettings;
    if (!out) throw RecordingError("cannot write " + (dataDir / kAdsFile).string() + " for the replay");
}

void RecordedSession::RestoreProfile(KeyValueStore& store) const {
    // Clears first, so that keys absent from the recording do not survive into the replay.
    store.DeleteAll();
    for (const Json& entry : profile) {
        const std::string key = entry["key"].get<std::string>();
        const std::string kind = entry["kind"].get<std::string>();
        // The conversions rely on ReadHeader having checked each value against its kind; the last
        // branch can only be "text" for a parsed session.
        if (kind == "int") store.SetInt(key, entry["value"].get<std::int32_t>());
        else if (kind == "float") store.SetReal(key, entry["value"].get<float>());
        else store.SetString(key, entry["value"].get<std::string>());
    }
}

// --- playing it ---------------------------------------------------------------------------------------

namespace {
void Feed(DesktopSession& desktop, const std::vector<RecordedEvent>& events) {
    for (const RecordedEvent& event : events) {
        if (const auto* sizes = std::get_if<WindowSizes>(&event)) desktop.SetSizes(*sizes);
        else desktop.HandleEvent(std::get<SDL_Event>(event));
    }
}
}  // namespace

// The result counts only frames that ran. If a quit arrives among the events of frame 2, the
// result is 1 and afterFrame is not called for that frame; if frame 2 itself asks to quit,
// afterFrame(2) still runs and the result is 2.
int RecordedSession::Play(Engine& engine, DesktopSession& desktop, const std::function<void(int)>& afterFrame) const {
    int run = 0;
    for (const RecordedFrameStep& step : frames) {
        // The loop lays out afresh before it takes each batch of events.
        desktop.SetSizes(desktop.GetSizes());
        Feed(desktop, step.events);
        // As the loop: a quit among the events ends the session before its frame.
        if (engine.IsQuitRequested()) return run;
        desktop.RunFrame(step.realSeconds, true);
        ++run;
        if (afterFrame) afterFrame(run);
        if (engine.IsQuitRequested()) return run;
    }
    // Only reached when no quit ended the loop early. The list is empty for a recording without
    // its closing line.
    Feed(desktop, closingEvents);
    return run;
}

}  // namespace cw
