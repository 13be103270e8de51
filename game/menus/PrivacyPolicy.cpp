#include "game/menus/PrivacyPolicy.h"

namespace cw {

// Designer fields: m_Text_privacyPolicy, AgrementText ("").
void PrivacyPolicy::Register(TypeBuilder<PrivacyPolicy>& t) {
    t.Field("m_Text_privacyPolicy", &PrivacyPolicy::m_Text_privacyPolicy, FieldMode::Designer);
    t.Field("AgrementText", &PrivacyPolicy::AgrementText, FieldMode::Designer);
}
CW_REGISTER_TYPE(PrivacyPolicy)

void PrivacyPolicy::OnEnabled() {
    // The text is copied at each enabling, replacing whatever the widget held; an empty
    // AgrementText leaves it blank.
    if (Text* shown = m_Text_privacyPolicy.Get()) shown->text = AgrementText;
}

}  // namespace cw
