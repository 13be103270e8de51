// The record of one level run: the shots the player fired, how many struck a person and the
// head, the thugs they killed, and why the run failed, for the outcome that stands. Its figures
// go into the lifetime totals once, when the run ends (an outcome screen, or leaving the level).
#pragma once

#include "engine/core/WorldSlot.h"
#include "engine/core/Component.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "game/level/RunWitness.h"
#include "game/outcome/Debrief.h"
#include "game/profile/LifetimeStats.h"

namespace cw {

class RunRecord : public Component, public RunWitness {
public:
    static void Register(TypeBuilder<RunRecord>& t);

    // The record of the story scene that is loaded: the one created last.
    static inline WorldSlot<Ref<RunRecord>> instance;

    // Run time: this run's figures.
    int shots = 0;
    int hits = 0;
    int headshots = 0;
    int kills = 0;
    // Run time: metres of the killing shots' ranges, added up; game seconds of play (from the
    // briefing's OK, not counting pauses) until the outcome.
    float killRange = 0.0f;
    float playSeconds = 0.0f;
    // Run time: the completion's score and stars (-1 and 0 until the completion screen counts
    // them), and whether they became the level's best.
    int score = -1;
    int stars = 0;
    bool newBest = false;
    // Run time: the figures have gone into the lifetime totals.
    bool saved = false;

    // --- what happens in the run (class-wide: a scene without a record ignores them) ---------
    static void NoteShot(const ShotResult& shot);
    // A citizen has died and the level is about to fail for it: remembered as the reason when no
    // outcome has been reported yet in this run (the first outcome stands).
    static void NoteCitizenDeath(SceneObject* person);

    // --- the end of the run ---------------------------------------------------------------------
    RunFigures GetFigures() const { return {shots, hits, headshots, kills}; }
    // Why the run failed: a citizen's death noted above, or the time running out.
    FailureCause GetFailureCause() const;
    // Adds this run's figures to the lifetime totals, once per run; later shots are not counted.
    void SaveFigures();
    // Marks the level being played completed in the lifetime totals.
    void NoteLevelCompleted();

    // The rifle's and the tracker's reports, through the witness they know.
    void WitnessShot(const ShotResult& shot) override { NoteShot(shot); }
    void WitnessCitizenDeath(SceneObject* person) override { NoteCitizenDeath(person); }

    void OnCreated() override;
    void OnFrame() override;
    // A run left before its outcome (retry or menu from the pause screen) still counts.
    void OnDestroyed() override;

private:
    FailureCause failure;
};

}  // namespace cw
