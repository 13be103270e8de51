// The settings a desktop player expects, in the profile: the master, music and effects volumes,
// the field of view of the unzoomed view, windowed or fullscreen, vsync, a frame cap, and whether
// the game pauses when its window loses the focus. Each setter stores the value and puts it in
// force at once; Apply puts every stored one in force (at boot). Missing entries (a fresh or
// older profile) read as: full volumes, 60 degrees, windowed, vsync on, no cap, pause on.
#pragma once

#include <array>
#include <string>

namespace cw {

template <class T>
class TypeBuilder;

class DesktopSettings {
public:
    // Every operation below, class-wide (the runner's `call` reaches them).
    static void Register(TypeBuilder<DesktopSettings>& t);

    // --- keys ---
    static inline const std::string MasterVolumePref = "MasterVolume";    // percent, 0 to 100
    static inline const std::string MusicVolumePref = "MusicVolume";      // percent, 0 to 100
    static inline const std::string EffectsVolumePref = "EffectsVolume";  // percent, 0 to 100
    static inline const std::string FieldOfViewPref = "FieldOfView";      // degrees, 60 to 100
    static inline const std::string FullscreenPref = "Fullscreen";        // flag: 3 fullscreen
    static inline const std::string VsyncPref = "Vsync";                  // flag: 3 on
    static inline const std::string FrameCapPref = "FrameCap";            // frames a second, 0 none
    static inline const std::string PauseOnFocusLossPref = "PauseOnFocusLoss";  // flag: 3 on

    static constexpr int kDefaultVolume = 100;
    static constexpr int kMinFieldOfView = 60;
    static constexpr int kMaxFieldOfView = 100;
    static constexpr int kDefaultFieldOfView = 60;
    // The caps offered, in the order a press steps through them; 0 is none.
    static constexpr std::array<int, 5> kFrameCaps = {30, 60, 120, 144, 0};

    // --- volumes: whole percents; a stored value outside 0 to 100 reads as its nearer end ------
    static int GetMasterVolume();
    static void SetMasterVolume(int percent);
    static int GetMusicVolume();
    static void SetMusicVolume(int percent);
    static int GetEffectsVolume();
    static void SetEffectsVolume(int percent);
    // "80 %".
    static std::string VolumeLabel(int percent);

    // --- the unzoomed view: whole degrees, held within 60 to 100 ------------------------------
    // The rig reads it every frame, so a change counts at once in a running level; the zoom's
    // magnifications are the gun's own and do not change with it.
    static int GetFieldOfView();
    static void SetFieldOfView(int degrees);
    // "75°".
    static std::string FieldOfViewLabel(int degrees);

    // --- the window ---------------------------------------------------------------------------
    // A player's choice here wins over the command line's --fullscreen or --fps (and F11) for
    // the rest of the run, as well as being stored.
    static bool GetFullscreen();
    static void SetFullscreen(bool fullscreen);
    static bool GetVsync();
    static void SetVsync(bool vsync);
    // One of kFrameCaps; a stored value that is none of them reads as 0 (no cap).
    static int GetFrameCap();
    static void SetFrameCap(int framesPerSecond);
    // The cap after `framesPerSecond` in kFrameCaps (after none comes 30).
    static int NextFrameCap(int framesPerSecond);
    // "60", or "None".
    static std::string FrameCapLabel(int framesPerSecond);

    // --- focus --------------------------------------------------------------------------------
    static bool GetPauseOnFocusLoss();
    static void SetPauseOnFocusLoss(bool pause);

    // Puts every stored setting in force: the mixer's volumes, the window's wishes, the focus rule.
    static void Apply();
    static void ApplyVolumes();
};

}  // namespace cw
