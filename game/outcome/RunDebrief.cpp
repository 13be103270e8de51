/*
 * Closes a run when its end screen opens and fills the screen's texts. ShowDebrief takes the
 * RunRecord, asks GameStateManager whether the run was completed, books the figures, and for a
 * completion passes on to ShowScore. There the score is worked out, offered to BestScores and, if
 * it is the best, kept as a replay through BestRun. The results stay in the RunRecord, so opening
 * the screen again shows them without scoring twice.
 */
#include "game/outcome/RunDebrief.h"

#include "engine/core/Log.h"
#include "game/level/GameStateManager.h"
#include "game/level/LevelProgress.h"
#include "game/outcome/BestRun.h"
#include "game/outcome/RunRecord.h"
#include "game/outcome/RunScore.h"
#include "game/profile/BestScores.h"
#include "game/profile/PlayerPrefsManager.h"

#include <algorithm>

namespace cw {

namespace {

// Every thug of the level is down: a completion the player earned, not one a skip gave.
bool AllThugsDown() {
    const LevelProgress* progress = LevelProgress::instance.Get();
    return progress && std::none_of(progress->currentEnemies.begin(), progress->currentEnemies.end(),
                                    [](const Ref<SceneObject>& thug) { return bool(thug); });
}

}  // namespace

// Designer fields: reasonText, figuresText, scoreText, ruleText (none).
void RunDebrief::Register(TypeBuilder<RunDebrief>& t) {
    t.Field("reasonText", &RunDebrief::reasonText, FieldMode::Designer);
    t.Field("figuresText", &RunDebrief::figuresText, FieldMode::Designer);
    t.Field("scoreText", &RunDebrief::scoreText, FieldMode::Designer);
    t.Field("ruleText", &RunDebrief::ruleText, FieldMode::Designer);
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
    // Without a GameStateManager the run counts as not completed and takes the failure path.
    const bool completed = controller && controller->GetRunOutcome() == GameStateManager::RunOutcome::Completed;
    if (completed) record->NoteLevelCompleted();
    // Saving also closes the record to further shots, so the figures shown and scored below can no
    // longer move.
    record->SaveFigures();
    if (Text* figures = figuresText.Get()) figures->text = FiguresText(record->GetFigures());
    // Emptied after a completion, so that no text set earlier remains on the screen.
    if (Text* reason = reasonText.Get()) reason->text = completed ? std::string() : FailureReasonText(record->GetFailureCause());
    if (completed) ShowScore(*record);
}

void RunDebrief::ShowScore(RunRecord& record) {
    if (Text* rule = ruleText.Get()) rule->text = ScoreRuleText();
    Text* line = scoreText.Get();
    // A skipped level leaves before any scoring: record.score stays at -1 and no best score or
    // replay is touched. The rule text is already set by then.
    if (!AllThugsDown()) {
        if (line) line->text = "Skipped: no score";
        return;
    }
    const int story = PlayerPrefsManager::GetMap();
    const int level = story == 1 ? PlayerPrefsManager::GetCurrentLevelOfStoryOne()
                                 : story == 2 ? PlayerPrefsManager::GetCurrentLevelOfStoryTwo() : 0;
    // The screen may open again (a dialog over it closing): the run is scored once.
    if (record.score < 0) {
        const GameStateManager* controller = GameStateManager::instance.Get();
        ScoredRun run;
        run.figures = record.GetFigures();
        run.killRange = record.killRange;
        run.timed = controller && controller->useTimeLimit;
        // Minutes and seconds are the two parts of one clock: 1 and 30 make 90 seconds left.
        if (run.timed) run.secondsLeft = double(controller->minutes) * 60.0 + double(controller->seconds);
        run.secondsPlayed = record.playSeconds;
        const RunScore score = ScoreRun(run);
        record.score = score.score;
        record.stars = score.stars;
        // Remembered in the record because the stored best is this very score from now on; a
        // second opening could not tell a new best from an old one.
        record.newBest = BestScores::Offer(story, level, score.score, score.stars);
        // The result is ignored on purpose of order: the score is already stored, and a replay
        // that cannot be written changes neither it nor the text.
        if (record.newBest) BestRun::Keep(story, level, score, run.figures);
    }
    // Checked only now, so a screen without a score label still scores the run and keeps its best.
    if (!line) return;
    std::string text = "Score " + std::to_string(record.score) + "   " + StarsText(record.stars);
    if (record.newBest) {
        text += "   New best!";
    } else if (const BestScore best = BestScores::Get(story, level); best.stars > 0) {
        text += "   Best " + std::to_string(best.score) + " " + StarsText(best.stars);
    }
    line->text = text;
}

}  // namespace cw
