/*
 * Both handlers play the click first and then switch the object passed by the event binding:
 * SetFasle hides it, SetShown shows it.
 */
#include "game/menus/OnOffManager.h"

#include "game/menus/MenuSupport.h"

namespace cw {

// Designer fields: buttonAudioSource.
void OnOffManager::Register(TypeBuilder<OnOffManager>& t) {
    t.Field("buttonAudioSource", &OnOffManager::buttonAudioSource, FieldMode::Designer);
    t.Handler("SetFasle", &OnOffManager::SetFasle);
    t.Handler("SetShown", &OnOffManager::SetShown);
}
CW_REGISTER_TYPE(OnOffManager)

void OnOffManager::SetFasle(SceneObject* g) {
    menus::PlayClick(buttonAudioSource);
    menus::SetShown(g, false);
}

void OnOffManager::SetShown(SceneObject* g) {
    menus::PlayClick(buttonAudioSource);
    // The menus:: qualifier is needed: inside this class a plain SetShown finds the one-argument
    // member, which hides the namespace function.
    menus::SetShown(g, true);
}

}  // namespace cw
