/*
 * Fills in the level select's best scores and starts the replay of a best run. Refresh writes each
 * level's text and shows or hides each story's watch button; WatchBestRun handles the press. Both
 * get the level from LevelToWatch, so nothing is remembered between them and a press picks its
 * level from the scores as they then stand. Refresh only checks that the file exists, while the
 * press loads it and compares its contents before asking for the replay.
 */
#include "game/menus/BestRunsPanel.h"

#include "engine/core/Transform.h"
#include "engine/runtime/RecordedSession.h"
#include "engine/runtime/ReplayRequest.h"
#include "game/level/InfoDialoge.h"
#include "game/menus/MenuSupport.h"
#include "game/outcome/BestRun.h"
#include "game/outcome/RunScore.h"
#include "game/profile/BestScores.h"
#include "game/profile/PlayerPrefsManager.h"

#include <algorithm>
#include <filesystem>

namespace cw {

namespace {

// Any story other than 1 is read as story two.
int LastStarted(int story) {
    return story == 1 ? PlayerPrefsManager::GetCurrentLevelOfStoryOne() : PlayerPrefsManager::GetCurrentLevelOfStoryTwo();
}

void ShowBest(const std::vector<Ref<SceneObject>>& buttons, int story) {
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        SceneObject* button = buttons[i].Get();
        const Transform* best = button ? button->GetTransform().Find("Best") : nullptr;
        Text* text = best ? best->GetSceneObject().GetComponent<Text>() : nullptr;
        // Levels count from 1 and the list from 0, so button 0 shows level 1. A level without a
        // best score gets an empty text, which clears an older one.
        if (text) text->text = BestRunsPanel::BestText(story, int(i) + 1);
    }
}

}  // namespace

// Designer fields: levelsOfStoryOne, levelsOfStoryTwo, watchButtonOne, watchTextOne,
// watchButtonTwo, watchTextTwo, infoDialoge, buttonAudioSource (none).
void BestRunsPanel::Register(TypeBuilder<BestRunsPanel>& t) {
    t.Field("levelsOfStoryOne", &BestRunsPanel::levelsOfStoryOne, FieldMode::Designer);
    t.Field("levelsOfStoryTwo", &BestRunsPanel::levelsOfStoryTwo, FieldMode::Designer);
    t.Field("watchButtonOne", &BestRunsPanel::watchButtonOne, FieldMode::Designer);
    t.Field("watchTextOne", &BestRunsPanel::watchTextOne, FieldMode::Designer);
    t.Field("watchButtonTwo", &BestRunsPanel::watchButtonTwo, FieldMode::Designer);
    t.Field("watchTextTwo", &BestRunsPanel::watchTextTwo, FieldMode::Designer);
    t.Field("infoDialoge", &BestRunsPanel::infoDialoge, FieldMode::Designer);
    t.Field("buttonAudioSource", &BestRunsPanel::buttonAudioSource, FieldMode::Designer);
    t.Handler("Refresh", &BestRunsPanel::Refresh);
    t.Handler("WatchBestRun", &BestRunsPanel::WatchBestRun);
}
CW_REGISTER_TYPE(BestRunsPanel)

int BestRunsPanel::LevelToWatch(int story) {
    const int levels = LifetimeStats::LevelsInStory(story);
    // Searches downwards, so the latest level with stars wins: with level 5 last started and stars
    // on 1 to 3 only, the answer is 3. The start is capped at the story's level count, and a start
    // below 1 skips the loop and gives 0.
    for (int level = std::min(LastStarted(story), levels); level >= 1; --level)
        if (BestScores::Get(story, level).stars > 0) return level;
    return 0;
}

std::string BestRunsPanel::BestText(int story, int level) {
    const BestScore best = BestScores::Get(story, level);
    return best.stars > 0 ? StarsText(best.stars) + " " + std::to_string(best.score) : std::string();
}

void BestRunsPanel::Refresh() {
    ShowBest(levelsOfStoryOne, 1);
    ShowBest(levelsOfStoryTwo, 2);
    ShowWatchButton(1, watchButtonOne, watchTextOne);
    ShowWatchButton(2, watchButtonTwo, watchTextTwo);
}

void BestRunsPanel::ShowWatchButton(int story, const Ref<Button>& button, const Ref<Text>& label) const {
    const int level = LevelToWatch(story);
    std::error_code ec;
    // Level 0 is ruled out before a file name is asked for. With the error code, a failed lookup
    // counts as no file instead of throwing.
    const bool kept = level > 0 && std::filesystem::is_regular_file(BestRun::FileOf(story, level), ec);
    // Only a best run that was kept is offered; whether it plays is found out when asked.
    if (Button* b = button.Get()) b->GetSceneObject().SetShown(kept);
    menus::SetText(label, kept ? "Watch best run: level " + std::to_string(level) : std::string());
}

void BestRunsPanel::WatchBestRun(int story) {
    menus::PlayClick(buttonAudioSource);
    const int level = LevelToWatch(story);
    const auto tell = [this](const std::string& message) {
        if (InfoDialoge* dialog = infoDialoge.Get()) dialog->ShowInformation(message);
    };
    if (level == 0) return tell("No best run to watch yet: complete a level first.");
    const std::filesystem::path file = BestRun::FileOf(story, level);
    try {
        // Loaded here only to check it, since the request below takes the path and not this run. A
        // file whose own story or level differs from the one asked for is turned down.
        const RecordedSession run = BestRun::Load(file);
        const BestRunFacts facts = BestRun::FactsOf(run, file.string());
        if (facts.story != story || facts.level != level)
            return tell("The best run of level " + std::to_string(level) + " cannot be played: its file holds story " +
                        std::to_string(facts.story) + " level " + std::to_string(facts.level) + ".");
    } catch (const std::exception& e) {
        // The file by its name alone: the folder's path would not fit the dialog.
        std::string why = e.what();
        // Only the first mention of the path is shortened; a message without it is shown
        // unchanged.
        if (const auto at = why.find(file.string()); at != std::string::npos)
            why.replace(at, file.string().size(), file.filename().string());
        return tell("The best run of level " + std::to_string(level) + " cannot be played: " + why);
    }
    // A false result means the request was not taken, and the player is told why.
    if (!ReplayRequest::Ask(file)) tell("Best runs play in the game's window.");
}

}  // namespace cw
