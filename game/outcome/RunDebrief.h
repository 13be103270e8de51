// The debrief on a level's end screen: as the screen opens, the run's shooting figures and, on
// the failure screen, why the run failed. Opening it ends the run's record: its figures go into
// the lifetime totals, and a completion marks the level completed.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Registry.h"
#include "engine/ui/Text.h"

namespace cw {

class RunDebrief : public Component {
public:
    static void Register(TypeBuilder<RunDebrief>& t);

    Ref<Text> reasonText;   // optional: why the run failed (left empty after a completion)
    Ref<Text> figuresText;  // optional: shots, hits, headshots, accuracy

    // Fills the texts from the run's record (RunRecord.instance).
    void ShowDebrief();

    void OnEnabled() override { ShowDebrief(); }
};

}  // namespace cw
