#include "game/autoplay/LevelRunWatcher.h"

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/level/GameStateManager.h"
#include "game/profile/PlayerPrefsManager.h"

namespace cw {
namespace {

// The outcome as a recording names it: a reported ending counts as what it will become.
std::string RecordedOutcomeName(GameStateManager::RunOutcome o) {
    using O = GameStateManager::RunOutcome;
    switch (o) {
        case O::Completing:
        case O::Surviving:
        case O::Completed: return "completed";
        case O::Failing:
        case O::Failed: return "failed";
        case O::TimedOut: return "timed_out";
        case O::None: break;
    }
    return "";
}

}  // namespace

Json LevelRunNote::ToJson() const {
    return Json{{"level_run", {{"story", story}, {"level", level}, {"outcome", outcome}, {"frame", frame}}}};
}

std::optional<LevelRunNote> LevelRunNote::FromJson(const Json& json) {
    if (!json.is_object() || !json.contains("level_run")) return std::nullopt;
    const Json& j = json["level_run"];
    if (!j.is_object() || !j.contains("story") || !j["story"].is_number_integer() || !j.contains("level") ||
        !j["level"].is_number_integer() || !j.contains("outcome") || !j["outcome"].is_string() || !j.contains("frame") ||
        !j["frame"].is_number_integer())
        return std::nullopt;
    LevelRunNote n;
    n.story = j["story"].get<int>();
    n.level = j["level"].get<int>();
    n.outcome = j["outcome"].get<std::string>();
    n.frame = j["frame"].get<std::int64_t>();
    return n;
}

std::string LevelRunNote::Describe() const {
    return "story " + std::to_string(story) + " level " + std::to_string(level) + ": " + outcome + " at frame " +
           std::to_string(frame);
}

LevelRunWatcher::LevelRunWatcher(World& w, std::function<void(const LevelRunNote&)> onNote)
    : world(w), onNote(std::move(onNote)) {
    hookId = world.AddFrameHook(FramePhase::End, [this] { Check(); });
}

LevelRunWatcher::~LevelRunWatcher() { world.RemoveFrameHook(hookId); }

void LevelRunWatcher::Check() {
    const GameStateManager* gsm = GameStateManager::instance.Get();
    // A reloaded story scene (a retry, the next level) is a new run; so is one that was reset
    // before its ending came (none runs without first passing through no outcome).
    if (gsm != watched) {
        watched = gsm;
        lastOutcome.clear();
    }
    if (!gsm) return;
    const std::string outcome = RecordedOutcomeName(gsm->GetRunOutcome());
    if (outcome.empty()) lastOutcome.clear();
    if (outcome.empty() || outcome == lastOutcome) return;
    lastOutcome = outcome;
    // The level as the run's own events name it.
    const int story = PlayerPrefsManager::GetMap();
    const int level = story == 1 ? PlayerPrefsManager::GetCurrentLevelOfStoryOne()
                                 : story == 2 ? PlayerPrefsManager::GetCurrentLevelOfStoryTwo() : 0;
    // Counted from 1, as a recording numbers its frames (this runs inside the frame, before the
    // count moves on).
    notes.push_back({story, level, outcome, Time::FrameCount() + 1});
    if (onNote) onNote(notes.back());
}

}  // namespace cw
