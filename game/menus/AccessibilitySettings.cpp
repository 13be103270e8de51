/*
 * Steps five stored accessibility preferences from button presses and mirrors them on the page.
 * The component keeps no copy of a value: each press handler plays the click, reads the current
 * preference, writes the next one and then calls Initialization, which reads all five back from
 * AccessibilityPrefs. The write must come before that call, or the page would show the old value.
 */
#include "game/menus/AccessibilitySettings.h"

#include "game/menus/MenuSupport.h"
#include "game/profile/AccessibilityPrefs.h"

namespace cw {

// Designer fields: textSizeText, reticleColourText, reticleSwatch, reticleSizeText, captionsText,
// reducedMotionText, buttonAudioSource (the menu's click).
void AccessibilitySettings::Register(TypeBuilder<AccessibilitySettings>& t) {
    t.Field("textSizeText", &AccessibilitySettings::textSizeText, FieldMode::Designer);
    t.Field("reticleColourText", &AccessibilitySettings::reticleColourText, FieldMode::Designer);
    t.Field("reticleSwatch", &AccessibilitySettings::reticleSwatch, FieldMode::Designer);
    t.Field("reticleSizeText", &AccessibilitySettings::reticleSizeText, FieldMode::Designer);
    t.Field("captionsText", &AccessibilitySettings::captionsText, FieldMode::Designer);
    t.Field("reducedMotionText", &AccessibilitySettings::reducedMotionText, FieldMode::Designer);
    t.Field("buttonAudioSource", &AccessibilitySettings::buttonAudioSource, FieldMode::Designer);
    t.Handler("Initialization", &AccessibilitySettings::Initialization);
    t.Handler("NextTextSize", &AccessibilitySettings::NextTextSize);
    t.Handler("NextReticleColour", &AccessibilitySettings::NextReticleColour);
    t.Handler("NextReticleSize", &AccessibilitySettings::NextReticleSize);
    t.Handler("ToggleCaptions", &AccessibilitySettings::ToggleCaptions);
    t.Handler("ToggleReducedMotion", &AccessibilitySettings::ToggleReducedMotion);
}
CW_REGISTER_TYPE(AccessibilitySettings)

void AccessibilitySettings::Initialization() {
    using A = AccessibilityPrefs;
    menus::SetText(textSizeText, A::TextSizeLabel(A::GetTextSize()));
    menus::SetText(reticleColourText, A::ReticleColourLabel(A::GetReticleColour()));
    // Tinted from the same stored colour as the name beside it, so the two agree; with no Image
    // assigned the tint is skipped.
    if (Image* swatch = reticleSwatch.Get()) swatch->color = A::ReticleInkOf(A::GetReticleColour());
    menus::SetText(reticleSizeText, A::SizeLabel(A::GetReticleSize()));
    menus::SetText(captionsText, A::GetCaptions() ? "On" : "Off");
    menus::SetText(reducedMotionText, A::GetReducedMotion() ? "On" : "Off");
}

// The remainder wraps the last step to the first: at kSteps - 1 the sum is kSteps, and kSteps %
// kSteps is 0.
void AccessibilitySettings::NextTextSize() {
    menus::PlayClick(buttonAudioSource);
    AccessibilityPrefs::SetTextSize((AccessibilityPrefs::GetTextSize() + 1) % AccessibilityPrefs::kSteps);
    Initialization();
}

// Wraps like the text size but over kReticleColours, a count of its own.
void AccessibilitySettings::NextReticleColour() {
    menus::PlayClick(buttonAudioSource);
    AccessibilityPrefs::SetReticleColour((AccessibilityPrefs::GetReticleColour() + 1) % AccessibilityPrefs::kReticleColours);
    Initialization();
}

void AccessibilitySettings::NextReticleSize() {
    menus::PlayClick(buttonAudioSource);
    AccessibilityPrefs::SetReticleSize((AccessibilityPrefs::GetReticleSize() + 1) % AccessibilityPrefs::kSteps);
    Initialization();
}

// The stored flag is read, negated and written back, so two presses restore it.
void AccessibilitySettings::ToggleCaptions() {
    menus::PlayClick(buttonAudioSource);
    AccessibilityPrefs::SetCaptions(!AccessibilityPrefs::GetCaptions());
    Initialization();
}

void AccessibilitySettings::ToggleReducedMotion() {
    menus::PlayClick(buttonAudioSource);
    AccessibilityPrefs::SetReducedMotion(!AccessibilityPrefs::GetReducedMotion());
    Initialization();
}

}  // namespace cw
