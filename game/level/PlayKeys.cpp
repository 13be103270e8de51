/*
 * Claims input events for play: Owns matches an event against the declared keys and pad buttons,
 * or the left stick, and Join and Leave put the claim into the input chain and take it out.
 */
#include "game/level/PlayKeys.h"

#include "engine/input/Input.h"
#include "engine/input/InputActions.h"

#include <algorithm>

namespace cw {

bool PlayKeys::Owns(const InputSignal& e) const {
    const InputActions& declared = InputActions::Declared();
    bool ours = false;
    if ((e.kind == InputSignal::Kind::KeyDown || e.kind == InputSignal::Kind::KeyUp) && e.key)
        ours = std::find(declared.playKeys.begin(), declared.playKeys.end(), *e.key) != declared.playKeys.end();
    else if (e.kind == InputSignal::Kind::PadButtonDown && e.padButton)
        ours = std::find(declared.playPad.begin(), declared.playPad.end(), *e.padButton) != declared.playPad.end();
    else if (e.kind == InputSignal::Kind::PadMove)
        ours = e.fromStick;  // the left stick walks
    // The callback is asked last, for matching events alone; an empty one claims nothing.
    return ours && playing && playing();
}

void PlayKeys::Join(const std::shared_ptr<PlayKeys>& keys) { Input::GetChain().Add(InputStage::Game, keys); }
void PlayKeys::Leave(const PlayKeys* keys) { Input::GetChain().Remove(keys); }

}  // namespace cw
