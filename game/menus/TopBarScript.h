// The bar along the top of the menu screens: the player's cash and name.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Registry.h"
#include "engine/ui/Text.h"

namespace cw {

class TopBarScript : public Component {
public:
    static void Register(TypeBuilder<TopBarScript>& t);

    Ref<Text> nameText;
    Ref<Text> cashText;

    // Cash in plain decimal (no grouping) and the name, from the profile. Screens that change
    // either call it afterwards.
    void Initialization();

    void OnEnabled() override { Initialization(); }
};

}  // namespace cw
