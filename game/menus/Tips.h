// A tip line: holds the designer's tips and blanks its text widget when shown.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Registry.h"
#include "engine/ui/Text.h"

#include <string>
#include <vector>

namespace cw {

class Tips : public Component {
public:
    static void Register(TypeBuilder<Tips>& t);

    std::vector<std::string> tips;

    // Takes the text widget of its own object and sets it to a single space.
    void ShowTip();

    void OnEnabled() override { ShowTip(); }

private:
    Ref<Text> text;
};

}  // namespace cw
