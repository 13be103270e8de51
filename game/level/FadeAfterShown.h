// A line of the play screen that says its piece and then gets out of the way: each time its
// object is shown it stays for `holdSeconds` of game time, fades out over `fadeSeconds` (by its
// UiGroup) and hides its object. The long wind or distance line uses it, so it never sits across
// the lens for the rest of the level.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Registry.h"

namespace cw {

class FadeAfterShown : public Component {
public:
    static void Register(TypeBuilder<FadeAfterShown>& t);

    float holdSeconds = 5.0f;
    float fadeSeconds = 1.5f;
    float shownFor = 0.0f;  // run time: game seconds since it was last shown

    void OnEnabled() override;
    void OnFrame() override;

private:
    void SetAlpha(float alpha);
};

}  // namespace cw
