/*
 * Stores the accessibility choices as profile entries and turns their step or index numbers into
 * scales, colours and labels. Numbers pass through StepIn when stored, when read back and before a
 * table is indexed, so no lookup can leave its table. Only the text size is handed on to another
 * system, the UI; the other choices are just stored, and take effect where their getters are read.
 */
#include "game/profile/AccessibilityPrefs.h"

#include "engine/ui/UiSystem.h"
#include "game/profile/PlayerPrefsManager.h"

#include <array>

namespace cw {

namespace {

// A value out of range becomes 0, not the nearest end: with a count of 3, both -1 and 3 give 0,
// the default step.
int StepIn(int value, int count) { return value >= 0 && value < count ? value : 0; }

// Serves text and reticle sizes alike. An array left one entry short still compiles and holds a
// null label there, so raise kSteps and the tables together.
constexpr std::array<const char*, AccessibilityPrefs::kSteps> kSizeLabels = {"Normal", "Large", "Largest"};
constexpr std::array<float, AccessibilityPrefs::kSteps> kTextScales = {1.0f, 1.25f, 1.5f};
constexpr std::array<float, AccessibilityPrefs::kSteps> kReticleScales = {1.0f, 1.75f, 2.5f};
constexpr std::array<const char*, AccessibilityPrefs::kReticleColours> kColourLabels = {"Black", "White", "Red", "Green",
                                                                                       "Yellow"};
// Same order as kColourLabels. Profiles store the index, so reordering would change the colour of
// players who have already chosen.
const std::array<glm::vec4, AccessibilityPrefs::kReticleColours> kInks = {
    glm::vec4(0.02f, 0.02f, 0.02f, 1.0f), glm::vec4(0.97f, 0.97f, 0.97f, 1.0f), glm::vec4(1.0f, 0.12f, 0.10f, 1.0f),
    glm::vec4(0.20f, 1.0f, 0.25f, 1.0f), glm::vec4(1.0f, 0.90f, 0.10f, 1.0f)};

}  // namespace

int AccessibilityPrefs::GetTextSize() { return StepIn(PlayerPrefsManager::GetIntEntry(TextSizePref), kSteps); }
void AccessibilityPrefs::SetTextSize(int step) {
    // Held to the range first, so that the profile and the UI get the same step: 7 stores 0 and
    // sets scale 1.
    step = StepIn(step, kSteps);
    PlayerPrefsManager::SetIntEntry(TextSizePref, step);
    UiSystem::SetTextScale(TextScaleOf(step));
}
float AccessibilityPrefs::TextScaleOf(int step) { return kTextScales[std::size_t(StepIn(step, kSteps))]; }
const char* AccessibilityPrefs::TextSizeLabel(int step) { return SizeLabel(step); }
void AccessibilityPrefs::ApplyTextSize() { UiSystem::SetTextScale(TextScaleOf(GetTextSize())); }

int AccessibilityPrefs::GetReticleColour() { return StepIn(PlayerPrefsManager::GetIntEntry(ReticleColourPref), kReticleColours); }
void AccessibilityPrefs::SetReticleColour(int index) { PlayerPrefsManager::SetIntEntry(ReticleColourPref, StepIn(index, kReticleColours)); }
const char* AccessibilityPrefs::ReticleColourLabel(int index) {
    return kColourLabels[std::size_t(StepIn(index, kReticleColours))];
}
glm::vec4 AccessibilityPrefs::ReticleInkOf(int index) { return kInks[std::size_t(StepIn(index, kReticleColours))]; }
int AccessibilityPrefs::GetReticleSize() { return StepIn(PlayerPrefsManager::GetIntEntry(ReticleSizePref), kSteps); }
void AccessibilityPrefs::SetReticleSize(int step) { PlayerPrefsManager::SetIntEntry(ReticleSizePref, StepIn(step, kSteps)); }
float AccessibilityPrefs::ReticleScaleOf(int step) { return kReticleScales[std::size_t(StepIn(step, kSteps))]; }
const char* AccessibilityPrefs::SizeLabel(int step) { return kSizeLabels[std::size_t(StepIn(step, kSteps))]; }

bool AccessibilityPrefs::GetCaptions() { return PlayerPrefsManager::GetFlagEntry(CaptionsPref); }
void AccessibilityPrefs::SetCaptions(bool on) { PlayerPrefsManager::SetFlagEntry(CaptionsPref, on); }
bool AccessibilityPrefs::GetReducedMotion() { return PlayerPrefsManager::GetFlagEntry(ReducedMotionPref); }
void AccessibilityPrefs::SetReducedMotion(bool on) {
    PlayerPrefsManager::SetFlagEntry(ReducedMotionPref, on);
}

}  // namespace cw
