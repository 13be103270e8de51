// The one way a person's input goes: each event is offered down an ordered chain of consumers,
// the layers over the screen first (an advert), then the UI, then the game, and the first that
// takes it stops it. What no consumer takes is the game's: its source puts it into the sample
// that Input reads. A press of the pointer belongs to whoever took its going down: its moves
// and release go to that stage only.
//
// Consumers that come later may own an event outright (the game's keys while it is being
// played): those before them are told so, and then use it for nothing of their own (the UI's
// focus). An advert covering the screen takes everything, owned or not.
//
// The chain belongs to the current World's input (Input::GetChain). Main thread only.
#pragma once

#include "engine/input/InputSignal.h"

#include <memory>
#include <optional>
#include <vector>

namespace cw {

enum class InputStage { Cover, Ui, Game };

class InputConsumer {
public:
    virtual ~InputConsumer() = default;
    // True when this consumer takes the event, which then goes no further. `ownedLater`: a
    // consumer further down owns it.
    virtual bool Take(const InputSignal& event, bool ownedLater) = 0;
    // The event is this consumer's whatever the consumers before it would do with it.
    virtual bool Owns(const InputSignal&) const { return false; }
    // While true this consumer takes every event (and what a source piled up for the game is dropped).
    virtual bool Covers() const { return false; }
};

class InputChain {
public:
    // With the engine's own consumers: the UI's layers (UiLayers) and the UI (UiSystem).
    InputChain();

    // Consumers of a stage are asked in the order added; adding one twice keeps one.
    void Add(InputStage stage, std::shared_ptr<InputConsumer> consumer);
    void Remove(const InputConsumer* consumer);

    // Offers `event` down the chain; returns the stage that took it, none when no consumer did
    // (the event is then the game's sample's).
    std::optional<InputStage> Offer(const InputSignal& event);
    // Offers `event` to the consumers of `stage` only (the moves and release of a press); false
    // when none of them took it.
    bool OfferTo(InputStage stage, const InputSignal& event);
    // Some consumer owns `event` now (the game's keys in play).
    bool IsOwned(const InputSignal& event) const;
    // A consumer covers the screen now: nothing reaches the game.
    bool IsCovered() const;

private:
    struct Entry {
        InputStage stage;
        std::shared_ptr<InputConsumer> consumer;
    };

    std::vector<Entry> entries;  // in stage order, then in the order added
};

}  // namespace cw
