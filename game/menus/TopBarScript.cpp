/*
 * Copies cash and player name from the profile into the bar; nothing updates by itself, so a
 * change shows only after Initialization runs again.
 */
#include "game/menus/TopBarScript.h"

#include "game/profile/PlayerPrefsManager.h"

#include <string>

namespace cw {

// Designer fields: nameText, cashText.
void TopBarScript::Register(TypeBuilder<TopBarScript>& t) {
    t.Field("nameText", &TopBarScript::nameText, FieldMode::Designer);
    t.Field("cashText", &TopBarScript::cashText, FieldMode::Designer);
    t.Handler("Initialization", &TopBarScript::Initialization);
}
CW_REGISTER_TYPE(TopBarScript)

void TopBarScript::Initialization() {
    // Each label is optional: a missing one does not stop the other.
    if (Text* cash = cashText.Get()) cash->text = std::to_string(PlayerPrefsManager::GetCash());
    if (Text* name = nameText.Get()) name->text = PlayerPrefsManager::GetPlayerName();
}

}  // namespace cw
