// A button that hides its own scene object (a dialog's close box on the dialog itself).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Registry.h"

namespace cw {

class HideGameobject : public Component {
public:
    static void Register(TypeBuilder<HideGameobject>& t);

    void HideThis();
};

}  // namespace cw
