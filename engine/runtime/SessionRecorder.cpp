/*
 * Writes a session to disk as JSON lines while it is played. Event and Sizes only collect entries
 * in pending; Frame and Finish write that list out, so an entry belongs to the frame line that
 * follows it. Note writes at once and leaves pending alone.
 */
#include "engine/runtime/SessionRecorder.h"

#include "engine/core/JsonText.h"
#include "engine/core/Log.h"

#include <stdexcept>

namespace cw {

SessionRecorder::SessionRecorder(const std::filesystem::path& file, Json header) : file(file) {
    out.open(file, std::ios::out | std::ios::trunc);
    if (!out) throw std::runtime_error("cannot write the recording " + file.string());
    Json first = Json::object();
    first["recording"] = FormatName;
    first["version"] = FormatVersion;
    if (header.is_object())
        for (auto& [key, value] : header.items()) first[key] = value;
    WriteLine(first);
    if (!error.empty()) throw std::runtime_error(error);
}

SessionRecorder::~SessionRecorder() { Finish(); }

void SessionRecorder::WriteLine(const Json& line) {
    // The first failed write stops all later ones, so nothing is written after a line that may be
    // incomplete.
    if (!error.empty()) return;
    out << DumpJsonLine(line) << '\n';
    out.flush();
    if (!out) {
        error = "cannot write the recording " + file.string() + " (the disk may be full); it ends after frame " +
                std::to_string(frames);
        Log::Error("Recording: " + error);
    }
}

void SessionRecorder::Event(const SDL_Event& event) {
    if (finished) return;
    if (auto json = EncodeEvent(event)) pending.push_back(std::move(*json));
}

void SessionRecorder::Sizes(const WindowSizes& sizes) {
    if (finished || lastSizes == sizes) return;
    lastSizes = sizes;
    pending.push_back(EncodeSizes(sizes));
}

void SessionRecorder::Frame(double realSeconds) {
    if (finished) return;
    ++frames;
    WriteLine(Json{{"frame", frames}, {"dt", realSeconds}, {"events", std::move(pending)}});
    // The list was moved out above. Without the reset a frame with no events could be written with
    // null, which the reader refuses as it wants a list.
    pending = Json::array();
}

void SessionRecorder::Note(const Json& note) {
    if (finished) return;
    WriteLine(Json{{"note", note}});
}

void SessionRecorder::Finish() {
    if (finished) return;
    WriteLine(Json{{"end", true}, {"frames", frames}, {"events", std::move(pending)}});
    finished = true;
    out.close();
}

}  // namespace cw
