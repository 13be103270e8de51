/*
 * Records the designed size and colour of the reticle images once, then restyles them whenever the
 * colour or size preference changes. Each restyle starts from the recorded values, not the current
 * ones, so repeated changes do not add up and colour 0 brings the design back.
 */
#include "game/combat/ReticleStyle.h"

#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"
#include "game/profile/AccessibilityPrefs.h"

#include <algorithm>

namespace cw {

// Designer fields: reticles (each gun's reticle root), ink ([0.02, 0.02, 0.02, 1]).
void ReticleStyle::Register(TypeBuilder<ReticleStyle>& t) {
    t.Field("reticles", &ReticleStyle::reticles, FieldMode::Designer);
    t.Field("ink", &ReticleStyle::ink, FieldMode::Designer);
}
CW_REGISTER_TYPE(ReticleStyle)

void ReticleStyle::Collect(SceneObject& object) {
    Image* image = object.GetComponent<Image>();
    UiRect* rect = object.GetComponent<UiRect>();
    if (image && rect) {
        const std::string sprite = image->sprite;
        // Plain strokes thicken, round dots grow; rings and arrows keep their shape and place.
        if (sprite.empty() || sprite == "circle")
            marks.push_back({image, rect, rect->sizeOverAnchors, image->color, sprite == "circle"});
        else
            marks.push_back({image, nullptr, rect->sizeOverAnchors, image->color, false});
    }
    for (const auto& child : object.GetChildren()) Collect(*child);
}

void ReticleStyle::OnEnabled() {
    // Collecting again on a later enable would list each mark twice and record styled values as
    // the designed ones.
    if (collected) return;
    collected = true;
    for (const Ref<SceneObject>& root : reticles)
        if (SceneObject* r = root.Get())
            for (const auto& child : r->GetChildren()) Collect(*child);
}

void ReticleStyle::OnFrame() {
    const int colour = AccessibilityPrefs::GetReticleColour();
    const int size = AccessibilityPrefs::GetReticleSize();
    // The applied values start at -1, so preferences of zero or more are applied on the first
    // frame.
    if (colour != appliedColour || size != appliedSize) Apply(colour, size);
}

void ReticleStyle::Apply(int colour, int size) {
    appliedColour = colour;
    appliedSize = size;
    const float grow = AccessibilityPrefs::ReticleScaleOf(size);
    const glm::vec4 chosen = AccessibilityPrefs::ReticleInkOf(colour);
    for (const Mark& m : marks) {
        // The match with the ink is exact in all four components, so a mark that differs only in
        // alpha keeps its own colour.
        if (Image* image = m.image.Get()) image->color = colour == 0 || m.color != ink ? m.color : chosen;
        UiRect* rect = m.rect.Get();
        if (!rect) continue;
        // With a scale of 1.5, a 2 by 40 stroke becomes 3 by 40 and a 6 by 6 dot becomes 9 by 9.
        glm::vec2 s = m.size;
        if (m.dot) s *= grow;
        else if (s.x < s.y) s.x *= grow;  // the stroke's thin side
        else s.y *= grow;
        rect->sizeOverAnchors = s;
    }
}

}  // namespace cw
