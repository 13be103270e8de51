// The check of the game's content before it starts: the boot and menu scenes, every prefab and
// data asset that any scene of the build list leads to (through instances, "prefab:" and "asset:"
// values, at any depth) and every sound definition are read and built as a load would, without
// attaching anything. Content that a level meets only later (the player rig, an effect, a dead
// body) is refused here, whole, with the loader's message (file, object path, field), instead of
// failing in the middle of play. The story scenes themselves are checked whole when loaded.
#pragma once

#include <string>
#include <vector>

namespace cw {

class ContentCheck {
public:
    // The first fault found, or empty when everything reads. Scenes are named as in the build list
    // ("Menus" for scenes/Menus.json); the first two are built. The result for the same assets folder is kept until its
    // files are read again (Assets::ClearCache), so boots after the first cost nothing.
    static std::string Run(const std::vector<std::string>& scenes);
};

}  // namespace cw
