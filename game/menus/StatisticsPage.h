// The statistics page of the main menu: the player's lifetime figures (kills, headshots, shots,
// hits, accuracy) and how many levels of each story have been completed, read from the profile
// each time the page opens.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Registry.h"
#include "engine/ui/Text.h"

namespace cw {

class StatisticsPage : public Component {
public:
    static void Register(TypeBuilder<StatisticsPage>& t);

    Ref<Text> killsText;
    Ref<Text> headshotsText;
    Ref<Text> shotsText;
    Ref<Text> hitsText;
    Ref<Text> accuracyText;
    Ref<Text> storyOneText;  // "3 / 30": different levels completed of the story's levels
    Ref<Text> storyTwoText;

    // Fills every figure from the profile.
    void Refresh();

    void OnEnabled() override { Refresh(); }
};

}  // namespace cw
