// An on/off switch. A person's click flips it and fires onValueChanged with the new state;
// setting isOn from code (or through its designer field) fires nothing.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Registry.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"

namespace cw {

class Toggle : public Selectable {
public:
    static void Register(TypeBuilder<Toggle>& t);
    Toggle();

    bool isOn = true;
    // Carries the new state (a bool) to dynamic bindings.
    Event onValueChanged;
    // The check mark: enabled exactly while the toggle is on.
    Ref<Image> graphic;

    void SetIsOnWithoutNotify(bool value);
    bool OnPointerClick() override;

    void OnEnabled() override { SyncGraphic(); }
    // isOn is a plain field code may write at any time; the check mark follows each frame.
    void OnFrameEnd() override { SyncGraphic(); }

private:
    void SyncGraphic();
};

}  // namespace cw
