// The game's claim in the input chain while a level is being played: the keys and pad buttons
// the game declares for play (InputActions::playKeys, playPad: Space, the arrows, W A S D, the
// pad's A, and the left stick's pushes) are then its own, so the UI never uses them for its focus,
// whatever holds it.
// It takes nothing itself: what it owns goes on to the game's sample.
#pragma once

#include "engine/input/InputChain.h"

#include <functional>
#include <memory>

namespace cw {

class PlayKeys : public InputConsumer {
public:
    // `playing` says whether the level is being played at the moment an event comes.
    explicit PlayKeys(std::function<bool()> playing) : playing(std::move(playing)) {}

    bool Take(const InputSignal&, bool) override { return false; }
    bool Owns(const InputSignal& event) const override;

    // Adds `keys` to the current world's chain at the game's stage (once), or takes it out.
    static void Join(const std::shared_ptr<PlayKeys>& keys);
    static void Leave(const PlayKeys* keys);

private:
    std::function<bool()> playing;
};

}  // namespace cw
