/*
 * Records the current scene as text lines in memory, saves them as one file, and puts a world back
 * to such a recorded start. A hook on scene starts throws the old tape away and notes the new
 * starting state; from then on events and sizes gather in `pending` until Frame turns them into
 * one JSON line. What belongs to a frame must therefore be fed before that frame's call. Write
 * leaves the tape as it is, so taping can go on after it, while StartSceneAgain works on the
 * current world alone and reads no tape.
 */
#include "engine/runtime/FrameTape.h"

#include "engine/core/JsonText.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/RecordedSession.h"
#include "engine/scene/SceneManager.h"

#include <unistd.h>

#include <cmath>
#include <fstream>
#include <stdexcept>
#include <system_error>

namespace cw {

FrameTape* FrameTape::Current() {
    World* world = World::TryCurrent();
    FrameTape* tape = world ? world->FindSubsystem<FrameTape>() : nullptr;
    // After End the tape object is still in the world, so a null engine is what marks it as not
    // being fed.
    return tape && tape->engine ? tape : nullptr;
}

void FrameTape::Begin(Engine& e) {
    FrameTape& tape = e.GetWorld().GetSubsystem<FrameTape>();
    const bool hooked = tape.hooked;
    tape.engine = &e;
    tape.hooked = true;
    // The hook is added once per world and End does not take it away. A second Begin only sets the
    // engine; another hook would start the tape twice for one scene.
    if (hooked) return;
    const CurrentWorldScope scope(e.GetWorld());
    SceneManager::AddStartHook([&tape](const std::string& scene) { tape.OnSceneStart(scene); });
}

void FrameTape::End() {
    engine = nullptr;
    started = false;
    lines.clear();
}

// --- taping ----------------------------------------------------------------------------------------

void FrameTape::OnSceneStart(const std::string& scene) {
    if (!engine) return;
    const World& world = engine->GetWorld();
    const TimeState& t = world.GetTime();
    start = Json{{"scene", scene},
                 {"game_time", t.gameTime},
                 {"real_time", t.realTime},
                 {"delta_time", t.deltaTime},
                 {"real_delta_time", t.realDeltaTime},
                 {"time_scale", t.timeScale},
                 {"frame_count", t.frameCount},
                 {"fixed_carry", world.GetFixedStepCarry()},
                 {"random", Random::SaveState()}};
    profile = RecordedSession::CaptureStart(0, engine->GetStore(), engine->GetDataDir());
    started = true;
    overflowed = false;
    lines.clear();
    bytes = 0;
    pending = Json::array();
    // Forgetting the last written sizes makes the call below write them into the new tape even if
    // the window has not changed. It has to come after `started` and `overflowed` are set, or
    // Sizes would return early.
    lastSizes.reset();
    if (currentSizes) Sizes(*currentSizes);
}

void FrameTape::Event(const SDL_Event& event) {
    if (!started || overflowed) return;
    if (auto json = EncodeEvent(event)) pending.push_back(std::move(*json));
}

void FrameTape::Sizes(const WindowSizes& sizes) {
    // Kept even when nothing is taped, so the next scene start knows the window's sizes. The game
    // loop sends sizes several times a frame, and repeats are dropped below.
    currentSizes = sizes;
    if (!started || overflowed || lastSizes == sizes) return;
    lastSizes = sizes;
    pending.push_back(EncodeSizes(sizes));
}

void FrameTape::Frame(double realSeconds) {
    if (!started || overflowed) return;
    const auto number = static_cast<std::int64_t>(lines.size()) + 1;
    lines.push_back(DumpJsonLine(Json{{"frame", number}, {"dt", realSeconds}, {"events", std::move(pending)}}));
    // The array was moved into the line above; a frame without events must still write an empty
    // array.
    pending = Json::array();
    // The extra byte is the newline Write adds. With lines of 127 characters, 524288 frames fill
    // the 64 MiB exactly, about 2 hours 25 minutes at 60 frames a second, and one more drops them
    // all.
    bytes += lines.back().size() + 1;
    if (bytes > kMaxBytes) {
        Log::Info("FrameTape: the scene has run too long to keep its frames; nothing more is taped until the next scene");
        overflowed = true;
        lines.clear();
        lines.shrink_to_fit();
    }
}

// --- writing ---------------------------------------------------------------------------------------

void FrameTape::Write(const std::filesystem::path& file, const Json& header) const {
    namespace fs = std::filesystem;
    if (!IsWhole()) throw std::runtime_error("cannot write " + file.string() + ": the frames since the scene began were not all kept");
    Json first = header.is_object() ? header : Json::object();
    // The captured entries and "start" replace any of the same name in `header`. Events still in
    // `pending` are not written, as no frame has taken them yet.
    for (auto& [key, value] : profile.items()) first[key] = value;
    first["start"] = start;
    std::error_code ec;
    if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
    if (ec) throw std::runtime_error("cannot make the folder " + file.parent_path().string() + ": " + ec.message());
    const fs::path partial = file.string() + ".partial-" + std::to_string(::getpid());
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out << DumpJsonLine(first) << '\n';
        for (const std::string& line : lines) out << line << '\n';
        out << DumpJsonLine(Json{{"end", true}, {"frames", lines.size()}, {"events", Json::array()}}) << '\n';
        // Buffered text may fail to reach the disk only at this point, so the stream is checked
        // after the flush and before the rename.
        out.flush();
        if (!out) {
            out.close();
            fs::remove(partial, ec);
            throw std::runtime_error("cannot write " + file.string() + " (the disk may be full or the folder read-only)");
        }
    }
    fs::rename(partial, file, ec);
    if (ec) {
        // A separate code, because `ec` still holds the reason the message below reports.
        std::error_code ignored;
        fs::remove(partial, ignored);
        throw std::runtime_error("cannot replace " + file.string() + ": " + ec.message());
    }
}

// --- starting again --------------------------------------------------------------------------------

namespace {

double NumberIn(const Json& start, const char* key, double min, double max) {
    const auto it = start.find(key);
    // NaN compares false with both bounds, so it needs the finite check. Both bounds are
    // themselves allowed.
    if (it == start.end() || !it->is_number() || !std::isfinite(it->get<double>()) || it->get<double>() < min ||
        it->get<double>() > max)
        throw std::runtime_error("\"start\"." + std::string(key) + " must be a number from " + std::to_string(min) + " to " +
                                 std::to_string(max));
    return it->get<double>();
}

}  // namespace

void FrameTape::StartSceneAgain(const Json& start) {
    if (!start.is_object()) throw std::runtime_error("\"start\" must say where the scene started");
    const auto scene = start.find("scene");
    if (scene == start.end() || !scene->is_string() || scene->get<std::string>().empty())
        throw std::runtime_error("\"start\".scene must name a scene");
    const auto random = start.find("random");
    if (random == start.end() || !random->is_string()) throw std::runtime_error("\"start\".random must be the generator's state");
    constexpr double kLongest = 1e9;  // seconds: decades of play
    const auto frame = start.find("frame_count");
    if (frame == start.end() || !frame->is_number_integer() || frame->get<std::int64_t>() < 0)
        throw std::runtime_error("\"start\".frame_count must be a whole number from 0 up");
    World& world = World::Current();
    // A copy is filled first, so a bad field throws before the world's clocks change. Fields that
    // `start` does not carry keep their present values.
    TimeState time = world.GetTime();
    time.gameTime = NumberIn(start, "game_time", 0.0, kLongest);
    time.realTime = NumberIn(start, "real_time", 0.0, kLongest);
    time.deltaTime = float(NumberIn(start, "delta_time", 0.0, 1.0));
    time.realDeltaTime = float(NumberIn(start, "real_delta_time", 0.0, 1.0));
    time.timeScale = float(NumberIn(start, "time_scale", 0.0, 100.0));
    time.frameCount = frame->get<std::int64_t>();
    const double carry = NumberIn(start, "fixed_carry", 0.0, 1.0);
    // The generator is restored after every other check and before the load, so whatever the scene
    // draws while starting comes from the taped state. If the load then fails, the clocks and
    // generator stay changed.
    if (!Random::RestoreState(random->get<std::string>())) throw std::runtime_error("\"start\".random is not a generator's state");
    world.GetTime() = time;
    world.SetFixedStepCarry(carry);
    std::string error;
    if (!SceneManager::LoadSceneNow(scene->get<std::string>(), &error))
        throw std::runtime_error("the scene " + scene->dump() + " cannot load: " + error);
    // The scene took over at the end of that frame; the next one is the first of the tape.
    ++world.GetTime().frameCount;
}

}  // namespace cw
