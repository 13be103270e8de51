/*
 * Turns a level run's recording into JSON and back, and keeps it on disk as one line of text. Save
 * writes what ToJson builds; Load parses the file and passes the result to FromJson, which checks
 * the fields before the recording is returned. Load puts the file's path in front of the message
 * when parsing or checking fails.
 */
#include "game/autoplay/RunRecording.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace cw {

Json RunRecording::ToJson() const {
    Json list = Json::array();
    for (const auto& f : frames) {
        Json entry = Json::object();
        // Empty input is left out, so an idle frame is written as {}. It still takes its place in
        // the list, because a frame's position is the only record of when it happened.
        if (!f.axes.empty()) entry["axes"] = f.axes;
        if (!f.buttons.empty()) entry["buttons"] = f.buttons;
        list.push_back(std::move(entry));
    }
    return Json{{"recording", FormatName}, {"version", FormatVersion}, {"seed", seed}, {"story", story}, {"level", level}, {"step", step},
                {"outcome", outcome}, {"outcome_frame", outcomeFrame}, {"frames", std::move(list)}};
}

RunRecording RunRecording::FromJson(const Json& j) {
    if (!j.is_object()) throw std::runtime_error("a recording is a JSON object");
    // The key is checked first because operator[] on a const JSON object must not be given a
    // missing key.
    auto need = [&](const char* key) -> const Json& {
        if (!j.contains(key)) throw std::runtime_error(std::string("the recording has no \"") + key + "\"");
        return j[key];
    };
    // Format and version are compared before the fields are read, so a file of another kind is
    // named as such and not reported as lacking some key.
    if (j.contains("recording") && j["recording"] != FormatName)
        throw std::runtime_error("the recording is a " + j["recording"].dump() + ", not a " + FormatName);
    if (j.contains("version") && j["version"] != FormatVersion)
        throw std::runtime_error("version " + j["version"].dump() + " of the level run format; this build reads version " +
                                 std::to_string(FormatVersion));
    RunRecording r;
    try {
        r.seed = need("seed").get<std::uint64_t>();
        r.story = need("story").get<int>();
        r.level = need("level").get<int>();
        r.step = need("step").get<double>();
        r.outcome = need("outcome").get<std::string>();
        r.outcomeFrame = need("outcome_frame").get<int>();
        for (const auto& entry : need("frames")) {
            RecordedFrame f;
            if (entry.contains("axes")) f.axes = entry["axes"].get<std::map<std::string, float>>();
            if (entry.contains("buttons")) f.buttons = entry["buttons"].get<std::vector<std::string>>();
            r.frames.push_back(std::move(f));
        }
    } catch (const Json::exception& e) {
        // Only the JSON library's own exceptions are reworded here; the runtime_error from need
        // passes through with its message unchanged.
        throw std::runtime_error(std::string("the recording has a value of the wrong kind: ") + e.what());
    }
    if (r.story != 1 && r.story != 2) throw std::runtime_error("the recording's story must be 1 or 2");
    // The negated range also turns away NaN, which fails both comparisons. A step of 1/60 passes;
    // 0 and 1.5 do not.
    if (!(r.step > 0.0 && r.step <= 1.0)) throw std::runtime_error("the recording's step must be above 0 and at most 1");
    return r;
}

void RunRecording::Save(const std::string& file) const {
    std::ofstream out(file);
    if (!out) throw std::runtime_error("cannot write the recording " + file);
    out << ToJson().dump() << "\n";
    if (!out) throw std::runtime_error("cannot write the recording " + file);
}

RunRecording RunRecording::Load(const std::string& file) {
    std::ifstream in(file);
    if (!in) throw std::runtime_error("cannot read the recording " + file);
    std::stringstream text;
    text << in.rdbuf();
    try {
        return FromJson(Json::parse(text.str()));
    } catch (const Json::parse_error& e) {
        // The library's parse_error is not a std::runtime_error, so the handler below would not
        // catch it.
        throw std::runtime_error(file + " is not valid JSON: " + e.what());
    } catch (const std::runtime_error& e) {
        throw std::runtime_error(file + ": " + e.what());
    }
}

}  // namespace cw
