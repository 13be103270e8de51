// The reticle as the player set it (accessibility): every gun's reticle strokes in the chosen
// ink and drawn thicker, with larger dots, at the larger sizes. The default leaves each gun's
// own reticle as designed. Sits on the scope object beside SelectedGun; applies a change the
// frame after it is stored.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"

#include <glm/glm.hpp>

#include <vector>

namespace cw {

class Image;
class UiRect;

class ReticleStyle : public Component {
public:
    static void Register(TypeBuilder<ReticleStyle>& t);

    std::vector<Ref<SceneObject>> reticles;   // each gun's reticle: its marks are the images below
    glm::vec4 ink{0.02f, 0.02f, 0.02f, 1.0f};  // the designed ink; marks of another colour keep theirs

    void OnEnabled() override;
    void OnFrame() override;

private:
    struct Mark {
        Ref<Image> image;
        Ref<UiRect> rect;
        glm::vec2 size{0.0f};
        glm::vec4 color{1.0f};
        bool dot = false;  // a round dot grows both ways; a stroke only grows thicker
    };
    void Collect(SceneObject& object);
    void Apply(int colour, int size);

    std::vector<Mark> marks;
    bool collected = false;
    int appliedColour = -1;
    int appliedSize = -1;
};

}  // namespace cw
