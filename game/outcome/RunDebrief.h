// The debrief on a level's end screen: as the screen opens, the run's shooting figures and, on
// the failure screen, why the run failed; on the completion screen, the run's score, its stars and
// the rule they come from. Opening it ends the run's record: its figures go into the lifetime
// totals, a completion marks the level completed, and a completion that beats the level's best
// score becomes the best, with its replay kept (BestRun).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Registry.h"
#include "engine/ui/Text.h"

namespace cw {

class RunRecord;

class RunDebrief : public Component {
public:
    static void Register(TypeBuilder<RunDebrief>& t);

    Ref<Text> reasonText;   // optional: why the run failed (left empty after a completion)
    Ref<Text> figuresText;  // optional: shots, hits, headshots, accuracy
    Ref<Text> scoreText;    // optional: the completion's score and stars, and how it stands to the best
    Ref<Text> ruleText;     // optional: how the score is counted

    // Fills the texts from the run's record (RunRecord.instance).
    void ShowDebrief();

    void OnEnabled() override { ShowDebrief(); }

private:
    void ShowScore(RunRecord& record);
};

}  // namespace cw
