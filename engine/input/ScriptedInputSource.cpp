/*
 * Plays queued steps into the input samples, one frame per Sample call. Hold and Wait append at
 * the back; Sample reads only the front step, and with an empty queue it leaves the sample as it
 * was.
 */
#include "engine/input/ScriptedInputSource.h"

#include <algorithm>

namespace cw {

void ScriptedInputSource::Hold(ScriptedInput input, int frames) {
    steps.push_back({std::move(input), std::max(1, frames)});
}

void ScriptedInputSource::Wait(int frames) {
    if (frames > 0) steps.push_back({ScriptedInput{}, frames});
}

// The pad family last used survives this and still applies to later steps.
void ScriptedInputSource::Clear() { steps.clear(); }

int ScriptedInputSource::GetPendingFrames() const {
    int total = 0;
    for (const auto& s : steps) total += s.framesLeft;
    return total;
}

void ScriptedInputSource::Sample(InputSample& out) {
    if (steps.empty()) return;
    Step& step = steps.front();
    // Adds to the amount already in the sample: 0.5 on top of 0.25 gives 0.75.
    for (const auto& [axis, amount] : step.input.axes) out.axes[axis] += amount;
    for (const auto& b : step.input.buttons) out.buttonsHeld.insert(b);
    for (const KeyCode k : step.input.keys) out.keysHeld.insert(k);
    for (const PadButton b : step.input.padButtons) out.padHeld.insert(b);
    if (!step.begun) {
        out.buttonsPressed.insert(step.input.buttons.begin(), step.input.buttons.end());
        out.keysPressed.insert(step.input.keys.begin(), step.input.keys.end());
        out.padPressed.insert(step.input.padButtons.begin(), step.input.padButtons.end());
        family = step.input.padFamily.value_or(family);
        if (!step.input.keys.empty()) out.used = InputDevice{};
        // Set after the keys' device, so a step with both reports the pad.
        if (!step.input.padButtons.empty()) out.used = InputDevice{true, family};
        if (step.input.plugPad) {
            out.padsPlugged = 1;
            out.pluggedFamily = family;
        }
        if (step.input.unplugPad) out.padsUnplugged = 1;
        step.begun = true;
    }
    // A 3-frame step counts 2, 1, 0 and goes in its third sample; `step` dangles after the pop, so
    // this stays last.
    if (--step.framesLeft <= 0) steps.pop_front();
}

}  // namespace cw
