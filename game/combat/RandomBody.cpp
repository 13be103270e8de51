/*
 * Draws one object from each of two lists whenever the component is enabled, and keeps the drawn
 * indices for others to read. An empty list is skipped and leaves its index as it was.
 */
#include "game/combat/RandomBody.h"

#include "engine/core/Random.h"

namespace cw {

// Designer fields: hairs, faces (none). Run time: hairsIndex, faceIndex (0, drawn when shown).
void RandomBody::Register(TypeBuilder<RandomBody>& t) {
    t.Field("hairs", &RandomBody::hairs, FieldMode::Designer);
    t.Field("faces", &RandomBody::faces, FieldMode::Designer);
    t.Field("hairsIndex", &RandomBody::hairsIndex, FieldMode::RunTime);
    t.Field("faceIndex", &RandomBody::faceIndex, FieldMode::RunTime);
}
CW_REGISTER_TYPE(RandomBody)

int RandomBody::ShowOne(const std::vector<Ref<SceneObject>>& variants) {
    for (const Ref<SceneObject>& v : variants)
        if (SceneObject* o = v.Get()) o->SetShown(false);
    const int chosen = Random::Range(0, int(variants.size()));
    // The list must not be empty here, which OnEnabled checks. An unset slot can still be drawn:
    // its index is returned and no variant shows.
    if (SceneObject* o = variants[std::size_t(chosen)].Get()) o->SetShown(true);
    return chosen;
}

void RandomBody::OnEnabled() {
    if (!hairs.empty()) hairsIndex = ShowOne(hairs);
    if (!faces.empty()) faceIndex = ShowOne(faces);
}

}  // namespace cw
