// Where a frame drew one text: for tests that check laid-out text against its box.
#pragma once

#include "engine/ui/Rect.h"

namespace cw {

class Text;

struct DrawnText {
    const Text* text = nullptr;  // valid until the scene changes
    Rect box;                    // the text's rectangle, in drawing pixels
    Rect drawn;                  // the block the text took
    int pixelSize = 0;        // as drawn
    int designPixelSize = 0;  // its font size at this screen's scale, before the UI's text scale
};

}  // namespace cw
