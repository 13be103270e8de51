// The play screen's controls for a touch player (the on-screen FIRE and ZOOM, the sound and music
// switches): shown while the player plays by touch, hidden once the player has gone on with the
// mouse, the keyboard or a pad for `hideAfter` seconds without touching the screen. A touch
// brings them straight back. Play starts with them shown unless the last input before it was
// not a touch, and then they go `hideAfter` seconds into play.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"

#include <vector>

namespace cw {

class TouchControls : public Component {
public:
    static void Register(TypeBuilder<TouchControls>& t);

    std::vector<Ref<SceneObject>> controls;
    float hideAfter = 3.0f;  // real seconds of other input
    bool shown = true;       // run time

    void OnEnabled() override;
    void OnFrame() override;

private:
    void Show(bool show);

    double otherSince = -1.0;  // real time other input took over from touch; below 0: it has not
};

}  // namespace cw
