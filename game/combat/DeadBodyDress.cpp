/*
 * Copies a person's looks onto a dead body and then tips it over, frame by frame, into the pose it
 * was placed in. TakeLooksOf does the dressing, records that pose and starts the fall; OnFrame
 * advances it until the body lies and then shows the objects held back. Until TakeLooksOf is
 * called, OnFrame does nothing.
 */
#include "game/combat/DeadBodyDress.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"
#include "game/combat/RandomBody.h"

#include <algorithm>

namespace cw {

namespace {

// Matches by name, not by position in the list, so the two figures may order their variants
// differently. If no name matches, all the variants end up hidden.
void ShowNamed(const std::vector<Ref<SceneObject>>& variants, const std::string& name) {
    for (const Ref<SceneObject>& v : variants)
        if (SceneObject* o = v.Get()) o->SetShown(o->GetName() == name);
}

// Null for an index out of range or an empty reference; the caller then leaves the body's own
// variants as they are.
const std::string* ShownName(const std::vector<Ref<SceneObject>>& variants, int index) {
    if (index < 0 || std::size_t(index) >= variants.size() || !variants[std::size_t(index)]) return nullptr;
    return &variants[std::size_t(index)]->GetName();
}

}  // namespace

// Designer fields: shirt, hairs, faces, showWhenDown (none), shirtOf ("Body/Torso"), fallFrom
// (90 degrees), fallTime (0.5 s).
void DeadBodyDress::Register(TypeBuilder<DeadBodyDress>& t) {
    t.Field("shirt", &DeadBodyDress::shirt, FieldMode::Designer);
    t.Field("shirtOf", &DeadBodyDress::shirtOf, FieldMode::Designer);
    t.Field("hairs", &DeadBodyDress::hairs, FieldMode::Designer);
    t.Field("faces", &DeadBodyDress::faces, FieldMode::Designer);
    t.Field("fallFrom", &DeadBodyDress::fallFrom, FieldMode::Designer);
    t.Field("fallTime", &DeadBodyDress::fallTime, FieldMode::Designer);
    t.Field("showWhenDown", &DeadBodyDress::showWhenDown, FieldMode::Designer);
    t.Handler("TakeLooksOf", &DeadBodyDress::TakeLooksOf);
}
CW_REGISTER_TYPE(DeadBodyDress)

void DeadBodyDress::TakeLooksOf(SceneObject* who) {
    if (!who) return;
    const SceneObject& person = *who;
    // When the person has no such child, or it has no mesh renderer, the body keeps its own shirt.
    if (const Transform* worn = person.GetTransform().Find(shirtOf))
        if (const MeshRenderer* from = worn->GetSceneObject().GetComponent<MeshRenderer>())
            for (const Ref<SceneObject>& part : shirt)
                if (MeshRenderer* to = part ? part->GetComponent<MeshRenderer>() : nullptr) {
                    to->SetColor(from->GetColor());
                    to->SetTexture(from->GetTexture());
                }
    if (const RandomBody* looks = person.GetComponent<RandomBody>()) {
        if (const std::string* hair = ShownName(looks->hairs, looks->hairsIndex)) ShowNamed(hairs, *hair);
        if (const std::string* face = ShownName(looks->faces, looks->faceIndex)) ShowNamed(faces, *face);
    }
    // The rotation at this moment becomes the lying pose, so the body must already be placed and
    // not be in mid-fall.
    resting = GetTransform().GetRotation();
    fallen = 0.0f;
    // A fall time of zero or less leaves the body lying at once, and keeps OnFrame from dividing
    // by it.
    falling = fallTime > 0.0f;
    for (const Ref<SceneObject>& o : showWhenDown)
        if (o) o->SetShown(!falling);
    // Stands the body up now, without waiting for the next OnFrame to do it.
    if (falling) Lean(0.0f);
}

void DeadBodyDress::OnFrame() {
    if (!falling) return;
    fallen += Time::DeltaTime();
    // Capped at 1, so a long frame ends exactly in the resting pose and does not tip past it.
    const float fraction = std::min(fallen / fallTime, 1.0f);
    Lean(fraction);
    if (fraction < 1.0f) return;
    falling = false;
    for (const Ref<SceneObject>& o : showWhenDown)
        if (o) o->SetShown(true);
}

void DeadBodyDress::Lean(float fraction) {
    // Gathers speed as it goes, as a toppling body does.
    const float tilt = fallFrom * (1.0f - fraction * fraction);
    // Multiplied on the right, the tilt turns about the body's own x axis whichever way it faces.
    // From 90 degrees, half the fall time leaves 67.5 and the end leaves 0.
    GetTransform().SetRotation(resting * glm::angleAxis(glm::radians(tilt), glm::vec3(1.0f, 0.0f, 0.0f)));
}

}  // namespace cw
