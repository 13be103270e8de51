// crosswind: the game. In a window by default; headless with --headless (a scripted session with
// --script); --screenshot FILE --frames N draws N frames and saves the last as a PNG; --record
// FILE writes the window's session for a headless --replay FILE.
#include "app/autoplay/AutoplayCommand.h"
#include "engine/automation/ScenarioRunner.h"
#include "engine/core/Log.h"
#include "engine/core/JsonText.h"
#include "engine/core/MessageText.h"
#include "engine/core/RegistrySchema.h"
#include "engine/core/TextFile.h"
#include "engine/platform/Window.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/GameLoop.h"
#include "engine/runtime/RecordedSession.h"
#include "engine/runtime/ReplayRequest.h"
#include "engine/runtime/SessionRecorder.h"
#include "engine/scene/Assets.h"
#include "game/autoplay/BestRunReplay.h"
#include "game/autoplay/LevelRunWatcher.h"
#include "game/outcome/BestRun.h"
#include "game/profile/BallisticsSetting.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <CLI/CLI.hpp>

#include <charconv>
#include <cstdint>
#include <iostream>
#include <memory>
#include <random>

namespace {

// "30" -> 30; whole numbers from 1 to 1000 only.
bool ParseFramesPerSecond(const std::string& text, int& value) {
    // The number has to fill the whole text, so "30fps", an empty text and a number too big for an
    // int are all refused.
    const auto end = text.data() + text.size();
    const auto [at, error] = std::from_chars(text.data(), end, value);
    return error == std::errc() && at == end && value >= 1 && value <= 1000;
}

// --jobs: a whole number of threads from 1 to kMaxAutoplayJobs.
bool ParseJobs(const std::string& text, int& value) {
    // `value` can change even when the answer is no: "500" is parsed and stored before the range
    // test refuses it. Use it only after a true result.
    const auto end = text.data() + text.size();
    const auto [at, error] = std::from_chars(text.data(), end, value);
    return error == std::errc() && at == end && value >= 1 && value <= cw::kMaxAutoplayJobs;
}

// The file is read and parsed before an engine exists, so a bad script costs no start-up and
// returns 2. After that the status is whatever the runner returns.
int RunScript(const std::string& file, const cw::EngineOptions& options, double step) {
    std::string text;
    try {
        // A FIFO or a device such as /dev/zero is refused, not read without end.
        text = cw::ReadTextFile(file);
    } catch (const cw::TextFileError& e) {
        std::cerr << "crosswind: cannot read the script " << e.what() << "\n";
        return 2;
    }
    cw::Json steps;
    try {
        steps = cw::ParseJsonText(text);
    } catch (const cw::JsonTextError& e) {
        std::cerr << "crosswind: " << cw::EscapeControls(file) << " is not valid JSON: " << e.what() << "\n";
        return 2;
    }
    cw::Engine engine(options);
    // The runner works on `engine`, which is declared first and so outlives it.
    cw::ScenarioRunner runner(engine, std::cout, step);
    return runner.Run(steps);
}

// Digits only, within 64 bits: no sign, no spaces, nothing that wraps.
std::optional<std::uint64_t> ParseSeed(const std::string& text) {
    std::uint64_t value = 0;
    // Checked by hand so that only plain digits reach from_chars.
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
    // A text of digits can still be too large: 18446744073709551616, one above the maximum, comes
    // back as an error and gives nullopt instead of a wrapped seed.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// A dialog shows its text on as many lines as it is given: break a long message after its ": "
// parts (file, object path, field) or spaces, so it stays narrower than the screen.
std::string WrapForDialog(const std::string& text, std::size_t width = 90) {
    std::string out;
    std::size_t lineLength = 0;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find(' ', at);
        // Each word keeps the space after it, so joining the words gives the text back unchanged
        // wherever no break is made. The last word runs to the end of the text.
        end = end == std::string::npos ? text.size() : end + 1;
        const std::string word = text.substr(at, end - at);
        // With a width of 10, "alpha beta gamma" breaks once: "alpha " and "beta " make 11, so a
        // new line starts, then "beta " and "gamma" make exactly 10 and stay together. The test
        // for a non-empty line keeps a word longer than the width from leaving an empty line
        // before it.
        if (lineLength > 0 && lineLength + word.size() > width) {
            while (!out.empty() && out.back() == ' ') out.pop_back();
            out += '\n';
            lineLength = 0;
        }
        out += word;
        lineLength += word.size();
        at = end;
    }
    return out;
}

// A best run in the window, in a temporary data folder of its own that goes again afterwards.
void WatchInWindow(const std::filesystem::path& file, cw::Window& window) {
    namespace fs = std::filesystem;
    // mkdtemp fills in the X's in place, so `pattern` holds the real folder name from then on.
    std::string pattern = (fs::temp_directory_path() / "crosswind-watch-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        // Failing to show a run is only logged; the player goes back to the game that is still
        // running.
        cw::Log::Warning("BestRun: cannot make a temporary folder to watch " + file.string() + " in");
        return;
    }
    try {
        // Loading sits inside the try as well, so a damaged file is logged like a failed replay
        // and does not end the game.
        cw::WatchBestRun(cw::BestRun::Load(file), window, pattern);
    } catch (const std::exception& e) {
        cw::Log::Warning(std::string("BestRun: cannot show ") + e.what());
    }
    std::error_code ignored;
    // Reached after success and failure alike. The error code keeps a failed removal from throwing
    // into the game's frame loop.
    fs::remove_all(pattern, ignored);
}

// Returns 3 when there is no window or it cannot be drawn in, 2 when the recording or the game
// cannot start, and otherwise the loop's status, which a failed recording can raise from 0 to 1.
// `options` is taken by value because it is changed here.
int RunWindow(const cw::WindowOptions& windowOptions, cw::EngineOptions options, const cw::GameLoopOptions& loopOptions,
              const std::string& recordFile) {
    std::string error;
    // The window comes before the engine, so a machine without a display gets its message before
    // any of the game is set up.
    const auto window = cw::Window::Open(windowOptions, &error);
    if (!window) {
        std::cerr << "crosswind: " << error << "\n"
                  << "crosswind: no window can be opened here; to play without one, run with --headless "
                     "(and --script FILE for a scripted session)\n";
        return 3;
    }
    options.headless = false;
    cw::Engine engine(options);
    std::unique_ptr<cw::GameLoop> loop;
    try {
        loop = std::make_unique<cw::GameLoop>(engine, *window);
    } catch (const std::exception& e) {
        std::cerr << "crosswind: cannot draw in the window: " << e.what() << "\n";
        return 3;
    }
    // A recording starts before the boot scene, with the profile and settings it will find.
    std::unique_ptr<cw::SessionRecorder> recorder;
    // Declared after the recorder so that it is destroyed first on an early return: its callback
    // writes to the recorder.
    std::unique_ptr<cw::LevelRunWatcher> watcher;
    if (!recordFile.empty()) {
        try {
            // Dereferencing the seed relies on the caller: main draws one whenever a record file
            // is given without --seed.
            recorder = std::make_unique<cw::SessionRecorder>(
                recordFile, cw::RecordedSession::CaptureStart(*options.seed, engine.GetStore(), engine.GetDataDir()));
        } catch (const std::exception& e) {
            std::cerr << "crosswind: " << e.what() << "\n";
            return 2;
        }
        // The loop gets a plain pointer and does not own the recorder, so it is taken back before
        // the recorder is finished.
        loop->SetRecorder(recorder.get());
        // Set up before Boot, so that it is already watching when the first level run begins.
        watcher = std::make_unique<cw::LevelRunWatcher>(engine.GetWorld(), [&recorder](const cw::LevelRunNote& note) {
            recorder->Note(note.ToJson());
            cw::Log::Info("Recording: " + note.Describe());
        });
    }
    if (!engine.Boot(&error)) {
        std::cerr << "crosswind: the game cannot start: " << error << "\n";
        // The player may have started it from a menu, with nowhere to read stderr.
        window->ShowError("Crosswind cannot start", WrapForDialog("The game cannot start: " + error));
        return 2;
    }
    // The level select's "Watch best run": shown here, with an engine of its own, between frames.
    cw::ReplayRequest::SetHosted(engine.GetWorld(), true);
    // A copy, since the caller's options are const and the hook below belongs to this run only.
    cw::GameLoopOptions hosting = loopOptions;
    // The captured references point at locals of this function, which stay alive until Run has
    // returned.
    hosting.afterFrame = [&engine, &window, &loop] {
        const auto file = cw::ReplayRequest::Take(engine.GetWorld());
        // The usual case: nobody asked to watch a run, so the frame goes on as normal.
        if (!file) return false;
        WatchInWindow(*file, *window);
        // The window still shows the last picture of the watched run, so the game has to draw its
        // own again.
        loop->RequestRedraw();
        return true;
    };
    int status = loop->Run(hosting);
    if (recorder) {
        // The order matters: the loop lets go of the recorder and the watcher is destroyed before
        // Finish, so no frame or note can arrive after the recording has been closed.
        loop->SetRecorder(nullptr);
        watcher.reset();
        recorder->Finish();
        // Asked after Finish, so a failure while closing the file is reported as well.
        if (!recorder->GetError().empty()) {
            std::cerr << "crosswind: " << recorder->GetError() << "\n";
            // A status the loop has already set is kept; only a success is turned into a failure.
            if (status == 0) status = 1;
        } else {
            std::cerr << "crosswind: recorded " << recorder->GetFrames() << " frames to " << recordFile
                      << "; replay them with: crosswind --headless --replay " << recordFile << "\n";
        }
    }
    return status;
}

}  // namespace

// Declares the options with their checks, parses them, and then takes the first mode that applies:
// schema, script, replay, autoplay, headless demo, window. The checks run during parsing, so the
// code after it can convert the texts again without handling bad input.
int main(int argc, char** argv) {
    CLI::App app{"Crosswind, a first-person sniper game. Opens a window unless --headless is given."};
    app.set_version_flag("--version", std::string("crosswind ") + CROSSWIND_VERSION, "Print the version and exit");
    bool headless = false;
    std::string script;
    std::string dataDir;
    std::string seedText;
    // Used as it stands by scripts, autoplay and screenshots. A plain window run takes it only
    // when --dt was given, and a replay uses the step stored in its file.
    double step = 1.0 / 60.0;
    bool fullscreen = false;
    std::string size;
    std::string screenshot;
    int frames = 0;
    std::string fps;
    auto* headlessOption = app.add_flag("--headless", headless, "Run without a window (plays the demo script unless --script is given)");
    auto* scriptOption = app.add_option("--script", script, "Play the scripted session in FILE (a JSON array of steps), headless")
                             ->check(CLI::ExistingFile);
    app.add_option("--data-dir", dataDir, "One folder for the profile, log and analytics (default: the profile in the XDG data folder, the log and analytics in the XDG state folder)")
        ->check([](const std::string& text) {
            // An empty name would quietly fall back to the default folder, the player's own profile.
            return text.empty() ? std::string("takes a folder name, not an empty text") : std::string();
        });
    // Kept as text so that ParseSeed can apply its own strict rules and message; it is converted
    // after parsing.
    auto* seedOption = app.add_option("--seed", seedText, "Seed of the game's random numbers (a whole number from 0 to 18446744073709551615)")
                           ->check([](const std::string& text) {
                               return ParseSeed(text) ? std::string()
                                                      : std::string("takes a whole number from 0 to 18446744073709551615");
                           });
    auto* dtOption = app.add_option("--dt", step, "Real seconds given to each frame (default: 1/60 headless and with --screenshot, measured in a window)")
                         ->check([](const std::string& text) {
                             // A step too small (or not a number) would never get a scripted
                             // wait to its end.
                             double value = 0.0;
                             std::size_t used = 0;
                             try {
                                 // `used` stays 0 when stod throws, so a text that is not a number
                                 // fails the length test below. Trailing characters fail it too:
                                 // "0.5s" uses 3 of 4.
                                 value = std::stod(text, &used);
                             } catch (const std::exception&) {
                             }
                             // An empty text passes the length test with 0 of 0, but its value of
                             // 0.0 is below the minimum. stod accepts "nan" and "inf", which is
                             // why isfinite is needed.
                             if (used != text.size() || !std::isfinite(value) || value < 1e-6 || value > 1.0)
                                 return std::string("takes real seconds per frame, a number from 0.000001 to 1");
                             return std::string();
                         });
    auto* fullscreenOption = app.add_flag("--fullscreen", fullscreen, "Open in desktop fullscreen for this run, whatever the settings say (F11 toggles it)");
    auto* sizeOption = app.add_option("--size", size, "Window size in points, WIDTHxHEIGHT (default 1280x720)")
                           ->check([](const std::string& text) {
                               // Width and height are thrown away here, since only the verdict and
                               // its reason count; the size is parsed again for the window
                               // options.
                               int w = 0;
                               int h = 0;
                               std::string why;
                               return cw::Window::ParseSize(text, w, h, &why) ? std::string() : why;
                           });
    auto* screenshotOption =
        app.add_option("--screenshot", screenshot,
                       "Save the last frame drawn as a PNG in FILE, then exit (the picture is the drawing: the "
                       "window's aspect at the height of the stored resolution step)")
            ->check([](const std::string& text) { return text.empty() ? std::string("takes a file name") : std::string(); });
    // The range starts at 1, so a value of 0 further down means that the option was not given.
    auto* framesOption = app.add_option("--frames", frames, "Frames to draw before exiting (with --screenshot: default 1)")
                             ->check(CLI::Range(1, 1'000'000));
    auto* fpsOption =
        app.add_option("--fps", fps, "At most N frames a second for this run, over the settings' frame cap (default: the settings' cap, else the display's refresh rate when swaps do not wait for it)")
            ->check([](const std::string& text) {
                int value = 0;
                return ParseFramesPerSecond(text, value) ? std::string()
                                                         : std::string("takes frames per second, a whole number from 1 to 1000");
            });
    bool autoplay = false;
    int story = 0;
    std::string levels;
    bool json = false;
    std::string recordFile;
    std::string replayFile;
    auto* autoplayOption = app.add_flag("--autoplay", autoplay, "Headless: the bot plays story levels from their briefings and prints a table");
    // Zero cannot be typed here, so a story of 0 in the request means the option was left out and
    // both stories are played.
    app.add_option("--story", story, "With --autoplay: only this story (1 or 2)")->check(CLI::Range(1, 2));
    app.add_option("--levels", levels, "With --autoplay and --story: the levels A-B (or one level N)");
    app.add_flag("--json", json, "With --autoplay or --replay: one JSON object per level instead of the table");
    std::string jobsText;
    // The option is read as text, so that the refusal can name the allowed range in its own words.
    auto* jobsOption =
        app.add_option("--jobs", jobsText, "With --autoplay: play N levels at once, each on a thread with its own engine (1 to 64; default 1)")
            ->check([](const std::string& text) {
                int value = 0;
                return ParseJobs(text, value) ? std::string()
                                              : "takes a number of threads, a whole number from 1 to " + std::to_string(cw::kMaxAutoplayJobs);
            });
    jobsOption->needs(autoplayOption);
    std::string ballisticsText;
    auto* ballisticsOption =
        app.add_option("--ballistics", ballisticsText,
                       "With --autoplay: the \"Ballistics\" setting the bot plays with, arcade (the instant shot, the default) "
                       "or marksman (a flying bullet)")
            ->check([](const std::string& text) {
                // ParseName answers with a negative number for a name it does not know, and
                // otherwise with the value handed to the bot.
                return cw::BallisticsSetting::ParseName(text) >= 0 ? std::string() : std::string("takes arcade or marksman");
            });
    ballisticsOption->needs(autoplayOption);
    auto* recordOption = app.add_option("--record", recordFile,
                                        "In the window: write the session from boot (seed, profile, window sizes, every frame's "
                                        "step and input, the level runs' outcomes) to FILE; with --autoplay: the one level's "
                                        "input, frame by frame")
                             ->check([](const std::string& text) { return text.empty() ? std::string("takes a file name") : std::string(); });
    auto* replayOption = app.add_option("--replay", replayFile, "Play a recorded run back headless and say whether its outcome matched")
                             ->check(CLI::ExistingFile);
    // CLI11 applies an exclusion both ways, so each pair is declared once. --record has none with
    // --headless, because a headless autoplay may record; the other combination is refused after
    // parsing.
    recordOption->excludes(scriptOption);
    replayOption->excludes(autoplayOption);
    replayOption->excludes(scriptOption);
    replayOption->excludes(recordOption);
    autoplayOption->excludes(scriptOption);
    bool schema = false;
    auto* schemaOption = app.add_flag("--schema", schema,
                                      "Print every registered type with its fields (name, kind, mode, default, enumeration "
                                      "names), class-wide fields and handlers as JSON, then exit");
    bool stats = false;
    auto* statsOption =
        app.add_flag("--stats", stats, "Show frames per second and the 3D scene's draw calls in the window title");
    // Each of these options only has meaning in a real window, so it is refused with every mode
    // that runs without one, not silently ignored.
    for (auto* windowOnly : {fullscreenOption, sizeOption, screenshotOption, framesOption, fpsOption, statsOption}) {
        windowOnly->excludes(headlessOption);
        windowOnly->excludes(scriptOption);
        windowOnly->excludes(autoplayOption);
        windowOnly->excludes(replayOption);
    }
    for (auto* other : {headlessOption, scriptOption, autoplayOption, replayOption, recordOption})
        schemaOption->excludes(other);
    (void)dtOption;
    // The macro returns from main itself on a parse error, and also after printing the help or the
    // version.
    CLI11_PARSE(app, argc, argv);
    // Handled before any engine or window exists, so the listing needs neither a data folder nor a
    // display.
    if (schema) {
        std::cout << cw::RegistrySchema(cw::Registry::Get()).dump(1) << "\n";
        return 0;
    }
    // The one bad combination that simple exclusions cannot express, as it depends on three
    // options: --record with --headless is fine once --autoplay is there too.
    if (!recordFile.empty() && headless && !autoplay) {
        std::cerr << "crosswind: --record writes a session in the window (leave out --headless), or with --autoplay a bot's level\n";
        return 2;
    }

    cw::EngineOptions options;
    options.dataDir = dataDir;
    options.headless = true;
    options.echoLog = script.empty();
    // Tested by count and not by value, because 0 is a valid seed. The option's check has already
    // accepted the text, so the optional holds a number. Without --seed it stays unset.
    if (seedOption->count()) options.seed = *ParseSeed(seedText);

    // Comes before the headless test, so --headless with --script plays that script and not the
    // demo.
    if (!script.empty()) return RunScript(script, options, step);
    // Also before the headless test: the command that RunWindow prints after a recording uses
    // --headless together with --replay.
    if (!replayFile.empty()) return cw::RunReplay(replayFile, dataDir, json, std::cout, std::cerr);
    if (autoplay) {
        cw::AutoplayRequest request;
        request.story = story;
        request.levels = levels;
        request.dataDir = dataDir;
        // Without --seed the request keeps its default of 1, so two autoplay runs with the same
        // options start from the same seed.
        if (seedOption->count()) request.seed = *options.seed;
        request.step = step;
        request.json = json;
        request.recordFile = recordFile;
        // The result can be ignored, as the same function accepted this text during parsing.
        // Without --jobs the request keeps its single thread.
        if (!jobsText.empty()) ParseJobs(jobsText, request.jobs);
        if (!ballisticsText.empty()) request.ballistics = cw::BallisticsSetting::ParseName(ballisticsText);
        return cw::RunAutoplay(request, std::cout, std::cerr);
    }
    // With script, replay and autoplay already dealt with, a bare --headless is left, and it plays
    // the demo script.
    if (headless) {
        const auto demo = (cw::Assets::Root() / "scripts" / "demo.json").string();
        std::cerr << "crosswind: playing the headless demo (" << demo << ")\n";
        return RunScript(demo, options, step);
    }

    cw::WindowOptions windowOptions;
    windowOptions.fullscreen = fullscreen;
    // The defaults in WindowOptions remain when no size was given.
    if (!size.empty()) cw::Window::ParseSize(size, windowOptions.width, windowOptions.height);
    cw::GameLoopOptions loopOptions;
    loopOptions.frames = frames;
    loopOptions.showStats = stats;
    loopOptions.fullscreen = fullscreen;
    // The cap is set only when --fps was given; otherwise the loop options keep their default and
    // the settings decide.
    if (int value = 0; !fps.empty() && ParseFramesPerSecond(fps, value)) loopOptions.framesPerSecond = value;
    if (!screenshot.empty()) {
        loopOptions.screenshot = screenshot;
        // A screenshot with no --frames draws a single frame. Without this, `frames` would still
        // be 0, the value that stands for an option not given.
        if (frames == 0) loopOptions.frames = 1;
        // The same frames every time: a screenshot is compared with the last one.
        loopOptions.fixedStep = step;
    } else if (dtOption->count()) {
        // Without --dt the fixed step is left unset, and a window run measures its frames instead.
        loopOptions.fixedStep = step;
    }
    // A seed given with --seed is kept; one is drawn only when the recording would have none.
    if (!recordFile.empty() && !options.seed) {
        // A recorded session needs its seed written down: one is drawn for it.
        std::random_device device;
        // Two 32-bit draws fill the high and low halves: 1 and 2 would give 4294967298. The cast
        // has to come before the shift, because shifting a 32-bit value by 32 is undefined.
        options.seed = (std::uint64_t(device()) << 32) | device();
    }
    return RunWindow(windowOptions, options, loopOptions, recordFile);
}
