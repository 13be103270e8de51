/*
 * Edits the aim settings and the bindings along two paths. A slider or toggle handler copies the
 * widget's value into AimSettings and calls ShowSettings, which redraws the widgets from what is
 * stored. Rebinding is a small state machine on captureRow and capturePad: BeginCapture arms it,
 * OnFrame polls the input while it is armed, and TakeKey or TakePadButton binds a press and ends
 * the wait, while CancelCapture, RestoreDefaults, Init and disabling the panel end it without
 * binding. A row number must mean the same action in kActionLabels, keyButtons and padButtons.
 */
#include "game/menus/AimSettingsPanel.h"

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/InputMarks.h"
#include "engine/input/PadMarks.h"
#include "engine/ui/UiSystem.h"
#include "game/profile/AimSettings.h"

#include <cmath>
#include <cstdio>
#include <iterator>
#include <utility>

namespace cw {
namespace {

// Sets the page's row order as well as the wording: ActionAt turns a row into the name on the
// left, ActionLabel turns that name into the words on the right. Row 5, for example, is Vertical+
// and reads Forward. Moving an entry changes the action behind the buttons of the rows it shifts,
// unless both button lists are changed with it.
constexpr std::pair<const char*, const char*> kActionLabels[] = {
    {"Fire1", "Fire"},  {"Zoom", "Zoom"},          {"Jump", "Jump"},          {"Run", "Run"},
    {"Pause", "Pause"}, {"Vertical+", "Forward"},  {"Vertical-", "Back"},     {"Horizontal-", "Left"},
    {"Horizontal+", "Right"},
};

constexpr const char* kNone = "none";

// The separator is added only once out holds something, so two labels read "A, B" with nothing in
// front. An empty list gives kNone, so an action that has lost its last key still shows a word.
template <class T, class LabelOf>
std::string JoinLabels(const std::vector<T>& list, LabelOf labelOf) {
    if (list.empty()) return kNone;
    std::string out;
    for (const T& item : list) out += (out.empty() ? "" : ", ") + labelOf(item);
    return out;
}

// A null widget, or one with no Text found below it, is passed over, so callers may hand in
// whatever an unassigned reference gives.
void SetLabel(Selectable* widget, const std::string& value) {
    if (!widget) return;
    if (Text* label = widget->GetSceneObject().FindInChildren<Text>(true)) label->text = value;
}

// The page's rows are the actions it names, in its own order: an action declared without a row
// (the scope's magnification steps) shifts none of them.
std::string ActionAt(int row) {
    // The row comes from outside through the capture handlers, so both ends are checked: 0 to 8
    // name an action, while -1 or 9 gives an empty string, which BeginCapture takes to mean no
    // such row.
    return row >= 0 && row < int(std::size(kActionLabels)) ? kActionLabels[row].first : std::string();
}

}  // namespace

// Designer fields: the slider and its value text, the three toggles, the key and pad buttons of
// the nine actions, the capture panel with its text, the message text and the click `source`.
// Run time: captureRow (-1 while not waiting), capturePad.
void AimSettingsPanel::Register(TypeBuilder<AimSettingsPanel>& t) {
    t.Field("scopedSensitivitySlider", &AimSettingsPanel::scopedSensitivitySlider, FieldMode::Designer);
    t.Field("scopedSensitivityText", &AimSettingsPanel::scopedSensitivityText, FieldMode::Designer);
    t.Field("invertXToggle", &AimSettingsPanel::invertXToggle, FieldMode::Designer);
    t.Field("invertYToggle", &AimSettingsPanel::invertYToggle, FieldMode::Designer);
    t.Field("zoomHoldToggle", &AimSettingsPanel::zoomHoldToggle, FieldMode::Designer);
    t.Field("lookByDraggingToggle", &AimSettingsPanel::lookByDraggingToggle, FieldMode::Designer);
    t.Field("keyButtons", &AimSettingsPanel::keyButtons, FieldMode::Designer);
    t.Field("padButtons", &AimSettingsPanel::padButtons, FieldMode::Designer);
    t.Field("capturePanel", &AimSettingsPanel::capturePanel, FieldMode::Designer);
    t.Field("captureText", &AimSettingsPanel::captureText, FieldMode::Designer);
    t.Field("messageText", &AimSettingsPanel::messageText, FieldMode::Designer);
    t.Field("source", &AimSettingsPanel::source, FieldMode::Designer);
    t.Field("captureRow", &AimSettingsPanel::captureRow, FieldMode::RunTime);
    t.Field("capturePad", &AimSettingsPanel::capturePad, FieldMode::RunTime);
    t.Handler("Init", &AimSettingsPanel::Init);
    t.Handler("OnScopedSensitivityChanged", &AimSettingsPanel::OnScopedSensitivityChanged);
    t.Handler("OnInvertXChanged", &AimSettingsPanel::OnInvertXChanged);
    t.Handler("OnInvertYChanged", &AimSettingsPanel::OnInvertYChanged);
    t.Handler("OnZoomModeChanged", &AimSettingsPanel::OnZoomModeChanged);
    t.Handler("OnLookByDraggingChanged", &AimSettingsPanel::OnLookByDraggingChanged);
    t.Handler("CaptureKey", &AimSettingsPanel::CaptureKey);
    t.Handler("CapturePadButton", &AimSettingsPanel::CapturePadButton);
    t.Handler("CancelCapture", &AimSettingsPanel::CancelCapture);
    t.Handler("RestoreDefaults", &AimSettingsPanel::RestoreDefaults);
}
CW_REGISTER_TYPE(AimSettingsPanel)

// =============================================================================================
// Labels
// =============================================================================================

std::string AimSettingsPanel::ActionLabel(const std::string& action) {
    for (const auto& [name, label] : kActionLabels)
        if (action == name) return label;
    // An action without a row goes by its raw name. The messages about a lost key need this, since
    // the loser may be such an action.
    return action;
}

std::string AimSettingsPanel::KeyLabel(KeyCode key) { return KeyMark(key); }

// With the marks of the pad plugged in (or used) last.
std::string AimSettingsPanel::PadLabel(PadButton button) { return std::string(PadMark(Input::GetPadFamily(), button)); }

// =============================================================================================
// Showing
// =============================================================================================

void AimSettingsPanel::Init() {
    // A wait left open is ended first. The bindings are put to use before ShowBindings, which
    // reads them from Input and not from AimSettings.
    EndCapture();
    AimSettings::ApplyBindings();
    ShowSettings();
    ShowBindings();
    Say("Choose a key or pad button, then press the new one.");
}

void AimSettingsPanel::ShowSettings() {
    const float factor = AimSettings::GetScopedSensitivity();
    // Set quietly because this also runs from the slider's own change handler, where a setter that
    // reported the change would call that handler again. The toggles below are set the same way.
    if (Slider* s = scopedSensitivitySlider.Get()) s->SetValueQuietly(factor);
    if (Text* t = scopedSensitivityText.Get()) {
        char shown[16];
        // Only the text is rounded: a factor of 1.26 reads "x1.3".
        std::snprintf(shown, sizeof shown, "x%.1f", double(factor));
        t->text = shown;
    }
    const auto showToggle = [](Toggle* toggle, bool on, const char* onText, const char* offText) {
        if (!toggle) return;
        toggle->SetOnQuietly(on);
        SetLabel(toggle, on ? onText : offText);
    };
    showToggle(invertXToggle.Get(), AimSettings::GetInvertLookX(), "ON", "OFF");
    showToggle(invertYToggle.Get(), AimSettings::GetInvertLookY(), "ON", "OFF");
    showToggle(zoomHoldToggle.Get(), AimSettings::GetZoomHold(), "Hold", "Toggle");
    showToggle(lookByDraggingToggle.Get(), AimSettings::GetLookByDragging(), "ON", "OFF");
}

void AimSettingsPanel::ShowBindings() {
    // Noted on each redraw, because OnFrame compares it with the family in use to tell when the
    // pad marks are out of date.
    shownPadFamily = int(Input::GetPadFamily());
    const InputBindings& bindings = Input::GetBindings();
    for (std::size_t i = 0; i < std::size(kActionLabels); ++i) {
        const InputAction* action = bindings.Find(kActionLabels[i].first);
        // An action missing from the bindings leaves its buttons' text as it was, and the index
        // still moves on, so later rows keep their place. A button list shorter than the table
        // just leaves its last rows undrawn.
        if (!action) continue;
        if (i < keyButtons.size()) SetLabel(keyButtons[i].Get(), JoinLabels(action->keys, KeyLabel));
        if (i < padButtons.size()) SetLabel(padButtons[i].Get(), JoinLabels(action->padButtons, PadLabel));
    }
}

void AimSettingsPanel::Say(const std::string& message) {
    if (Text* t = messageText.Get()) t->text = message;
}

void AimSettingsPanel::Click() {
    if (AudioSource* click = source.Get()) click->Play();
}

// =============================================================================================
// Settings
// =============================================================================================

void AimSettingsPanel::OnScopedSensitivityChanged() {
    // Stored first and read back by ShowSettings, so the page shows what AimSettings returns, not
    // what the slider asked for.
    if (Slider* s = scopedSensitivitySlider.Get()) AimSettings::SetScopedSensitivity(s->GetValue());
    ShowSettings();
}

// Relies on the toggle's `on` already holding the new state when the handler runs: it is stored as
// it stands, not negated. The other toggle handlers do the same.
void AimSettingsPanel::OnInvertXChanged() {
    Click();
    if (Toggle* t = invertXToggle.Get()) AimSettings::SetInvertLookX(t->on);
    ShowSettings();
}

void AimSettingsPanel::OnInvertYChanged() {
    Click();
    if (Toggle* t = invertYToggle.Get()) AimSettings::SetInvertLookY(t->on);
    ShowSettings();
}

void AimSettingsPanel::OnZoomModeChanged() {
    Click();
    if (Toggle* t = zoomHoldToggle.Get()) AimSettings::SetZoomHold(t->on);
    ShowSettings();
}

void AimSettingsPanel::OnLookByDraggingChanged() {
    Click();
    if (Toggle* t = lookByDraggingToggle.Get()) AimSettings::SetLookByDragging(t->on);
    ShowSettings();
}

void AimSettingsPanel::RestoreDefaults() {
    Click();
    // Ends a running wait, so that the next key pressed is not bound over the defaults just
    // restored.
    EndCapture();
    AimSettings::RestoreDefaults();
    ShowSettings();
    ShowBindings();
    Say("Every aim setting and key is back to its default.");
}

// =============================================================================================
// Rebinding
// =============================================================================================

void AimSettingsPanel::CaptureKey(int row) { BeginCapture(row, false); }
void AimSettingsPanel::CapturePadButton(int row) { BeginCapture(row, true); }

// The row is checked before any state changes, so a bad one leaves a running wait as it was. A
// valid row during a wait retargets it: the row, the kind of input and the prompt are all
// replaced.
void AimSettingsPanel::BeginCapture(int row, bool pad) {
    const std::string action = ActionAt(row);
    if (action.empty()) {
        Log::Warning("AimSettingsPanel: there is no action in row " + std::to_string(row));
        return;
    }
    Click();
    captureRow = row;
    capturePad = pad;
    if (Text* t = captureText.Get())
        t->text = std::string(pad ? "Press a pad button for " : "Press a key for ") + ActionLabel(action);
    if (SceneObject* panel = capturePanel.Get()) panel->SetShown(true);
}

void AimSettingsPanel::CancelCapture() {
    if (captureRow < 0) return;
    Click();
    // Copied because EndCapture sets captureRow to -1. That value would pass the `row < size` test
    // below and become a huge index in the cast to size_t.
    const int row = captureRow;
    const bool pad = capturePad;
    EndCapture();
    Say(ActionLabel(ActionAt(row)) + " is unchanged.");
    // Back on the button that began it, for the keyboard and the pad.
    const auto& buttons = pad ? padButtons : keyButtons;
    if (row < int(buttons.size())) UiSystem::Focus(buttons[std::size_t(row)].Get());
}

// A captureRow of -1 is what marks that no wait is on; capturePad keeps its last value until the
// next BeginCapture sets it. Calling this with no wait running is allowed, as Init does.
void AimSettingsPanel::EndCapture() {
    captureRow = -1;
    if (SceneObject* panel = capturePanel.Get()) panel->SetShown(false);
}

void AimSettingsPanel::OnFrame() {
    // Another kind of pad plugged in or picked up: its own marks.
    if (shownPadFamily != int(Input::GetPadFamily())) ShowBindings();
    if (captureRow < 0) return;
    // While waiting, Space, Return, the arrows and the pad's A are keys to bind, not presses of
    // the button in focus (Escape still reaches the capture panel's Cancel).
    UiSystem::ClearFocus();
    if (capturePad) {
        // Several buttons can go down in one frame. A refused one leaves captureRow set, so the
        // next is tried; once one is bound captureRow is -1 and the loop must stop, or another
        // press would be taken with no action to bind it to. The key loop follows the same rule.
        for (const PadButton b : Input::GetPadButtonsDown()) {
            TakePadButton(b);
            if (captureRow < 0) return;
        }
    } else {
        for (const KeyCode k : Input::GetKeysDown()) {
            TakeKey(k);
            if (captureRow < 0) return;
        }
    }
}

void AimSettingsPanel::TakeKey(KeyCode key) {
    // The mouse buttons are the pointer's (scripts name them as keys); they bind nothing.
    if (key == KeyCode::Mouse0 || key == KeyCode::Mouse1 || key == KeyCode::Mouse2) return;
    const std::string action = ActionAt(captureRow);
    // A reserved key keeps the wait open: only the prompt changes, and the next key is tried for
    // the same action.
    if (InputBindings::IsReservedKey(key)) {
        if (Text* t = captureText.Get())
            t->text = KeyLabel(key) + " works the menus. Press another key for " + ActionLabel(action);
        return;
    }
    // The change is made on a copy and handed over whole. ShowBindings reads Input again, so it
    // has to come after SetBindings. If Jump held the key now given to Run, losers holds Jump and
    // the message adds "Jump no longer has it."
    InputBindings bindings = Input::GetBindings();
    std::vector<std::string> losers;
    bindings.BindKey(action, key, &losers);
    AimSettings::SetBindings(bindings);
    // Kept for the last line, as EndCapture clears captureRow. OnFrame drops the focus on every
    // waiting frame, so it has to be put back on the row's button here.
    const int row = captureRow;
    EndCapture();
    ShowBindings();
    std::string message = ActionLabel(action) + " is now " + KeyLabel(key) + ".";
    for (const std::string& other : losers) message += " " + ActionLabel(other) + " no longer has it.";
    Say(message);
    if (row < int(keyButtons.size())) UiSystem::Focus(keyButtons[std::size_t(row)].Get());
}

// Works as TakeKey does, except that a refused button leaves the prompt as it is.
void AimSettingsPanel::TakePadButton(PadButton button) {
    const std::string action = ActionAt(captureRow);
    if (InputBindings::IsReservedPadButton(button)) return;  // B, Back and Start go back (Cancel)
    InputBindings bindings = Input::GetBindings();
    std::vector<std::string> losers;
    bindings.BindPadButton(action, button, &losers);
    AimSettings::SetBindings(bindings);
    const int row = captureRow;
    EndCapture();
    ShowBindings();
    std::string message = ActionLabel(action) + " is now the pad's " + PadLabel(button) + ".";
    for (const std::string& other : losers) message += " " + ActionLabel(other) + " no longer has it.";
    Say(message);
    if (row < int(padButtons.size())) UiSystem::Focus(padButtons[std::size_t(row)].Get());
}

}  // namespace cw
