#include "game/combat/FirstPersonController.h"

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/DesktopInputSource.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "game/combat/Hit_Body.h"
#include "game/combat/ShotCycle.h"
#include "game/combat/KillCam.h"
#include "game/level/GameStateManager.h"
#include "game/profile/AimSettings.h"
#include "game/profile/DesktopSettings.h"
#include "game/profile/AccessibilityPrefs.h"
#include "game/profile/BallisticsSetting.h"
#include "game/profile/PlayerPrefsManager.h"

#include <algorithm>
#include <cmath>

namespace cw {

namespace {
constexpr glm::vec3 kGravity{0.0f, -9.81f, 0.0f};

}  // namespace

// Designer fields: the walk (m_WalkSpeed 5, m_RunSpeed 10, m_RunstepLenghten 0.7, m_JumpSpeed 10,
// m_StickToGroundForce 10, m_GravityMultiplier 2, m_StepInterval 5), the look m_MouseLook
// (sensitivities 2, tilt clamp -90..90, no smoothing, smoothTime 5, lockCursor), the kick and bobs
// (m_UseFovKick, m_FovKick 3 over 1 s and back in 1 s, m_UseHeadBob, m_HeadBob, m_JumpBob), the
// sounds (m_FootstepSounds, m_JumpSound, m_LandSound, shootClip, reloadClip) and `source`, the
// reload source. `scope` is taken from the level controller. Run time: m_IsWalking, scopeAnim,
// zoomFOV, zoomToggle, maxFOV 15, minFOV 60, canShoot. zoomGlideSpeed (1) paces the zoom's glide;
// guns (none), the table of the chosen gun's zoom steps; zoomStep, run time.
void FirstPersonController::Register(TypeBuilder<FirstPersonController>& t) {
    t.Field("m_IsWalking", &FirstPersonController::m_IsWalking, FieldMode::RunTime);
    t.Field("m_WalkSpeed", &FirstPersonController::m_WalkSpeed, FieldMode::Designer);
    t.Field("m_RunSpeed", &FirstPersonController::m_RunSpeed, FieldMode::Designer);
    t.Field("m_RunstepLenghten", &FirstPersonController::m_RunstepLenghten, FieldMode::Designer);
    t.Field("m_JumpSpeed", &FirstPersonController::m_JumpSpeed, FieldMode::Designer);
    t.Field("m_StickToGroundForce", &FirstPersonController::m_StickToGroundForce, FieldMode::Designer);
    t.Field("m_GravityMultiplier", &FirstPersonController::m_GravityMultiplier, FieldMode::Designer);
    t.Field("m_MouseLook", &FirstPersonController::m_MouseLook, FieldMode::Designer);
    t.Field("m_UseFovKick", &FirstPersonController::m_UseFovKick, FieldMode::Designer);
    t.Field("m_FovKick", &FirstPersonController::m_FovKick, FieldMode::Designer);
    t.Field("m_UseHeadBob", &FirstPersonController::m_UseHeadBob, FieldMode::Designer);
    t.Field("m_HeadBob", &FirstPersonController::m_HeadBob, FieldMode::Designer);
    t.Field("m_JumpBob", &FirstPersonController::m_JumpBob, FieldMode::Designer);
    t.Field("m_StepInterval", &FirstPersonController::m_StepInterval, FieldMode::Designer);
    t.Field("m_FootstepSounds", &FirstPersonController::m_FootstepSounds, FieldMode::Designer);
    t.Field("m_JumpSound", &FirstPersonController::m_JumpSound, FieldMode::Designer);
    t.Field("m_LandSound", &FirstPersonController::m_LandSound, FieldMode::Designer);
    t.Field("scope", &FirstPersonController::scope, FieldMode::RunTime);
    t.Field("scopeAnim", &FirstPersonController::scopeAnim, FieldMode::RunTime);
    t.Field("zoomFOV", &FirstPersonController::zoomFOV, FieldMode::RunTime);
    t.Field("zoomToggle", &FirstPersonController::zoomToggle, FieldMode::RunTime);
    t.Field("maxFOV", &FirstPersonController::maxFOV, FieldMode::RunTime);
    t.Field("minFOV", &FirstPersonController::minFOV, FieldMode::RunTime);
    t.Field("zoomGlideSpeed", &FirstPersonController::zoomGlideSpeed, FieldMode::Designer);
    t.Field("guns", &FirstPersonController::guns, FieldMode::Designer);
    t.Field("zoomStep", &FirstPersonController::zoomStep, FieldMode::RunTime);
    t.Field("canShoot", &FirstPersonController::canShoot, FieldMode::RunTime);
    t.Field("source", &FirstPersonController::source, FieldMode::Designer);
    t.Field("shootClip", &FirstPersonController::shootClip, FieldMode::Designer);
    t.Field("reloadClip", &FirstPersonController::reloadClip, FieldMode::Designer);

    t.Handler("SetSensitivity", &FirstPersonController::SetSensitivity);
    t.Handler("AnimationCompleted", &FirstPersonController::AnimationCompleted);
}
CW_REGISTER_TYPE(FirstPersonController)

// =============================================================================================
// Life cycle
// =============================================================================================

void FirstPersonController::OnEnabled() {
    const float sensitivity = PlayerPrefsManager::GetSensitivity();
    m_MouseLook.XSensitivity = sensitivity;
    m_MouseLook.YSensitivity = sensitivity;
    // Difficulty 2 inverts the look on both axes; that is all the difficulty changes.
    if (PlayerPrefsManager::GetGameDifficulty() == 2) {
        m_MouseLook.XSensitivity = -m_MouseLook.XSensitivity;
        m_MouseLook.YSensitivity = -m_MouseLook.YSensitivity;
    }
    AimSettings::ApplyBindings();
    TakeZoomSteps();
    fieldOfViewStamp = 0;
    TakeFieldOfView();
}

void FirstPersonController::TakeFieldOfView() {
    const std::uint64_t stamp = PlayerPrefsManager::ChangeStamp();
    if (stamp != 0 && stamp == fieldOfViewStamp) return;
    fieldOfViewStamp = stamp;
    minFOV = float(DesktopSettings::GetFieldOfView());
    m_FovKick.SetBase(minFOV);
}

// The gun chosen on the gear screen, read whenever the rig is enabled; the zoom starts at its
// widest step.
void FirstPersonController::TakeZoomSteps() {
    const GunEntry* gun = guns ? guns->Find(PlayerPrefsManager::GetCurrentlySelectedGun()) : nullptr;
    if (gun && !gun->zoomSteps.empty()) zoomSteps = gun->zoomSteps;
    else zoomSteps = {zoomSteps.empty() ? maxFOV : zoomSteps.front()};
    zoomStep = 0;
    wheelCarry = 0.0f;
    maxFOV = zoomSteps.front();
}

void FirstPersonController::OnFirstFrame() {
    canShoot = true;
    if (GameStateManager* level = GameStateManager::instance.Get()) scope = level->GetScope();
    scopeAnim = scope ? scope->GetComponent<Animator>() : nullptr;
    characterController = GetSceneObject().GetComponent<CharacterController>();
    camera = Camera::Primary();
    if (!camera) camera = GetSceneObject().FindInChildren<Camera>();
    if (!camera) Log::Error("FirstPersonController: no camera to look through; the rig cannot aim");
    if (camera) {
        originalCameraPosition = camera->GetTransform().GetLocalPosition();
        camera->fieldOfView = minFOV;  // play starts at the player's own view
        m_FovKick.Setup(camera);
        m_HeadBob.Setup(originalCameraPosition, m_StepInterval);
        m_MouseLook.Init(GetTransform(), camera->GetTransform());
    }
    stepCycle = 0.0f;
    nextStep = stepCycle / 2.0f;
    jumping = false;
    // Created standing at the spawn marker: settle onto the ground so that its first touch is not
    // taken for a landing.
    if (characterController) characterController->Move(glm::vec3(0.0f, -m_StickToGroundForce * Time::FixedDeltaTime(), 0.0f));
    previouslyGrounded = IsGrounded();
    audioSource = GetSceneObject().GetComponent<AudioSource>();
}

void FirstPersonController::OnFrame() {
    AimSettings::ApplyBindings();  // a change made meanwhile counts from this frame on
    TakeFieldOfView();
    const bool aiming = GameStateManager::InputReachesRifle() && !KillCam::IsAnyPlaying();
    if (aiming && Input::Pressed("Fire1") && canShoot) StartRoutine(Shoot());
    if (aiming) {
        UpdateZoom();
        StepZoom();
    }

    if (camera) {
        // Lerp clamps its factor: a long frame lands on the target at once.
        const float dt = Time::DeltaTime();
        const float target = zoomToggle ? maxFOV : minFOV;
        const float pace = std::max(zoomGlideSpeed, 0.0f) * dt;
        const float t = std::clamp(zoomToggle ? 2.0f * pace : pace, 0.0f, 1.0f);
        zoomFOV = camera->fieldOfView + (target - camera->fieldOfView) * t;
        camera->fieldOfView = zoomFOV;
    }

    // The sway rides on top of the look: it comes off before the look turns and goes back on
    // after, so the look never takes it for a turn of its own. The breath is held only while the
    // rifle takes input.
    if (camera && swayShown) camera->GetTransform().SetLocalRotation(camera->GetTransform().GetLocalRotation() * glm::inverse(swayTurn));
    swayShown = false;
    RotateView(aiming);
    if (camera && BallisticsSetting::IsMarksman()) {
        sway.Advance(Time::DeltaTime(), aiming && HoldsBreath());
        swayTurn = sway.Rotation();
        camera->GetTransform().SetLocalRotation(camera->GetTransform().GetLocalRotation() * swayTurn);
        swayShown = true;
    }

    if (!jump && aiming) jump = Input::Pressed("Jump");
    const bool grounded = IsGrounded();
    if (!previouslyGrounded && grounded) {
        m_JumpBob.Begin();
        if (audioSource && m_LandSound) audioSource->PlayOnce(m_LandSound);
        nextStep = stepCycle + 0.5f;
        moveDir.y = 0.0f;
        jumping = false;
    }
    if (!grounded && !jumping && previouslyGrounded) moveDir.y = 0.0f;
    previouslyGrounded = grounded;

    m_JumpBob.Advance(Time::DeltaTime());
    // The run's kick widens the hip view only: through the scope the magnification holds.
    if (zoomToggle) m_FovKick.Stop();
    else if (m_UseFovKick && !MotionReduced()) m_FovKick.Advance(Time::DeltaTime());
}

void FirstPersonController::RotateView(bool aiming) {
    // The pointer lock is kept while the level is played (the level controller frees it elsewhere).
    const GameStateManager* level = GameStateManager::instance.Get();
    Input::WantPointerHeld(m_MouseLook.lockCursor && level && level->IsPlaying());
    if (!camera || !aiming) return;
    m_MouseLook.LookRotation(GetTransform(), camera->GetTransform(), AimLookScale());
}

// --- the player's aim settings (AimSettings), read every frame so a change counts at once -----

void FirstPersonController::UpdateZoom() {
    if (AimSettings::GetZoomHold()) zoomToggle = Input::Held("Zoom");
    else if (Input::Pressed("Zoom")) zoomToggle = !zoomToggle;
}

// While zoomed, a notch of the wheel up (or the right shoulder) narrows the view to the next step
// and a notch down (or the left shoulder) widens it back, stopping at either end.
void FirstPersonController::StepZoom() {
    if (!zoomToggle || zoomSteps.empty()) {
        wheelCarry = 0.0f;
        return;
    }
    constexpr float notch = DesktopInputSource::ScrollPerNotch;
    wheelCarry += Input::Axis("Mouse ScrollWheel");
    int by = 0;
    while (wheelCarry >= notch * 0.999f) wheelCarry -= notch, ++by;
    while (wheelCarry <= -notch * 0.999f) wheelCarry += notch, --by;
    const int last = int(zoomSteps.size()) - 1;
    if (BallisticsSetting::IsMarksman()) {
        // The left shoulder holds the breath: the right one steps round all the magnifications.
        if (Input::Pressed("ZoomStepIn")) by += zoomStep == last ? -last : 1;
    } else {
        if (Input::Pressed("ZoomStepIn")) ++by;
        if (Input::Pressed("ZoomStepOut")) --by;
    }
    zoomStep = std::clamp(zoomStep + by, 0, last);
    // Nothing is banked towards a step past either end.
    if ((zoomStep == last && wheelCarry > 0.0f) || (zoomStep == 0 && wheelCarry < 0.0f)) wheelCarry = 0.0f;
    if (by != 0) maxFOV = zoomSteps[std::size_t(zoomStep)];
}

// On top of the sensitivities (and difficulty 2's inversion): the factor while zoomed and the
// player's own inversions.
glm::vec2 FirstPersonController::AimLookScale() const {
    // With a scoped factor of 0.5 and only Y inverted, the result is (0.5, -0.5) while zoomed and
    // (1, -1) otherwise.
    const float factor = zoomToggle ? AimSettings::GetScopedSensitivity() : 1.0f;
    return {AimSettings::GetInvertLookX() ? -factor : factor, AimSettings::GetInvertLookY() ? -factor : factor};
}

// Through the scope under the "Marksman" ballistics, Shift (the run button) or the pad's left
// shoulder holds the breath instead.
bool FirstPersonController::HoldsBreath() const {
    return zoomToggle && (Input::Held("Run") || Input::Held("ZoomStepOut"));
}

void FirstPersonController::OnTurnedFromOutside() {
    swayShown = false;  // the turn given replaces the view, sway and all
    if (camera) m_MouseLook.Init(GetTransform(), camera->GetTransform());
}

bool FirstPersonController::IsGrounded() const { return characterController && characterController->IsGrounded(); }

// =============================================================================================
// Shot
// =============================================================================================

void FirstPersonController::SetSensitivity(float value) {
    // Lasts until the next OnEnabled, which writes the profile's value over it.
    m_MouseLook.XSensitivity = value;
    m_MouseLook.YSensitivity = value;
}

Coroutine FirstPersonController::Shoot() {
    // The rig shoots through the exact centre of the screen.
    return RunShotCycle({canShoot, scopeAnim, source, shootClip, reloadClip, GetTransform()}, camera, glm::vec2(0.5f));
}

// =============================================================================================
// Walk
// =============================================================================================

void FirstPersonController::OnPhysicsStep() {
    if (!characterController) return;
    const float dt = Time::FixedDeltaTime();
    float speed = 0.0f;
    ReadWalkInput(speed);

    // Move along where the body faces, following the slope under the feet (the ground under the
    // capsule, never the capsule itself: its side would turn every step onto one world line).
    const Transform& body = GetTransform();
    glm::vec3 desiredMove = body.Forward() * input.y + body.Right() * input.x;
    const glm::vec3 centre = body.GetPosition() + characterController->center;
    RayHitInfo ground;
    const float probe = std::max(0.0f, characterController->height / 2.0f - characterController->radius) + 0.1f;
    if (Physics::CastBall(centre, characterController->radius * 0.9f, glm::vec3(0, -1, 0), ground, probe,
                            Physics::AllLayers, TriggerInteraction::Ignore, characterController) &&
        ground.normal.y > 1e-3f) {
        const glm::vec3 n = ground.normal;
        desiredMove = desiredMove - n * glm::dot(desiredMove, n);
        if (glm::length(desiredMove) > 1e-6f) desiredMove = glm::normalize(desiredMove) * glm::length(glm::vec2(input));
    }
    moveDir.x = desiredMove.x * speed;
    moveDir.z = desiredMove.z * speed;

    if (IsGrounded()) {
        moveDir.y = -m_StickToGroundForce;
        if (jump) {
            moveDir.y = m_JumpSpeed;
            if (audioSource && m_JumpSound) audioSource->PlayOnce(m_JumpSound);
            jump = false;
            jumping = true;
        }
    } else {
        moveDir += kGravity * m_GravityMultiplier * dt;
    }
    collisionFlags = characterController->Move(moveDir * dt);

    ProgressStepCycle(speed, dt);
    UpdateCameraPosition(speed, dt);
}

void FirstPersonController::ReadWalkInput(float& speed) {
    const bool aiming = GameStateManager::InputReachesRifle() && !KillCam::IsAnyPlaying();
    const float horizontal = aiming ? Input::Axis("Horizontal") : 0.0f;
    const float vertical = aiming ? Input::Axis("Vertical") : 0.0f;
    const bool wasWalking = m_IsWalking;
    // Left Shift unless rebound; through the scope under the "Marksman" ballistics it holds the
    // breath instead.
    m_IsWalking = !Input::Held("Run") || (zoomToggle && BallisticsSetting::IsMarksman());
    speed = m_IsWalking ? m_WalkSpeed : m_RunSpeed;
    input = glm::vec2(horizontal, vertical);
    if (glm::dot(input, input) > 1.0f) input = glm::normalize(input);

    const glm::vec3 velocity = characterController->GetVelocity();
    if (m_UseFovKick && !MotionReduced() && !zoomToggle && m_IsWalking != wasWalking && glm::dot(velocity, velocity) > 0.0f) {
        if (m_IsWalking) m_FovKick.KickDown();
        else m_FovKick.KickUp();
    }
}

void FirstPersonController::ProgressStepCycle(float speed, float dt) {
    const glm::vec3 velocity = characterController->GetVelocity();
    // Needs both movement and input, so neither pushing against a wall nor being carried along
    // counts as steps. Walking at 5 adds 5 + 5 = 10 per second, a step every 0.5 s with an
    // interval of 5; running at 10 adds 10 + 7 = 17, a step about every 0.29 s.
    if (glm::dot(velocity, velocity) > 0.0f && (input.x != 0.0f || input.y != 0.0f))
        stepCycle += (glm::length(velocity) + speed * (m_IsWalking ? 1.0f : m_RunstepLenghten)) * dt;
    if (stepCycle <= nextStep) return;
    nextStep = stepCycle + m_StepInterval;
    PlayFootStepAudio();
}

void FirstPersonController::PlayFootStepAudio() {
    if (!IsGrounded() || !audioSource || m_FootstepSounds.empty()) return;
    if (m_FootstepSounds.size() == 1) {
        audioSource->PlayOnce(m_FootstepSounds[0]);
        return;
    }
    // Any clip but the first, which is the one played last; the played one then goes first.
    const int n = Random::Range(1, int(m_FootstepSounds.size()));
    audioSource->PlayOnce(m_FootstepSounds[std::size_t(n)]);
    std::swap(m_FootstepSounds[std::size_t(n)], m_FootstepSounds[0]);
}

void FirstPersonController::UpdateCameraPosition(float speed, float dt) {
    if (!m_UseHeadBob || !camera) return;
    // Runs on every physics step, so switching the setting on in the middle of a bob puts the
    // camera back at rest.
    if (MotionReduced()) return HoldCameraStill();
    Transform& cam = camera->GetTransform();
    const glm::vec3 velocity = characterController->GetVelocity();
    glm::vec3 position;
    if (glm::length(velocity) > 0.0f && IsGrounded()) {
        // Uses the same rate as ProgressStepCycle, which keeps the bob in proportion to the
        // footsteps.
        position = m_HeadBob.DoHeadBob(glm::length(velocity) + speed * (m_IsWalking ? 1.0f : m_RunstepLenghten), dt);
        position.y -= m_JumpBob.Offset();
    } else {
        position = cam.GetLocalPosition();
        // Standing or airborne, only the height goes back to rest, less the landing dip; x and z
        // stay where the bob left them.
        position.y = originalCameraPosition.y - m_JumpBob.Offset();
    }
    cam.SetLocalPosition(position);
}

// =============================================================================================
// Reduced motion (an accessibility setting): no head bob, landing dip or field-of-view kick
// =============================================================================================

bool FirstPersonController::MotionReduced() const { return AccessibilityPrefs::GetReducedMotion(); }

void FirstPersonController::HoldCameraStill() {
    if (camera) camera->GetTransform().SetLocalPosition(originalCameraPosition);
}

}  // namespace cw
