// The player rig of every level: looks around (body yaw, camera pitch), toggles the zoom, fires
// one ray through the centre of the screen with a recoil-and-reload rhythm, and walks, runs and
// jumps on its character controller with footsteps, head bob and a field-of-view kick.
// Needs a CharacterController and an AudioSource on its object and the main camera below it.
#pragma once

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/ClipRef.h"
#include "engine/core/Component.h"
#include "engine/core/OutsideTurnListener.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/CharacterController.h"
#include "game/combat/MouseLook.h"
#include "game/combat/ScopeSway.h"
#include "game/combat/WalkEffects.h"
#include "game/level/GunTable.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <memory>
#include <vector>

namespace cw {

class Camera;

class FirstPersonController : public Component, public OutsideTurnListener {
public:
    static void Register(TypeBuilder<FirstPersonController>& t);

    // --- walk settings -------------------------------------------------------------------------
    bool m_IsWalking = true;  // run time as well: false while left Shift is held
    float m_WalkSpeed = 5.0f;
    float m_RunSpeed = 10.0f;
    float m_RunstepLenghten = 0.7f;  // 0..1
    float m_JumpSpeed = 10.0f;
    float m_StickToGroundForce = 10.0f;
    float m_GravityMultiplier = 2.0f;
    MouseLook m_MouseLook;
    bool m_UseFovKick = true;
    FovKick m_FovKick;
    bool m_UseHeadBob = true;
    HeadBob m_HeadBob;
    JumpBob m_JumpBob;
    float m_StepInterval = 5.0f;
    std::vector<ClipRef> m_FootstepSounds;  // the first entry is the one played last
    ClipRef m_JumpSound;
    ClipRef m_LandSound;

    // --- scope and firing ----------------------------------------------------------------------
    Ref<SceneObject> scope;  // replaced by the level controller's sniperScope before the first frame
    Ref<Animator> scopeAnim;
    float zoomFOV = 0.0f;
    bool zoomToggle = false;
    float maxFOV = 15.0f;  // approached while zoomed in: the gun's magnification in use
    float minFOV = 60.0f;  // approached while zoomed out: the player's field of view setting
    // How fast the field of view glides: the factor on the frame time of each glide step (zooming
    // in still goes twice as fast as zooming out).
    float zoomGlideSpeed = 1.0f;
    // The guns' zoom steps: while zoomed the wheel (or the pad's shoulders) steps the chosen gun's
    // magnification. Without a table, or a gun without steps, the zoom has the one magnification.
    std::shared_ptr<GunTable> guns;
    int zoomStep = 0;  // the chosen gun's step in use (0: its widest)
    bool canShoot = false;
    Ref<AudioSource> source;  // plays the reload clip
    ClipRef shootClip;
    ClipRef reloadClip;

    // --- handlers ------------------------------------------------------------------------------
    // Both sensitivities as given, without the inversion of difficulty 2 (the settings screen).
    void SetSensitivity(float value);
    void AnimationCompleted() { canShoot = true; }
    // One shot: recoil, the ray through the screen centre, the sound, the wait and the reload.
    Coroutine Shoot();

    // --- life cycle ----------------------------------------------------------------------------
    // Sensitivity from the profile, inverted on difficulty 2 (re-read every time).
    void OnEnabled() override;
    void OnFirstFrame() override;
    void OnFrame() override;
    void OnPhysicsStep() override;
    // The runner's aim turned the body and the camera: the look goes on from there.
    void OnTurnedFromOutside() override;

    Camera* GetCamera() const { return camera; }
    // The hand's sway and the held breath ("Marksman" ballistics only; still otherwise).
    const ScopeSway& GetSway() const { return sway; }

private:
    void RotateView(bool aiming);
    void UpdateZoom();
    void TakeZoomSteps();
    // The unzoomed field of view from the settings, read again whenever the profile changed.
    void TakeFieldOfView();
    void StepZoom();
    glm::vec2 AimLookScale() const;
    void ReadWalkInput(float& speed);
    void ProgressStepCycle(float speed, float dt);
    void PlayFootStepAudio();
    void UpdateCameraPosition(float speed, float dt);
    bool IsGrounded() const;
    // Reduced motion: the camera stays where the rig holds it.
    bool MotionReduced() const;
    void HoldCameraStill();
    bool HoldsBreath() const;

    Camera* camera = nullptr;
    CharacterController* characterController = nullptr;
    AudioSource* audioSource = nullptr;  // the rig's own source: steps, jump, landing
    bool jump = false;
    glm::vec2 input{0.0f};
    glm::vec3 moveDir{0.0f};
    CollisionFlags collisionFlags = CollisionFlags::None;
    bool previouslyGrounded = false;
    glm::vec3 originalCameraPosition{0.0f};
    float stepCycle = 0.0f;
    float nextStep = 0.0f;
    bool jumping = false;
    std::vector<float> zoomSteps;  // the chosen gun's zoomed fields of view, widest first
    float wheelCarry = 0.0f;       // wheel movement short of a notch, kept for the next frame
    ScopeSway sway;
    glm::quat swayTurn{1.0f, 0.0f, 0.0f, 0.0f};  // the sway on the camera now
    bool swayShown = false;
    std::uint64_t fieldOfViewStamp = 0;  // the profile's change stamp when the setting was read
};

}  // namespace cw
