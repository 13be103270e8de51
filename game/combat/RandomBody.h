// A person's looks drawn at random each time it is shown: one hair and one face out of the
// variants under its model.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"

#include <vector>

namespace cw {

class RandomBody : public Component {
public:
    static void Register(TypeBuilder<RandomBody>& t);

    std::vector<Ref<SceneObject>> hairs;
    std::vector<Ref<SceneObject>> faces;
    int hairsIndex = 0;  // the hair shown
    int faceIndex = 0;   // the face shown

    void OnEnabled() override;

private:
    static int ShowOne(const std::vector<Ref<SceneObject>>& variants);
};

}  // namespace cw
