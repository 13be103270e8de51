// One gun entry of the gear screen: its price, a buy button while locked, a select button once
// owned, its scope's magnifications, a mark while it is the gun in use, and a pointer graphic
// shown for two seconds on request.
#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace cw {

class GameData;
class GearSelection;
class TopBarScript;

class Gun : public Component {
public:
    static void Register(TypeBuilder<Gun>& t);

    std::int32_t gunIndex = 0;
    Ref<GearSelection> gearSelection;
    std::shared_ptr<GameData> gameData;
    Ref<TopBarScript> topBar;
    Ref<SceneObject> selectButton;
    Ref<SceneObject> buyButton;
    Ref<SceneObject> arrow;
    Ref<Text> priceText;
    Ref<SceneObject> needCashDialoge;
    Ref<AudioSource> buttonAudioSource;
    Ref<Text> zoomText;           // the scope's magnifications, from the gun table
    Ref<SceneObject> inUseMark;   // shown while this is the chosen gun

    void CheckForLock();
    // Chooses this gun and goes back.
    void SelectCharacter();
    // Buys this gun when the cash covers its price (equal is enough).
    void BuyCharacter();
    void UnlockGun();
    void ShowGunArrow();
    void HideArrow();

    // The price from GameData; 0 when the table has no entry for this gun.
    int GetPrice() const;
    // Shows the in-use mark when this is the chosen gun, hides it otherwise.
    void ShowInUse();

    // The magnifications of a scope's zoomed fields of view against the 60-degree hip view,
    // widest first: "Zoom 4.4x  6.6x  11x" (one decimal below 10, whole from 10). Empty for none.
    static std::string MagnificationText(const std::vector<float>& zoomSteps);

    void OnCreated() override;
    void OnEnabled() override;

private:
    void Initilization();
};

}  // namespace cw
