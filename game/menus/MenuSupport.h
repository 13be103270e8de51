// Small steps every menu screen repeats: showing or hiding a referenced object and playing the
// screen's click sound. Missing references are skipped, as the screens treat them.
#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Shown.h"
#include "engine/ui/Text.h"

namespace cw::menus {

// The engine's own show/hide (missing references skipped), under the menus' name too.
using cw::SetShown;

inline void PlayClick(const Ref<AudioSource>& source) {
    if (AudioSource* s = source.Get()) s->Play();
}

inline void SetText(const Ref<Text>& text, const std::string& value) {
    if (Text* t = text.Get()) t->text = value;
}

}  // namespace cw::menus
