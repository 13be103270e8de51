// What the game asks of the device it runs on: quitting, opening an address in the browser or
// store, vibrating, and the application identifier of the running build. What it records and
// the opener, program and identifier it uses belong to the current World: a fresh one has no quit
// request, the default opener and program, and nothing recorded.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace cw {

class Platform {
public:
    // --- quitting ----------------------------------------------------------------------------
    // Asks the main loop to stop after the current frame.
    static void Quit();
    static bool IsQuitRequested();
    static void ClearQuitRequest();

    // --- addresses ---------------------------------------------------------------------------
    using UrlOpener = std::function<void(const std::string& url)>;
    // Logs the address, records it, and hands it to the opener. The default opener starts the
    // desktop's opener program with the address as its one argument, never through a shell;
    // with CROSSWIND_NO_LAUNCH=1 in the environment it only logs (tests, headless runs).
    static void OpenURL(const std::string& url);
    // Replaces the opener (tests capture here); an empty function restores the default.
    static void SetUrlOpener(UrlOpener opener);
    // Every address OpenURL was given, oldest first, whatever the opener.
    static std::vector<std::string> GetOpenedUrls();
    static void ClearOpenedUrls();
    // The program the default opener starts ("xdg-open").
    static void SetUrlOpenProgram(std::string program);
    // The argument vector the default opener starts: {program, url}.
    static std::vector<std::string> UrlOpenCommand(const std::string& url);
    // Starts `argv[0]` (looked up in PATH) with exactly these arguments, no shell involved.
    // Returns the child's process id, or -1 (logged) when it could not be started. The caller
    // reaps it (waitpid), or lets ReapInBackground do so.
    static int SpawnProcess(const std::vector<std::string>& argv);
    static void ReapInBackground(int pid);

    // --- vibration ---------------------------------------------------------------------------
    // Logged and counted; the handler (a gamepad rumble, later) runs too when set.
    static void Vibrate();
    static void SetVibrationHandler(std::function<void()> handler);
    static int GetVibrationCount();

    // --- identity ----------------------------------------------------------------------------
    // The setter's value, else CROSSWIND_APP_ID from the environment, else "com.crosswind.sniper".
    static std::string GetApplicationIdentifier();
    // An empty value clears the override.
    static void SetApplicationIdentifier(std::string identifier);
};

}  // namespace cw
