// The level select's record of the best runs: each open level's button shows its best score and
// stars, and each story's grid offers to watch the best run of its latest level that has one (up
// to the level last started), in the window. A missing best run is not offered; one that cannot
// be played says why.
#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include <vector>

namespace cw {

class InfoDialoge;

class BestRunsPanel : public Component {
public:
    static void Register(TypeBuilder<BestRunsPanel>& t);

    // Level buttons in level order; each may have a child "Best" with a text for its best score.
    std::vector<Ref<SceneObject>> levelsOfStoryOne;
    std::vector<Ref<SceneObject>> levelsOfStoryTwo;
    // Each story grid's "Watch best run" button and its label.
    Ref<Button> watchButtonOne;
    Ref<Text> watchTextOne;
    Ref<Button> watchButtonTwo;
    Ref<Text> watchTextTwo;
    Ref<InfoDialoge> infoDialoge;
    Ref<AudioSource> buttonAudioSource;

    // Shows every level's best and which best run each story's button would play.
    void Refresh();
    // Plays the best run the story's button names (1 or 2) in the window, or says why not.
    void WatchBestRun(int story);

    // The level whose best run a story's button plays: the latest, up to the level last
    // started, that has a best score; 0 when none has.
    static int LevelToWatch(int story);
    // "★★☆ 1234" for a level with a best score; empty otherwise.
    static std::string BestText(int story, int level);

    void OnEnabled() override { Refresh(); }

private:
    void ShowWatchButton(int story, const Ref<Button>& button, const Ref<Text>& label) const;
};

}  // namespace cw
