// The rating prompt: a first page asking whether the player likes the game, and a rating page
// that opens the store's page of this game. Once answered, the prompt is never offered again.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"

#include <string>

namespace cw {

class RateUs : public Component {
public:
    static void Register(TypeBuilder<RateUs>& t);

    Ref<SceneObject> likeScreen;
    Ref<SceneObject> rateScreen;
    // Scheme and host of the store (CROSSWIND_STORE_BASE in the environment wins).
    std::string storeBaseAddress = "https://play.example.com";

    // Marks the game rated, opens its store page and closes the prompt.
    void RateUsButton();
    // Marks the game rated only.
    void SetRatePref();

    void OnEnabled() override;
};

}  // namespace cw
