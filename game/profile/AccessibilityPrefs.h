// The accessibility settings in the profile: UI text size, the scope's reticle colour and size,
// captions for sound cues and reduced motion. Every entry missing (a fresh or older profile)
// reads as its default, which leaves the game exactly as it looks and moves without them.
#pragma once

#include <glm/vec4.hpp>

#include <string>

namespace cw {

class AccessibilityPrefs {
public:
    static inline const std::string TextSizePref = "AccessTextSize";          // step 0, 1, 2
    static inline const std::string ReticleColourPref = "AccessReticleColour";  // index of kReticleColours
    static inline const std::string ReticleSizePref = "AccessReticleSize";    // step 0, 1, 2
    static inline const std::string CaptionsPref = "AccessCaptions";          // flag: 3 on
    static inline const std::string ReducedMotionPref = "AccessReducedMotion";  // flag: 3 on

    static constexpr int kSteps = 3;          // text and reticle sizes
    static constexpr int kReticleColours = 5;  // black (the gun's own ink), white, red, green, yellow

    // --- UI text size: stored, and handed to the UI at once ------------------------------------
    static int GetTextSize();  // 0..2; a stored value outside that reads as 0
    static void SetTextSize(int step);
    static float TextScaleOf(int step);  // 1, 1.25, 1.5
    static const char* TextSizeLabel(int step);
    // Hands the stored size to the UI (at boot).
    static void ApplyTextSize();

    // --- reticle ---------------------------------------------------------------------------
    static int GetReticleColour();  // 0..4
    static void SetReticleColour(int index);
    static const char* ReticleColourLabel(int index);
    // The ink of a colour index; 0 keeps the overlay's own.
    static glm::vec4 ReticleInkOf(int index);
    static int GetReticleSize();  // 0..2
    static void SetReticleSize(int step);
    static float ReticleScaleOf(int step);  // 1, 1.75, 2.5 (line thickness and dots)
    static const char* SizeLabel(int step);

    // --- captions and motion -----------------------------------------------------------------
    static bool GetCaptions();
    static void SetCaptions(bool on);
    static bool GetReducedMotion();
    static void SetReducedMotion(bool on);
};

}  // namespace cw
