// An on/off switch. A person's click flips it and fires onChange with the new state;
// setting on from code (or through its designer field) fires nothing.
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

    bool on = true;
    // Carries the new state (a bool) to dynamic bindings.
    Event onChange;
    // The check mark: enabled exactly while the toggle is on.
    Ref<Image> graphic;

    void SetOnQuietly(bool value);
    bool OnPointerClick() override;

    void OnEnabled() override { SyncGraphic(); }
    // on is a plain field code may write at any time; the check mark follows each frame.
    void OnFrameEnd() override { SyncGraphic(); }

private:
    void SyncGraphic();
};

}  // namespace cw
