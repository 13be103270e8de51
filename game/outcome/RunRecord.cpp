/*
 * Gathers what happens in one run: shots, kills, time played and the first cause of failure. The
 * game reports through the static NoteShot and NoteCitizenDeath, which find the scene's record
 * through instance and do nothing without one. Facts are taken only while the run is open: shots
 * until the figures are saved, deaths and time until GameStateManager has an outcome. SaveFigures
 * ends the record and adds it to the lifetime totals, either from the debrief or when the object
 * is destroyed.
 */
#include "game/outcome/RunRecord.h"

#include "engine/core/Time.h"
#include "game/level/DamageManager.h"
#include "game/level/GameStateManager.h"
#include "game/level/LevelProgress.h"
#include "game/level/HarmScope.h"
#include "game/profile/PlayerPrefsManager.h"

#include <algorithm>

namespace cw {

namespace {

using Outcome = GameStateManager::RunOutcome;

Outcome CurrentOutcome() {
    const GameStateManager* controller = GameStateManager::instance.Get();
    return controller ? controller->GetRunOutcome() : Outcome::None;
}

// Harm of unknown origin leaves the switch and becomes the general CitizenDied, so a recorded
// death never has the kind None, which means "no cause yet".
FailureCause::Kind CauseOf(const Harm& harm) {
    switch (harm.kind) {
        case Harm::Kind::PlayerShot: return FailureCause::Kind::CitizenShot;
        case Harm::Kind::Throw: return FailureCause::Kind::HostageThrown;
        case Harm::Kind::HealthBarEmptied: return FailureCause::Kind::OfficerDown;
        case Harm::Kind::Unknown: break;
    }
    return FailureCause::Kind::CitizenDied;
}

}  // namespace

// No designer fields. Run time: shots, hits, headshots, kills (0), killRange, playSeconds (0),
// score (-1), stars (0), newBest, saved (false).
void RunRecord::Register(TypeBuilder<RunRecord>& t) {
    t.StaticField("instance", &RunRecord::instance, FieldMode::RunTime);
    t.Field("shots", &RunRecord::shots, FieldMode::RunTime);
    t.Field("hits", &RunRecord::hits, FieldMode::RunTime);
    t.Field("headshots", &RunRecord::headshots, FieldMode::RunTime);
    t.Field("kills", &RunRecord::kills, FieldMode::RunTime);
    t.Field("killRange", &RunRecord::killRange, FieldMode::RunTime);
    t.Field("playSeconds", &RunRecord::playSeconds, FieldMode::RunTime);
    t.Field("score", &RunRecord::score, FieldMode::RunTime);
    t.Field("stars", &RunRecord::stars, FieldMode::RunTime);
    t.Field("newBest", &RunRecord::newBest, FieldMode::RunTime);
    t.Field("saved", &RunRecord::saved, FieldMode::RunTime);
    t.Handler("SaveFigures", &RunRecord::SaveFigures);
    t.Handler("NoteLevelCompleted", &RunRecord::NoteLevelCompleted);
}
CW_REGISTER_TYPE(RunRecord)

void RunRecord::OnCreated() {
    instance = this;
    BecomeCurrent(*this);
}

void RunRecord::OnFrame() {
    // The clock stands still while the game is not running and stops at the outcome, so time spent
    // on an end screen does not count towards the score.
    if (GameStateManager::isGameRunning && CurrentOutcome() == Outcome::None) playSeconds += Time::DeltaTime();
}

void RunRecord::OnDestroyed() {
    // Covers a run left before its debrief. One without a shot is not added here, and one already
    // saved is turned away by SaveFigures.
    if (shots > 0) SaveFigures();
}

// =============================================================================================
// What happens in the run
// =============================================================================================

void RunRecord::NoteShot(const ShotResult& shot) {
    RunRecord* record = instance.Get();
    if (!record || record->saved) return;
    ++record->shots;
    // Each test narrows the one before, so kills never exceed hits nor hits shots. A head hit
    // counts whether or not it killed.
    if (!shot.hit) return;
    ++record->hits;
    if (shot.head) ++record->headshots;
    if (!shot.killedThug) return;
    ++record->kills;
    // A sum over the kills, not an average: kills at ranges 40 and 60 leave 100.
    record->killRange += shot.range;
}

// Must be called while the harm that killed is still the current HarmScope and before the level is
// marked as failed; the cause is read from that scope, and with an outcome already standing the
// death is ignored.
void RunRecord::NoteCitizenDeath(SceneObject* person) {
    RunRecord* record = instance.Get();
    // The first death keeps its place as the cause; later ones do not replace it.
    if (!record || !person || record->failure.kind != FailureCause::Kind::None) return;
    if (!GameStateManager::instance || CurrentOutcome() != Outcome::None) return;
    const Harm harm = HarmScope::Current();
    FailureCause cause;
    cause.kind = CauseOf(harm);
    // Zone 0 is the head; other kinds of harm leave the flag false whatever their zone.
    cause.head = harm.kind == Harm::Kind::PlayerShot && harm.zone == 0;
    if (const DamageManager* d = person->GetComponent<DamageManager>()) cause.who = DescribePerson(*d);
    record->failure = cause;
}

// =============================================================================================
// The end of the run
// =============================================================================================

FailureCause RunRecord::GetFailureCause() const {
    // A time-out takes precedence over a death noted earlier. The answer is built anew at each
    // call, so the thugs counted are those standing at that moment.
    if (CurrentOutcome() != Outcome::TimedOut) return failure;
    FailureCause cause;
    cause.kind = FailureCause::Kind::TimeOver;
    if (const LevelProgress* progress = LevelProgress::instance.Get())
        cause.thugsLeft = static_cast<int>(std::count_if(progress->currentEnemies.begin(), progress->currentEnemies.end(),
                                                         [](const Ref<SceneObject>& thug) { return bool(thug); }));
    return cause;
}

void RunRecord::SaveFigures() {
    if (saved) return;
    // Set before the totals are touched, so the debrief, a second opening and OnDestroyed together
    // add the run once.
    saved = true;
    LifetimeStats::AddRun(GetFigures());
}

// Takes story and level from the profile's current selection, so it must run before that selection
// moves on. It has no guard of its own: ShowDebrief calls it at each opening after a completion, a
// skipped one included.
void RunRecord::NoteLevelCompleted() {
    const int story = PlayerPrefsManager::GetMap();
    const int level = story == 1   ? PlayerPrefsManager::GetCurrentLevelOfStoryOne()
                      : story == 2 ? PlayerPrefsManager::GetCurrentLevelOfStoryTwo()
                                   : 0;
    LifetimeStats::MarkLevelCompleted(story, level);
}

}  // namespace cw
