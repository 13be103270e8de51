// Puts one font on the text widget of its own object when shown, so a designer can change the
// font of many labels in one place.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Registry.h"

#include <string>

namespace cw {

class FontFix : public Component {
public:
    static void Register(TypeBuilder<FontFix>& t);

    // A font family installed with the game ("DejaVuSans-Bold").
    std::string theFont = "DejaVuSans";

    void OnEnabled() override;
};

}  // namespace cw
