/*
 * Maps the profile's stored resolution step to a render height in pixels and passes it to the
 * engine's screen.
 */
#include "game/profile/ResolutionStep.h"

#include "engine/platform/Screen.h"

namespace cw {

int ResolutionStep::HeightOf(int step) {
    switch (step) {
        case 1: return 480;
        case 2: return 720;
        case 3: return 1080;
        default: return 0;
    }
}

void ResolutionStep::Apply(int step) { Screen::SetRenderHeight(HeightOf(step)); }

}  // namespace cw
