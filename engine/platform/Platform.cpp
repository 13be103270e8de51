/*
 * Carries out device requests against per-World state, which the functions here reach through
 * State(). OpenURL and Vibrate share one pattern: record the request and copy the callback under
 * the mutex, then log and call the copy once the lock is released. Without an opener, an address
 * goes to DefaultOpener, which builds a command, spawns it and leaves the child to a detached
 * thread. The quit flag is atomic and bypasses the mutex.
 */
#include "engine/platform/Platform.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/core/WorldSubsystem.h"

#include <spawn.h>
#include <sys/wait.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>

extern char** environ;

namespace cw {
namespace {

constexpr const char* kDefaultApplicationIdentifier = "com.crosswind.sniper";
constexpr const char* kDefaultUrlOpenProgram = "xdg-open";

// What one World asked of the device. OpenURL and Vibrate may be reached from service threads
// (an ad's click-through), so the state is guarded; openers and handlers run outside the lock.
struct PlatformState : WorldSubsystem {
    std::mutex mutex;
    std::atomic<bool> quitRequested{false};
    Platform::UrlOpener opener;
    std::string urlOpenProgram = kDefaultUrlOpenProgram;
    std::vector<std::string> openedUrls;
    std::function<void()> vibrationHandler;
    int vibrations = 0;
    std::string applicationIdentifier;
};

PlatformState& State() { return World::Current().GetSubsystem<PlatformState>(); }

// The value must be exactly 1: unset, empty or "true" leaves launching on.
bool LaunchingDisabled() {
    const char* value = std::getenv("CROSSWIND_NO_LAUNCH");
    return value && std::strcmp(value, "1") == 0;
}

void DefaultOpener(const std::string& url) {
    if (LaunchingDisabled()) {
        Log::Info("Not launching a browser (CROSSWIND_NO_LAUNCH=1) for " + url);
        return;
    }
    // UrlOpenCommand locks the state's mutex, which is not recursive, so this function must be
    // entered with it released, as OpenURL does.
    const int pid = Platform::SpawnProcess(Platform::UrlOpenCommand(url));
    // A failed spawn gives -1, and waitpid(-1) would wait for any child of the process, so the
    // reaper gets a real pid or nothing.
    if (pid > 0) Platform::ReapInBackground(pid);
}

}  // namespace

// --- quitting ----------------------------------------------------------------------------------

void Platform::Quit() {
    State().quitRequested = true;
    Log::Info("Quit requested");
}
bool Platform::IsQuitRequested() { return State().quitRequested; }
void Platform::ClearQuitRequest() { State().quitRequested = false; }

// --- addresses ---------------------------------------------------------------------------------

void Platform::OpenURL(const std::string& url) {
    PlatformState& s = State();
    UrlOpener opener;
    {
        std::lock_guard lock(s.mutex);
        s.openedUrls.push_back(url);
        // Copied so that a SetUrlOpener made while the opener runs, even by the opener itself,
        // does not replace the function being executed.
        opener = s.opener;
    }
    Log::Info("Opening URL " + url);
    if (opener) opener(url);
    else DefaultOpener(url);
}

void Platform::SetUrlOpener(UrlOpener opener) {
    std::lock_guard lock(State().mutex);
    State().opener = std::move(opener);
}

std::vector<std::string> Platform::GetOpenedUrls() {
    std::lock_guard lock(State().mutex);
    return State().openedUrls;
}

void Platform::ClearOpenedUrls() {
    std::lock_guard lock(State().mutex);
    State().openedUrls.clear();
}

void Platform::SetUrlOpenProgram(std::string program) {
    std::lock_guard lock(State().mutex);
    // An empty name brings back xdg-open, so the command always has a program to start.
    State().urlOpenProgram = program.empty() ? kDefaultUrlOpenProgram : std::move(program);
}

std::vector<std::string> Platform::UrlOpenCommand(const std::string& url) {
    std::lock_guard lock(State().mutex);
    return {State().urlOpenProgram, url};
}

int Platform::SpawnProcess(const std::vector<std::string>& argv) {
    if (argv.empty() || argv[0].empty()) {
        Log::Error("SpawnProcess: no program given");
        return -1;
    }
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    // The pointers borrow argv's strings, which stay alive until the spawn call returns. The null
    // added after them marks the end: {program, url} becomes three entries.
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = -1;
    // posix_spawnp returns the error number instead of setting errno, hence strerror(rc) below.
    // The child inherits this process's environment.
    const int rc = posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ);
    if (rc != 0) {
        Log::Error("Could not start '" + argv[0] + "': " + std::strerror(rc));
        return -1;
    }
    return int(pid);
}

void Platform::ReapInBackground(int pid) {
    // The opener hands the address to the browser and exits; only its exit status is left.
    std::thread([pid] {
        int status = 0;
        // An exited child stays a zombie until it is waited for. A signal can interrupt the wait,
        // so EINTR tries again; any other error, such as no such child, ends the thread.
        while (waitpid(pid_t(pid), &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
}

// --- vibration ---------------------------------------------------------------------------------

void Platform::Vibrate() {
    PlatformState& s = State();
    std::function<void()> handler;
    {
        std::lock_guard lock(s.mutex);
        ++s.vibrations;
        // Copied under the lock and called after it, so a handler may itself call Platform
        // functions that take the mutex.
        handler = s.vibrationHandler;
    }
    Log::Info("Vibrate");
    if (handler) handler();
}

void Platform::SetVibrationHandler(std::function<void()> handler) {
    std::lock_guard lock(State().mutex);
    State().vibrationHandler = std::move(handler);
}

int Platform::GetVibrationCount() {
    std::lock_guard lock(State().mutex);
    return State().vibrations;
}

// --- identity ----------------------------------------------------------------------------------

std::string Platform::GetApplicationIdentifier() {
    {
        std::lock_guard lock(State().mutex);
        if (!State().applicationIdentifier.empty()) return State().applicationIdentifier;
    }
    // A variable that is set but empty counts as unset and falls through to the built-in
    // identifier.
    if (const char* env = std::getenv("CROSSWIND_APP_ID"); env && *env) return env;
    return kDefaultApplicationIdentifier;
}

void Platform::SetApplicationIdentifier(std::string identifier) {
    std::lock_guard lock(State().mutex);
    State().applicationIdentifier = std::move(identifier);
}

}  // namespace cw
