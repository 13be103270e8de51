// Input from a script, for tests, the scenario runner and the autoplay bot: each step holds some
// axes, buttons and keys for a number of frames, then the next step follows.
#pragma once

#include "engine/input/InputSource.h"
#include "engine/input/KeyCode.h"
#include "engine/input/PadButton.h"
#include "engine/input/PadMarks.h"

#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace cw {

struct ScriptedInput {
    std::map<std::string, float> axes{};  // reported as the amount of every frame of the step
    std::vector<std::string> buttons{};
    std::vector<KeyCode> keys{};
    std::vector<PadButton> padButtons{};  // held and pressed as the keys are
    // The family of the pad pressed or plugged in: the pad buttons are a pad of it (in prompts),
    // and one is plugged in at the step's beginning when `plugPad` says so. Unset: the family
    // the source last gave (the lettered marks at first).
    std::optional<PadFamily> padFamily{};
    bool plugPad = false;
    bool unplugPad = false;  // a pad leaves at the step's beginning
};

class ScriptedInputSource : public InputSource {
public:
    // Queues a step: for `frames` frames (at least 1) the axes read their amounts and the buttons
    // and keys are held; they go down in the first of those frames (even if the step before held
    // them too) and come up in the frame after the step, unless the next step holds them.
    void Hold(ScriptedInput input, int frames = 1);
    // A step of `frames` frames with nothing held.
    void Wait(int frames);
    void Clear();
    // Frames still queued, the current step's remaining frames included.
    int GetPendingFrames() const;
    bool IsIdle() const { return steps.empty(); }

    void Sample(InputSample& out) override;

private:
    struct Step {
        ScriptedInput input;
        int framesLeft;
        bool begun = false;
    };
    std::deque<Step> steps;
    PadFamily family = PadFamily::Lettered;
};

}  // namespace cw
