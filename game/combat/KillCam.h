// The kill cam: when the shot that kills a level's last thug completes the level, the picture
// follows that bullet in slow motion along its flight (the path the shot hands it) from the
// muzzle to the hit point and ends on the thug falling, inside the completion delay. The play
// screen and the advert banner are out of the way meanwhile. Any key, click, touch or pad button
// goes back to the rifle's view at once; the "Kill cam" setting turns it off.
// It draws through its own camera (a higher view priority than the rig's), so the rig, the game
// clock and the time scale are never touched: the completion comes exactly when it would without.
#pragma once

#include "engine/core/WorldSlot.h"
#include "engine/core/Component.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/RayHitInfo.h"
#include "engine/render/Camera.h"
#include "engine/ui/UiGroup.h"
#include "game/combat/BulletFlight.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>
#include <optional>
#include <vector>

namespace cw {

class KillCam : public Component {
public:
    static void Register(TypeBuilder<KillCam>& t);

    // The kill cam of the loaded story scene; the one created last wins.
    static inline WorldSlot<Ref<KillCam>> instance;

    // --- designer fields -------------------------------------------------------------------
    Ref<Camera> view;                         // follows the bullet; its object is shown only while playing
    Ref<SceneObject> bullet;                  // drawn in flight
    Ref<SceneObject> tracer;                  // the streak behind the bullet (a unit cube stretched along z)
    Ref<SceneObject> overlay;                 // UI shown while playing (bars, the skip hint)
    std::vector<Ref<UiGroup>> hiddenWhilePlaying;  // UI faded out meanwhile (the play screen)
    float bulletSpeed = 50.0f;     // metres per game second: the slow motion
    float shortestFlight = 1.6f;   // game seconds, however close the thug stood
    float longestFlight = 2.4f;    // game seconds, however far
    float fallTime = 1.0f;         // the thug falling, after the bullet arrives
    float holdTime = 0.35f;        // on the fallen thug before the view goes back
    float muzzleReach = 0.6f;      // metres from the eye to the muzzle, along the shot
    float chaseDistance = 0.8f;    // the camera this far behind the bullet
    float stopShort = 3.5f;        // the camera stops this far before the hit point
    float tracerLength = 2.5f;     // metres of streak at most

    // --- run time ---------------------------------------------------------------------------
    bool isPlaying = false;
    float playTime = 0.0f;  // game seconds since it began

    // The firing components call this with the flight of each shot that struck a hit zone (from
    // where it left to the hit point), before the zone deals its damage.
    static void NoteShot(const BulletFlight& flight, const RayHitInfo& hit);
    // The rifle calls this when its shot killed `thug` and left no thug alive.
    static void NoteLastThugDown(SceneObject* thug);

    // Back to the rifle's view at once.
    void Skip();
    bool IsPlaying() const { return isPlaying; }
    // The loaded scene's kill cam is playing: the rifle takes no input meanwhile.
    static bool IsAnyPlaying() {
        const KillCam* cam = instance.Get();
        return cam && cam->isPlaying;
    }
    // How long the whole replay lasts once begun, and the part of it that follows the bullet
    // (game seconds).
    float GetDuration() const { return flightTime + fallTime + holdTime; }
    float GetFlightTime() const { return flightTime; }

    void OnCreated() override;
    // Begins, advances, skips and ends after every component's frame, so the picture drawn is
    // the one of this frame (the kill is resolved during the rig's OnFrame).
    void OnFrameEnd() override;
    void OnDisabled() override;

private:
    struct Shot {
        BulletFlight flight;
        Ref<SceneObject> struck;
        std::int64_t frame = -1;
    };
    void OnLastThugDown(SceneObject& thug);
    void Begin();
    void Pose();
    void Finish();
    bool StillCompleting() const;
    // The point `distance` metres along the flight, continued straight back before its start.
    glm::vec3 Along(float distance) const;
    SceneObject* CopyFigure(const SceneObject& from, SceneObject* parent) const;

    std::optional<Shot> lastShot;
    std::optional<Shot> pendingShot;  // the killing shot, played at this frame's end
    Ref<SceneObject> pendingVictim;
    bool played = false;  // once per level run
    std::int64_t startFrame = -1;

    // The replay's path and figure.
    Shot shot;
    float muzzleAt = 0.0f;      // metres along the flight where the bullet is first seen
    float flightLength = 0.0f;  // metres along the flight from there to the hit
    float flightTime = 0.0f;
    glm::vec3 victimPosition{0.0f};
    glm::quat victimRotation{1.0f, 0.0f, 0.0f, 0.0f};
    Ref<SceneObject> figure;    // a copy of the thug as it stood, which falls
    Ref<SceneObject> deadBody;  // the dead body, hidden until the figure has fallen
    bool deadBodyWasShown = false;
    std::vector<float> savedAlpha;
    bool bannerHidden = false;
};

}  // namespace cw
