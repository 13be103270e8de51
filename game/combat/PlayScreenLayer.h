// A canvas of its own that belongs to the play screen and is drawn over it, above the scope (the
// officer's health bar of a shoot-out): shown, by its UiGroup, only while the play screen is on
// top, so never over the pause or end screens or the dialogs above them, nor over the kill cam.
// It only fades its group (the pointer passes as the group says): what sits under it (a health
// bar's watch) keeps running.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Registry.h"

namespace cw {

class PlayScreenLayer : public Component {
public:
    static void Register(TypeBuilder<PlayScreenLayer>& t);

    // Whether the layer shows this frame.
    static bool IsWanted();

    void OnEnabled() override;
    // After every component's frame, so a screen opened this frame is already counted.
    void OnFrameEnd() override;

private:
    void Apply();
};

}  // namespace cw
