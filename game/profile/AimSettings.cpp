/*
 * Keeps the aim settings in the profile and passes drag looking and key bindings on to the input
 * layer. The sensitivity, inversion and zoom entries are only stored, for others to read. Bindings
 * are stored as text: SetBindings writes and applies them at once, while ApplyBindings picks up
 * changes made elsewhere in the profile. Both share LastRead, which remembers the last text, its
 * parsed form and the profile's change stamp, so that repeated calls stay cheap.
 */
#include "game/profile/AimSettings.h"

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "game/profile/PlayerPrefsManager.h"

#include <cmath>

namespace cw {
namespace {

// The stored text last read and what it reads as, and the profile's change stamp then: a frame's
// check costs no lookup while nothing in the profile changed.
struct LastRead : WorldSubsystem {
    std::string text;
    InputBindings bindings = InputBindings::Defaults();
    // Starting at 0 is safe to compare with, because ApplyBindings reads the entry whenever the
    // profile's stamp is 0.
    std::uint64_t changes = 0;

    // The three belong together: a stamp stored without its text would make ApplyBindings skip a
    // read it needs.
    void Remember(std::string read, InputBindings readAs, std::uint64_t stamp) {
        text = std::move(read);
        bindings = std::move(readAs);
        changes = stamp;
    }
};
// Kept by the current world, so a new world starts with an empty text and the default bindings.
LastRead& Last() { return World::Current().GetSubsystem<LastRead>(); }

}  // namespace

float AimSettings::GetScopedSensitivity() {
    if (!PlayerPrefsManager::HasEntry(ScopedSensitivityPref)) return kDefaultScopedSensitivity;
    const float value = PlayerPrefsManager::GetFloatEntry(ScopedSensitivityPref);
    // Turns away zero, negative numbers, infinities and NaN, which would otherwise spread into the
    // look angles.
    return std::isfinite(value) && value > 0.0f ? value : kDefaultScopedSensitivity;
}
void AimSettings::SetScopedSensitivity(float value) { PlayerPrefsManager::SetFloatEntry(ScopedSensitivityPref, value); }

bool AimSettings::GetInvertLookX() { return PlayerPrefsManager::GetFlagEntry(InvertLookXPref); }
void AimSettings::SetInvertLookX(bool value) { PlayerPrefsManager::SetFlagEntry(InvertLookXPref, value); }
bool AimSettings::GetInvertLookY() { return PlayerPrefsManager::GetFlagEntry(InvertLookYPref); }
void AimSettings::SetInvertLookY(bool value) { PlayerPrefsManager::SetFlagEntry(InvertLookYPref, value); }
bool AimSettings::GetZoomHold() { return PlayerPrefsManager::GetFlagEntry(ZoomHoldPref); }
void AimSettings::SetZoomHold(bool value) { PlayerPrefsManager::SetFlagEntry(ZoomHoldPref, value); }
bool AimSettings::GetLookByDragging() { return PlayerPrefsManager::GetFlagEntry(LookByDraggingPref); }
void AimSettings::SetLookByDragging(bool value) {
    PlayerPrefsManager::SetFlagEntry(LookByDraggingPref, value);
    // The input layer keeps its own copy of this flag, so storing the entry alone would not change
    // how looking works now.
    Input::SetLookByDragging(value);
}

namespace {
// Problems are logged one by one and do not stop the rest of the text from being used.
InputBindings Parse(const std::string& text) {
    std::vector<std::string> problems;
    InputBindings bindings = InputBindings::FromText(text, &problems);
    for (const std::string& p : problems) Log::Warning("AimSettings: the stored key bindings: " + p);
    return bindings;
}
}  // namespace

// Parses afresh on every call without using LastRead, so a faulty entry logs its warnings each
// time; per-frame callers want ApplyBindings.
InputBindings AimSettings::GetBindings() { return Parse(PlayerPrefsManager::GetTextEntry(InputBindingsPref)); }

void AimSettings::SetBindings(const InputBindings& bindings) {
    const std::string text = bindings.ToText();
    // The defaults leave no entry behind, as on a profile that never changed them.
    if (text.empty()) PlayerPrefsManager::DeleteEntry(InputBindingsPref);
    else PlayerPrefsManager::SetTextEntry(InputBindingsPref, text);
    Input::SetBindings(bindings);
    // The stamp is taken after the write above, so it covers that write and the next ApplyBindings
    // need not read the entry back.
    Last().Remember(text, bindings, PlayerPrefsManager::ChangeStamp());
}

void AimSettings::ApplyBindings() {
    LastRead& last = Last();
    const std::uint64_t changes = PlayerPrefsManager::ChangeStamp();
    // The stamp covers the whole profile, so a new one does not mean new bindings. If another
    // entry moves it from 7 to 8, the text is read, found equal and not parsed again, and 8 is
    // remembered.
    if (changes == 0 || changes != last.changes) {
        std::string text = PlayerPrefsManager::GetTextEntry(InputBindingsPref);
        if (last.text != text) {
            last.bindings = Parse(text);
            // Moved only after Parse has read it, since a moved-from string no longer holds its
            // text.
            last.text = std::move(text);
        }
        last.changes = changes;
    }
    // A fresh world (a test's, or after a restart) starts at the defaults.
    if (!(Input::GetBindings() == last.bindings)) Input::SetBindings(last.bindings);
}

void AimSettings::RestoreDefaults() {
    for (const std::string* key : {&ScopedSensitivityPref, &InvertLookXPref, &InvertLookYPref, &ZoomHoldPref, &LookByDraggingPref})
        PlayerPrefsManager::DeleteEntry(*key);
    // Deleting the entry does not reach the input layer, so it is told directly. SetBindings below
    // does both for the bindings.
    Input::SetLookByDragging(false);
    SetBindings(InputBindings::Defaults());
}

// No designer fields: the operations above, class-wide, for the runner and tools.
void AimSettings::Register(TypeBuilder<AimSettings>& t) {
    t.Handler("GetScopedSensitivity", &AimSettings::GetScopedSensitivity);
    t.Handler("SetScopedSensitivity", &AimSettings::SetScopedSensitivity);
    t.Handler("GetInvertLookX", &AimSettings::GetInvertLookX);
    t.Handler("SetInvertLookX", &AimSettings::SetInvertLookX);
    t.Handler("GetInvertLookY", &AimSettings::GetInvertLookY);
    t.Handler("SetInvertLookY", &AimSettings::SetInvertLookY);
    t.Handler("GetZoomHold", &AimSettings::GetZoomHold);
    t.Handler("SetZoomHold", &AimSettings::SetZoomHold);
    t.Handler("GetLookByDragging", &AimSettings::GetLookByDragging);
    t.Handler("SetLookByDragging", &AimSettings::SetLookByDragging);
    t.Handler("ApplyBindings", &AimSettings::ApplyBindings);
    t.Handler("RestoreDefaults", &AimSettings::RestoreDefaults);
}
CW_REGISTER_TYPE(AimSettings)

}  // namespace cw
