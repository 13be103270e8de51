/*
 * Shows the display settings and changes them one at a time. Each handler works out a new value,
 * passes it to DesktopSettings and then calls Initialization, which fills the whole page again.
 * The panel keeps no copy of any setting, so the labels cannot drift from what Screen, Application
 * and DesktopSettings report.
 */
#include "game/menus/DisplaySettingsPanel.h"

#include "engine/platform/Application.h"
#include "engine/platform/Screen.h"
#include "game/menus/MenuSupport.h"
#include "game/profile/DesktopSettings.h"

#include <cmath>

namespace cw {

namespace {
const char* OnOff(bool on) { return on ? "On" : "Off"; }
}  // namespace

// Designer fields: windowModeText, vsyncText, frameCapText, fieldOfViewSlider, fieldOfViewText,
// pauseOnFocusLossText, buttonAudioSource (all optional).
void DisplaySettingsPanel::Register(TypeBuilder<DisplaySettingsPanel>& t) {
    t.Field("windowModeText", &DisplaySettingsPanel::windowModeText, FieldMode::Designer);
    t.Field("vsyncText", &DisplaySettingsPanel::vsyncText, FieldMode::Designer);
    t.Field("frameCapText", &DisplaySettingsPanel::frameCapText, FieldMode::Designer);
    t.Field("fieldOfViewSlider", &DisplaySettingsPanel::fieldOfViewSlider, FieldMode::Designer);
    t.Field("fieldOfViewText", &DisplaySettingsPanel::fieldOfViewText, FieldMode::Designer);
    t.Field("pauseOnFocusLossText", &DisplaySettingsPanel::pauseOnFocusLossText, FieldMode::Designer);
    t.Field("buttonAudioSource", &DisplaySettingsPanel::buttonAudioSource, FieldMode::Designer);
    t.Handler("Initialization", &DisplaySettingsPanel::Initialization);
    t.Handler("ToggleFullscreen", &DisplaySettingsPanel::ToggleFullscreen);
    t.Handler("ToggleVsync", &DisplaySettingsPanel::ToggleVsync);
    t.Handler("NextFrameCap", &DisplaySettingsPanel::NextFrameCap);
    t.Handler("OnValueChangeFieldOfView", &DisplaySettingsPanel::OnValueChangeFieldOfView);
    t.Handler("TogglePauseOnFocusLoss", &DisplaySettingsPanel::TogglePauseOnFocusLoss);
}
CW_REGISTER_TYPE(DisplaySettingsPanel)

void DisplaySettingsPanel::Initialization() {
    // Asks Screen for the present mode, so a change made outside this page appears the next time
    // this runs.
    menus::SetText(windowModeText, Screen::IsFullscreen() ? "Fullscreen" : "Windowed");
    menus::SetText(vsyncText, OnOff(Screen::WantsVsync()));
    menus::SetText(frameCapText, DesktopSettings::FrameCapLabel(Screen::GetFrameCap()));
    const int fieldOfView = DesktopSettings::GetFieldOfView();
    // Set quietly because this only mirrors the stored value; a change notice could lead to
    // OnValueChangeFieldOfView, which calls back into this method.
    if (Slider* s = fieldOfViewSlider.Get()) s->SetValueQuietly(float(fieldOfView));
    menus::SetText(fieldOfViewText, DesktopSettings::FieldOfViewLabel(fieldOfView));
    menus::SetText(pauseOnFocusLossText, OnOff(Application::PausesOnFocusLoss()));
}

void DisplaySettingsPanel::ToggleFullscreen() {
    menus::PlayClick(buttonAudioSource);
    // The new value is the opposite of the mode now in force, not of the label's text.
    DesktopSettings::SetFullscreen(!Screen::IsFullscreen());
    Initialization();
}

void DisplaySettingsPanel::ToggleVsync() {
    menus::PlayClick(buttonAudioSource);
    DesktopSettings::SetVsync(!Screen::WantsVsync());
    Initialization();
}

void DisplaySettingsPanel::NextFrameCap() {
    menus::PlayClick(buttonAudioSource);
    // Steps on from the cap in force; the order of the caps is decided in DesktopSettings.
    DesktopSettings::SetFrameCap(DesktopSettings::NextFrameCap(Screen::GetFrameCap()));
    Initialization();
}

// Rounds to the nearest whole number, where a plain cast would cut off the fraction: 74.6 is
// stored as 75, not 74. Without a slider nothing is stored and the page is merely refreshed. No
// click is played, unlike in the button handlers.
void DisplaySettingsPanel::OnValueChangeFieldOfView() {
    if (Slider* s = fieldOfViewSlider.Get()) DesktopSettings::SetFieldOfView(int(std::lround(s->GetValue())));
    Initialization();
}

void DisplaySettingsPanel::TogglePauseOnFocusLoss() {
    menus::PlayClick(buttonAudioSource);
    DesktopSettings::SetPauseOnFocusLoss(!Application::PausesOnFocusLoss());
    Initialization();
}

}  // namespace cw
