// The privacy-policy panel: fills its text from the designer's agreement text when shown.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Registry.h"
#include "engine/ui/Text.h"

#include <string>

namespace cw {

class PrivacyPolicy : public Component {
public:
    static void Register(TypeBuilder<PrivacyPolicy>& t);

    Ref<Text> m_Text_privacyPolicy;
    std::string AgrementText;

    void OnEnabled() override;
};

}  // namespace cw
