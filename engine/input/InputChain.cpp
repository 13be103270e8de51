#include "engine/input/InputChain.h"

#include "engine/input/OnScreenKeyboard.h"
#include "engine/input/UiInputConsumer.h"
#include "engine/ui/UiLayer.h"

#include <algorithm>

namespace cw {
namespace {

// The UI's layers over the screen: a press a layer takes (a banner's, an advert's close box),
// and everything while one covers the screen.
class LayerInputConsumer : public InputConsumer {
public:
    bool Take(const InputSignal& e, bool) override {
        // A covering layer still gets its presses (the advert's close box).
        const bool press = e.kind == InputSignal::Kind::PointerDown && e.button == InputSignal::PointerButton::Primary;
        return (press && UiLayers::TakePointerDown(e.point)) || UiLayers::CoversInput();
    }
    bool Covers() const override { return UiLayers::CoversInput(); }
};

}  // namespace

InputChain::InputChain() {
    Add(InputStage::Cover, std::make_shared<LayerInputConsumer>());
    // The on-screen keyboard before the UI: while it is open the pad works its keys, not the focus.
    Add(InputStage::Ui, OnScreenKeyboard::MakeInputConsumer());
    Add(InputStage::Ui, std::make_shared<UiInputConsumer>());
}

void InputChain::Add(InputStage stage, std::shared_ptr<InputConsumer> consumer) {
    if (!consumer) return;
    if (std::any_of(entries.begin(), entries.end(), [&](const Entry& e) { return e.consumer == consumer; })) return;
    const auto after = std::find_if(entries.begin(), entries.end(), [&](const Entry& e) { return e.stage > stage; });
    entries.insert(after, Entry{stage, std::move(consumer)});
}

void InputChain::Remove(const InputConsumer* consumer) {
    entries.erase(std::remove_if(entries.begin(), entries.end(), [&](const Entry& e) { return e.consumer.get() == consumer; }),
                  entries.end());
}


std::optional<InputStage> InputChain::Offer(const InputSignal& event) {
    // A copy: a consumer may add or remove consumers while it takes an event.
    const auto chain = entries;
    for (std::size_t i = 0; i < chain.size(); ++i) {
        bool ownedLater = false;
        for (std::size_t j = i + 1; j < chain.size() && !ownedLater; ++j) ownedLater = chain[j].consumer->Owns(event);
        if (chain[i].consumer->Take(event, ownedLater)) return chain[i].stage;
    }
    return std::nullopt;
}

bool InputChain::OfferTo(InputStage stage, const InputSignal& event) {
    const auto chain = entries;
    for (const Entry& e : chain)
        if (e.stage == stage && e.consumer->Take(event, false)) return true;
    return false;
}

bool InputChain::IsOwned(const InputSignal& event) const {
    return std::any_of(entries.begin(), entries.end(), [&](const Entry& e) { return e.consumer->Owns(event); });
}

bool InputChain::IsCovered() const {
    return std::any_of(entries.begin(), entries.end(), [](const Entry& e) { return e.consumer->Covers(); });
}

}  // namespace cw
