// Small steps every menu screen repeats: showing or hiding a referenced object and playing the
// screen's click sound. Missing references are skipped, as the screens treat them.
#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"

namespace cw::menus {

inline void SetShown(const Ref<SceneObject>& object, bool shown) {
    if (SceneObject* o = object.Get()) o->SetActive(shown);
}

inline void SetShown(SceneObject* object, bool shown) {
    if (object) object->SetActive(shown);
}

inline void PlayClick(const Ref<AudioSource>& source) {
    if (AudioSource* s = source.Get()) s->Play();
}

inline void SetText(const Ref<Text>& text, const std::string& value) {
    if (Text* t = text.Get()) t->text = value;
}

}  // namespace cw::menus
