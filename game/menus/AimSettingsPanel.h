// The settings screen's page for aiming on the desktop: the look factor while zoomed, inverting
// either look axis, zoom held or toggled, and the list of actions with their key and pad button.
// Choosing an action's key (or pad) button waits for the next key (or pad button) and binds it
// to that action; an action that had it loses it, and the page says so. The pad buttons are shown
// with the marks of the pad plugged in, and change with it. Escape, or the pad's B,
// cancels the wait. Every change is stored in the profile and used at once.
#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/input/KeyCode.h"
#include "engine/input/PadButton.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

#include <string>
#include <vector>

namespace cw {

class AimSettingsPanel : public Component {
public:
    static void Register(TypeBuilder<AimSettingsPanel>& t);

    // --- designer settings ---------------------------------------------------------------------
    Ref<Slider> scopedSensitivitySlider;
    Ref<Text> scopedSensitivityText;  // the factor, "x1.0"
    Ref<Toggle> invertXToggle;        // each toggle's own child Text says "ON"/"OFF"
    Ref<Toggle> invertYToggle;
    Ref<Toggle> zoomHoldToggle;       // its Text says "Hold" or "Toggle"
    Ref<Toggle> lookByDraggingToggle;  // "ON"/"OFF"
    // One button per action, in the input layer's order (fire, zoom, jump, run, pause, forward,
    // back, left, right); each shows the bound keys (or pad buttons) in its child Text.
    std::vector<Ref<Button>> keyButtons;
    std::vector<Ref<Button>> padButtons;
    Ref<SceneObject> capturePanel;  // shown while waiting for a key, over the page
    Ref<Text> captureText;          // "Press a key for Fire"
    Ref<Text> messageText;          // what the last change did
    Ref<AudioSource> source;        // optional click

    // --- handlers ------------------------------------------------------------------------------
    // Shows the stored settings and bindings (and puts the bindings to use).
    void Init();
    void OnScopedSensitivityChanged();
    void OnInvertXChanged();
    void OnInvertYChanged();
    void OnZoomModeChanged();
    void OnLookByDraggingChanged();
    // Waits for the next key (or pad button) for the action in that row.
    void CaptureKey(int row);
    void CapturePadButton(int row);
    void CancelCapture();
    // Every aim setting and binding back to the defaults.
    void RestoreDefaults();

    // The game's name of an action ("Fire", "Walk forward") and of a key or pad button as the
    // page shows them ("L Ctrl"; "RT", "R2" or "ZR" as the pad in use marks it).
    static std::string ActionLabel(const std::string& action);
    static std::string KeyLabel(KeyCode key);
    static std::string PadLabel(PadButton button);

    // --- life cycle ----------------------------------------------------------------------------
    void OnEnabled() override { Init(); }
    void OnDisabled() override { EndCapture(); }
    void OnFrame() override;

    int GetCaptureRow() const { return captureRow; }
    bool IsCapturingPad() const { return capturePad; }

private:
    void Click();
    void ShowSettings();
    void ShowBindings();
    void BeginCapture(int row, bool pad);
    void EndCapture();
    void TakeKey(KeyCode key);
    void TakePadButton(PadButton button);
    void Say(const std::string& message);

    int captureRow = -1;  // the action waited for, or -1
    int shownPadFamily = -1;  // the pad family whose marks the pad column shows
    bool capturePad = false;
};

}  // namespace cw
