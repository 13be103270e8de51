/*
 * Keeps the desktop settings in the profile and puts them to use in the mixer, the screen and the
 * application. A setter cleans its value, stores it and, except for the field of view, hands it on
 * at once. Getters read the profile each time and keep no copy, so they also cope with missing or
 * out-of-range entries. Apply pushes the stored values out in one go and writes nothing back.
 */
#include "game/profile/DesktopSettings.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Registry.h"
#include "engine/platform/Application.h"
#include "engine/platform/Screen.h"
#include "game/profile/PlayerPrefsManager.h"

#include <algorithm>

namespace cw {

namespace {

// A whole-number entry held within [low, high]; `missing` when there is none.
int ReadWithin(const std::string& key, int low, int high, int missing) {
    // Asked first so that an absent entry gets its own default instead of being clamped like a
    // stored number: a volume stored as 250 reads 100, while a missing one reads kDefaultVolume.
    if (!PlayerPrefsManager::HasEntry(key)) return missing;
    return std::clamp(PlayerPrefsManager::GetIntEntry(key), low, high);
}

// A flag with its own answer for a profile that never chose.
bool ReadFlag(const std::string& key, bool missing) {
    // Keeps "never chosen" apart from "chosen off": vsync is on for a fresh profile, yet stays off
    // once the player has turned it off.
    return PlayerPrefsManager::HasEntry(key) ? PlayerPrefsManager::GetFlagEntry(key) : missing;
}

int ReadVolume(const std::string& key) { return ReadWithin(key, 0, 100, DesktopSettings::kDefaultVolume); }
int CleanVolume(int percent) { return std::clamp(percent, 0, 100); }
// Converted to float before dividing; in whole numbers everything below 100 would come out as 0.
// So 35 gives 0.35, and 130 is held to 100 and gives 1.
float GainOf(int percent) { return float(CleanVolume(percent)) / 100.0f; }

// kFrameCaps is the single list of accepted caps, used here for reading and storing and by
// NextFrameCap for stepping.
bool IsOffered(int framesPerSecond) {
    const auto& caps = DesktopSettings::kFrameCaps;
    return std::find(caps.begin(), caps.end(), framesPerSecond) != caps.end();
}

}  // namespace

// --- volumes ---------------------------------------------------------------------------------

int DesktopSettings::GetMasterVolume() { return ReadVolume(MasterVolumePref); }
void DesktopSettings::SetMasterVolume(int percent) {
    // The stored number and the gain are both cleaned from the same argument, so the sound now
    // matches what ApplyVolumes restores later.
    PlayerPrefsManager::SetIntEntry(MasterVolumePref, CleanVolume(percent));
    AudioSystem::GetMixer().SetMasterVolume(GainOf(percent));
}
int DesktopSettings::GetMusicVolume() { return ReadVolume(MusicVolumePref); }
void DesktopSettings::SetMusicVolume(int percent) {
    PlayerPrefsManager::SetIntEntry(MusicVolumePref, CleanVolume(percent));
    AudioSystem::GetMixer().SetGroupVolume(SoundGroup::Music, GainOf(percent));
}
int DesktopSettings::GetEffectsVolume() { return ReadVolume(EffectsVolumePref); }
void DesktopSettings::SetEffectsVolume(int percent) {
    PlayerPrefsManager::SetIntEntry(EffectsVolumePref, CleanVolume(percent));
    AudioSystem::GetMixer().SetGroupVolume(SoundGroup::Effects, GainOf(percent));
}
std::string DesktopSettings::VolumeLabel(int percent) { return std::to_string(CleanVolume(percent)) + " %"; }

// Reads through the getters, so missing entries reach the mixer as the default volume. The mixer
// is changed and the profile is not.
void DesktopSettings::ApplyVolumes() {
    Mixer& mixer = AudioSystem::GetMixer();
    mixer.SetMasterVolume(GainOf(GetMasterVolume()));
    mixer.SetGroupVolume(SoundGroup::Music, GainOf(GetMusicVolume()));
    mixer.SetGroupVolume(SoundGroup::Effects, GainOf(GetEffectsVolume()));
}

// --- the unzoomed view -----------------------------------------------------------------------

int DesktopSettings::GetFieldOfView() {
    return ReadWithin(FieldOfViewPref, kMinFieldOfView, kMaxFieldOfView, kDefaultFieldOfView);
}
// Only stored: no other system is told here, and Apply leaves it out too, so the view has to ask
// GetFieldOfView.
void DesktopSettings::SetFieldOfView(int degrees) {
    PlayerPrefsManager::SetIntEntry(FieldOfViewPref, std::clamp(degrees, kMinFieldOfView, kMaxFieldOfView));
}
// Clamped like the setter, so the label shows the angle that would be stored, not the one passed
// in.
std::string DesktopSettings::FieldOfViewLabel(int degrees) {
    return std::to_string(std::clamp(degrees, kMinFieldOfView, kMaxFieldOfView)) + "\u00b0";
}

// --- the window --------------------------------------------------------------------------------

bool DesktopSettings::GetFullscreen() { return ReadFlag(FullscreenPref, false); }
void DesktopSettings::SetFullscreen(bool fullscreen) {
    PlayerPrefsManager::SetFlagEntry(FullscreenPref, fullscreen);
    // Released before the new mode is set, and only on this explicit choice: Apply sets the stored
    // mode without releasing a hold.
    Screen::ReleaseFullscreenHold();
    Screen::SetFullscreen(fullscreen);
}
bool DesktopSettings::GetVsync() { return ReadFlag(VsyncPref, true); }
void DesktopSettings::SetVsync(bool vsync) {
    PlayerPrefsManager::SetFlagEntry(VsyncPref, vsync);
    Screen::SetVsync(vsync);
}
int DesktopSettings::GetFrameCap() {
    const int stored = PlayerPrefsManager::GetIntEntry(FrameCapPref);
    // A number not on the list reads as 0, which FrameCapLabel shows as "None"; it is not rounded
    // to the nearest cap.
    return IsOffered(stored) ? stored : 0;
}
void DesktopSettings::SetFrameCap(int framesPerSecond) {
    const int cap = IsOffered(framesPerSecond) ? framesPerSecond : 0;
    PlayerPrefsManager::SetIntEntry(FrameCapPref, cap);
    // As with fullscreen, the hold is let go only when a cap is chosen here, not when Apply passes
    // on the stored one.
    Screen::ReleaseFrameCapHold();
    Screen::SetFrameCap(cap);
}
int DesktopSettings::NextFrameCap(int framesPerSecond) {
    const auto at = std::find(kFrameCaps.begin(), kFrameCaps.end(), framesPerSecond);
    // The first test must come first, as stepping past end() is undefined. An unknown cap and the
    // last one both lead to the front of the list, so repeated calls cycle through it.
    if (at == kFrameCaps.end() || std::next(at) == kFrameCaps.end()) return kFrameCaps.front();
    return *std::next(at);
}
std::string DesktopSettings::FrameCapLabel(int framesPerSecond) {
    return framesPerSecond > 0 ? std::to_string(framesPerSecond) : std::string("None");
}

// --- focus -----------------------------------------------------------------------------------

bool DesktopSettings::GetPauseOnFocusLoss() { return ReadFlag(PauseOnFocusLossPref, true); }
void DesktopSettings::SetPauseOnFocusLoss(bool pause) {
    PlayerPrefsManager::SetFlagEntry(PauseOnFocusLossPref, pause);
    Application::SetPauseOnFocusLoss(pause);
}

// --- all at once -----------------------------------------------------------------------------

void DesktopSettings::Apply() {
    // Each setting goes through its getter, so a fresh profile gets the defaults: windowed, vsync
    // on, pausing on focus loss.
    ApplyVolumes();
    Screen::SetFullscreen(GetFullscreen());
    Screen::SetVsync(GetVsync());
    Screen::SetFrameCap(GetFrameCap());
    Application::SetPauseOnFocusLoss(GetPauseOnFocusLoss());
}

// No designer fields: the operations above, class-wide, for the runner and tools.
void DesktopSettings::Register(TypeBuilder<DesktopSettings>& t) {
    // The strings are the names callers use, so renaming a method must not change them unawares.
    // The label helpers and NextFrameCap are not registered.
    t.Handler("GetMasterVolume", &DesktopSettings::GetMasterVolume);
    t.Handler("SetMasterVolume", &DesktopSettings::SetMasterVolume);
    t.Handler("GetMusicVolume", &DesktopSettings::GetMusicVolume);
    t.Handler("SetMusicVolume", &DesktopSettings::SetMusicVolume);
    t.Handler("GetEffectsVolume", &DesktopSettings::GetEffectsVolume);
    t.Handler("SetEffectsVolume", &DesktopSettings::SetEffectsVolume);
    t.Handler("GetFieldOfView", &DesktopSettings::GetFieldOfView);
    t.Handler("SetFieldOfView", &DesktopSettings::SetFieldOfView);
    t.Handler("GetFullscreen", &DesktopSettings::GetFullscreen);
    t.Handler("SetFullscreen", &DesktopSettings::SetFullscreen);
    t.Handler("GetVsync", &DesktopSettings::GetVsync);
    t.Handler("SetVsync", &DesktopSettings::SetVsync);
    t.Handler("GetFrameCap", &DesktopSettings::GetFrameCap);
    t.Handler("SetFrameCap", &DesktopSettings::SetFrameCap);
    t.Handler("GetPauseOnFocusLoss", &DesktopSettings::GetPauseOnFocusLoss);
    t.Handler("SetPauseOnFocusLoss", &DesktopSettings::SetPauseOnFocusLoss);
    t.Handler("Apply", &DesktopSettings::Apply);
}
CW_REGISTER_TYPE(DesktopSettings)

}  // namespace cw
