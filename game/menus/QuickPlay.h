// The placeholder menu's way into play until the real menu screens exist: starts the highest
// unlocked level of a story, storing the profile as the level select would.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/RegistryFwd.h"

#include <string>

namespace cw {

class QuickPlay : public Component {
public:
    static void Register(TypeBuilder<QuickPlay>& t);

    // Scene names of the two stories.
    std::string storyOneScene = "StoryOne_Levels";
    std::string storyTwoScene = "StoryTwo_Levels";

    // Story 1 or 2: stores "Map" and that story's current level (its highest unlocked level,
    // at least 1), then loads the story scene. Any other story is refused with a log line.
    void PlayStory(int story);
};

}  // namespace cw
