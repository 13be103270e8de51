// The desktop aim settings in the profile: a look factor while zoomed, inverting either look
// axis (on top of difficulty 2's inversion), zoom held instead of toggled, looking by dragging,
// and the player's key and pad bindings. Missing entries read as: factor 1, nothing inverted,
// zoom toggled, the pointer held for looking, the default bindings.
#pragma once

#include "engine/input/InputBindings.h"

#include <string>

namespace cw {

template <class T>
class TypeBuilder;

class AimSettings {
public:
    // Every operation below, class-wide (the runner's `call` reaches them).
    static void Register(TypeBuilder<AimSettings>& t);

    // --- keys ---
    static inline const std::string ScopedSensitivityPref = "ScopedSensitivity";
    static inline const std::string InvertLookXPref = "InvertLookX";
    static inline const std::string InvertLookYPref = "InvertLookY";
    static inline const std::string ZoomHoldPref = "ZoomHold";
    static inline const std::string LookByDraggingPref = "LookByDragging";
    static inline const std::string InputBindingsPref = "InputBindings";

    static constexpr float kDefaultScopedSensitivity = 1.0f;
    static constexpr float kMinScopedSensitivity = 0.1f;
    static constexpr float kMaxScopedSensitivity = 2.0f;

    // --- entries ---
    // The factor on the look while zoomed. A missing entry, or one that is not a positive number,
    // reads 1 (a factor of 0 would freeze the scope for good).
    static float GetScopedSensitivity();
    static void SetScopedSensitivity(float value);
    // Flags stored as 3 (yes) or 0.
    static bool GetInvertLookX();
    static void SetInvertLookX(bool value);
    static bool GetInvertLookY();
    static void SetInvertLookY(bool value);
    // Zoomed only while "Zoom" is held; otherwise each press flips the zoom.
    static bool GetZoomHold();
    static void SetZoomHold(bool value);
    // Looking by dragging (for trackpads) instead of with the pointer held in play; off unless
    // set. Setting it puts it to use at once.
    static bool GetLookByDragging();
    static void SetLookByDragging(bool value);

    // --- bindings ---
    // The stored bindings; what cannot be read of them is logged and left at its default.
    static InputBindings GetBindings();
    // Stores the bindings and puts them to use at once.
    static void SetBindings(const InputBindings& bindings);
    // Puts the stored bindings to use in the input layer (only when they changed since the last
    // time, so callers may do it every frame).
    static void ApplyBindings();

    // Every aim entry back to its default (the entries are removed), the bindings applied.
    static void RestoreDefaults();
};

}  // namespace cw
