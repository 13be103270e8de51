// The player-name dialog: types its prompt, shows the input and OK after two seconds, and keeps
// a non-empty name in the profile. Each showing starts over.
#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"

#include <string>

namespace cw {

class TextTyper;

class NameManager : public Component {
public:
    static void Register(TypeBuilder<NameManager>& t);

    Ref<SceneObject> namePanel;
    Ref<TextTyper> nameText;
    Ref<SceneObject> nameInput;  // carries the InputField
    Ref<SceneObject> okButton;
    Ref<SceneObject> placeholderText;  // carries the input's placeholder Text
    Ref<SceneObject> required;
    std::string name;  // the last name entered
    Ref<AudioSource> buttonAudioSource;

    void Initialization();
    // The OK button: an empty field vibrates and shows the hint; any other text is kept as is.
    void SetName();
    // Timed steps of Initialization.
    void EnterNameMethod();
    void ActiveButtons();

    void OnEnabled() override { Initialization(); }
};

}  // namespace cw
