#include "game/autoplay/RunRecording.h"

#include "engine/core/TextFile.h"
#include "game/profile/BallisticsSetting.h"
#include "game/profile/LifetimeStats.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace cw {

Json RunRecording::ToJson() const {
    Json list = Json::array();
    for (const auto& f : frames) {
        Json entry = Json::object();
        if (!f.axes.empty()) entry["axes"] = f.axes;
        if (!f.buttons.empty()) entry["buttons"] = f.buttons;
        list.push_back(std::move(entry));
    }
    Json j{{"recording", FormatName}, {"version", FormatVersion}, {"seed", seed}, {"story", story}, {"level", level}, {"step", step},
           {"outcome", outcome}, {"outcome_frame", outcomeFrame}, {"frames", std::move(list)}};
    // An Arcade run's file stays as it always was.
    if (ballistics != 0) j["ballistics"] = BallisticsSetting::NameOf(ballistics);
    return j;
}

namespace {

// A level run at 60 frames a second holds a few hundred kilobytes; this is far beyond any real one
// and keeps the parsed document (about twenty times its text) well within memory.
constexpr std::uintmax_t kMaxRunBytes = std::uintmax_t(16) << 20;
// The shortest frame a replay steps: shorter, and a level's two minutes take hundreds of millions
// of frames.
constexpr double kMinStep = 0.001;

[[noreturn]] void Refuse(const std::string& field, const std::string& why) {
    throw std::runtime_error("line 1, \"" + field + "\": " + why);
}

// A whole number of the JSON text (never a float, a boolean or a text) within [min, max].
std::int64_t WholeNumber(const Json& j, const char* field, std::int64_t min, std::int64_t max) {
    const auto it = j.find(field);
    if (it == j.end()) Refuse(field, "missing");
    if (!it->is_number_integer()) Refuse(field, "must be a whole number, not " + it->dump());
    const bool tooBig = it->is_number_unsigned() && it->get<std::uint64_t>() > std::uint64_t(max);
    if (tooBig || it->get<std::int64_t>() < min || it->get<std::int64_t>() > max)
        Refuse(field, it->dump() + " is outside " + std::to_string(min) + " to " + std::to_string(max));
    return it->get<std::int64_t>();
}

void OnlyKeys(const Json& j, std::initializer_list<const char*> known, const std::string& where) {
    for (auto it = j.begin(); it != j.end(); ++it)
        if (std::none_of(known.begin(), known.end(), [&](const char* k) { return it.key() == k; }))
            Refuse(where.empty() ? it.key() : where + "." + it.key(), "unknown key");
}

int LevelsInStory(int story) { return story == 1 ? LifetimeStats::kStoryOneLevels : LifetimeStats::kStoryTwoLevels; }


RecordedFrame ReadFrame(const Json& entry, std::size_t index) {
    const std::string where = "frames[" + std::to_string(index) + "]";
    if (!entry.is_object()) Refuse(where, "must be an object");
    OnlyKeys(entry, {"axes", "buttons"}, where);
    RecordedFrame f;
    if (const auto axes = entry.find("axes"); axes != entry.end()) {
        if (!axes->is_object()) Refuse(where + ".axes", "must map axis names to numbers");
        for (auto a = axes->begin(); a != axes->end(); ++a) {
            if (!a->is_number() || !std::isfinite(a->get<double>()) || std::fabs(a->get<double>()) > 1e6)
                Refuse(where + ".axes." + a.key(), "must be a number, not " + a->dump());
            f.axes[a.key()] = a->get<float>();
        }
    }
    if (const auto buttons = entry.find("buttons"); buttons != entry.end()) {
        if (!buttons->is_array()) Refuse(where + ".buttons", "must be a list of button names");
        for (const Json& b : *buttons) {
            if (!b.is_string()) Refuse(where + ".buttons", "must hold button names, not " + b.dump());
            f.buttons.push_back(b.get<std::string>());
        }
    }
    return f;
}

// Everything but the frames, which the caller read (from the document, or one by one as the
// text was parsed).
RunRecording ReadFields(const Json& j, std::vector<RecordedFrame> frames);

}  // namespace

RunRecording RunRecording::FromJson(const Json& j) {
    if (!j.is_object()) throw std::runtime_error("a recording is a JSON object");
    std::vector<RecordedFrame> frames;
    if (const auto list = j.find("frames"); list != j.end() && list->is_array()) {
        frames.reserve(list->size());
        for (std::size_t i = 0; i < list->size(); ++i) frames.push_back(ReadFrame((*list)[i], i));
    }
    return ReadFields(j, std::move(frames));
}

namespace {

RunRecording ReadFields(const Json& j, std::vector<RecordedFrame> frames) {
    using R = RunRecording;
    const char* const FormatName = R::FormatName;
    const int FormatVersion = R::FormatVersion;
    OnlyKeys(j, {"recording", "version", "seed", "story", "level", "step", "outcome", "outcome_frame", "frames", "ballistics"}, "");
    if (j.contains("recording") && j["recording"] != FormatName)
        throw std::runtime_error("the recording is a " + j["recording"].dump() + ", not a " + FormatName);
    if (j.contains("version") && j["version"] != FormatVersion)
        throw std::runtime_error("version " + j["version"].dump() + " of the level run format; this build reads version " +
                                 std::to_string(FormatVersion));
    R r;
    const auto seed = j.find("seed");
    if (seed == j.end()) Refuse("seed", "missing");
    if (!seed->is_number_unsigned()) Refuse("seed", "must be a whole number from 0 up, not " + seed->dump());
    r.seed = seed->get<std::uint64_t>();
    r.story = int(WholeNumber(j, "story", 1, 2));
    r.level = int(WholeNumber(j, "level", 1, LevelsInStory(r.story)));
    const auto step = j.find("step");
    if (step == j.end()) Refuse("step", "missing");
    if (!step->is_number() || !(step->get<double>() >= kMinStep && step->get<double>() <= 1.0))
        Refuse("step", "must be a frame's seconds from 0.001 to 1, not " + step->dump());
    r.step = step->get<double>();
    const auto outcome = j.find("outcome");
    if (outcome == j.end()) Refuse("outcome", "missing");
    if (!outcome->is_string() || (*outcome != "completed" && *outcome != "failed" && *outcome != "timed_out"))
        Refuse("outcome", "must be \"completed\", \"failed\" or \"timed_out\", not " + outcome->dump());
    r.outcome = outcome->get<std::string>();
    if (const auto mode = j.find("ballistics"); mode != j.end()) {
        const int parsed = mode->is_string() ? BallisticsSetting::ParseName(mode->get<std::string>()) : -1;
        if (parsed < 0) Refuse("ballistics", "must be \"arcade\" or \"marksman\", not " + mode->dump());
        r.ballistics = parsed;
    }
    const auto list = j.find("frames");
    if (list == j.end()) Refuse("frames", "missing");
    if (!list->is_array()) Refuse("frames", "must be a list of frames");
    r.frames = std::move(frames);
    // -1: no outcome was reported (a run that timed out at once); otherwise one of the frames, or
    // the frame after the last, where the level's time ran out.
    r.outcomeFrame = int(WholeNumber(j, "outcome_frame", -1, std::int64_t(r.frames.size())));
    return r;
}

// Parses the text with each frame taken out of the document as soon as it is read: the document
// of a long run (about twenty times its text) never exists, only the frames themselves.
RunRecording ParseRun(const std::string& text) {
    std::vector<RecordedFrame> frames;
    std::string topKey;
    bool inFrames = false;
    const Json::parser_callback_t take = [&](int depth, Json::parse_event_t event, Json& parsed) {
        using E = Json::parse_event_t;
        if (depth == 1) {
            if (event == E::key) topKey = parsed.get<std::string>();
            if (event == E::array_start) inFrames = topKey == "frames";
            if (event == E::array_end) inFrames = false;
            return true;
        }
        if (depth != 2 || !inFrames) return true;
        if (event == E::value || event == E::array_start) ReadFrame(parsed, frames.size());  // refuses it
        if (event == E::object_end) {
            frames.push_back(ReadFrame(parsed, frames.size()));
            return false;
        }
        return true;
    };
    const Json j = Json::parse(text, take);
    if (!j.is_object()) throw std::runtime_error("a recording is a JSON object");
    return ReadFields(j, std::move(frames));
}

}  // namespace

void RunRecording::Save(const std::string& file) const {
    std::ofstream out(file);
    if (!out) throw std::runtime_error("cannot write the recording " + file);
    out << ToJson().dump() << "\n";
    if (!out) throw std::runtime_error("cannot write the recording " + file);
}

RunRecording RunRecording::Load(const std::string& file) {
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    if (!ec && size > kMaxRunBytes)
        throw std::runtime_error(file + " holds " + std::to_string(size) + " bytes; a level run holds at most " +
                                 std::to_string(kMaxRunBytes));
    std::string text;
    try {
        text = ReadTextFile(file, kMaxRunBytes);
    } catch (const TextFileError& e) {
        throw std::runtime_error(std::string("cannot read the recording ") + e.what());
    }
    try {
        return ParseRun(text);
    } catch (const Json::parse_error& e) {
        throw std::runtime_error(file + " is not valid JSON: " + e.what());
    } catch (const Json::exception& e) {
        // A number past a double's range ("5e429496") is refused as out of range, not as a parse error.
        throw std::runtime_error(file + " is not valid JSON: " + e.what());
    } catch (const std::runtime_error& e) {
        throw std::runtime_error(file + ": " + e.what());
    }
}

}  // namespace cw
