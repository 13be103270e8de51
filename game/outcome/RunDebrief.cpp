#include "game/outcome/RunDebrief.h"

#include "engine/core/Log.h"
#include "game/level/GameStateManager.h"
#include "game/outcome/RunRecord.h"

namespace cw {

// Designer fields: reasonText, figuresText (none).
void RunDebrief::Register(TypeBuilder<RunDebrief>& t) {
    t.Field("reasonText", &RunDebrief::reasonText, FieldMode::Designer);
    t.Field("figuresText", &RunDebrief::figuresText, FieldMode::Designer);
    t.Handler("ShowDebrief", &RunDebrief::ShowDebrief);
}
CW_REGISTER_TYPE(RunDebrief)

void RunDebrief::ShowDebrief() {
    RunRecord* record = RunRecord::instance.Get();
    if (!record) {
        Log::Warning("RunDebrief on '" + GetSceneObject().GetPath() + "': no run record in this scene; nothing to show");
        return;
    }
    const GameStateManager* controller = GameStateManager::instance.Get();
    const bool completed = controller && controller->GetRunOutcome() == GameStateManager::RunOutcome::Completed;
    if (completed) record->NoteLevelCompleted();
    record->SaveFigures();
    if (Text* figures = figuresText.Get()) figures->text = FiguresText(record->GetFigures());
    if (Text* reason = reasonText.Get()) reason->text = completed ? std::string() : FailureReasonText(record->GetFailureCause());
}

}  // namespace cw
