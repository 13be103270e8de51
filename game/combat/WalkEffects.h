// What walking does to the rig's camera: the field-of-view kick when the walk turns into a run
// (and back), the head bob of the steps and the dip of a jump's landing. Plain settings objects
// with their run-time state, owned and driven by FirstPersonController.
#pragma once

#include "engine/core/FieldCodec.h"

#include <glm/glm.hpp>

namespace cw {

class Camera;

// Widens the field of view by `FOVIncrease` over `TimeToIncrease` seconds when the run starts
// and narrows it back over `TimeToDecrease` when it ends.
struct FovKick {
    float FOVIncrease = 3.0f;
    float TimeToIncrease = 1.0f;
    float TimeToDecrease = 1.0f;

    void Setup(Camera* camera);
    void KickUp();
    void KickDown();
    // Advances a running kick by `dt` seconds of game time.
    void Advance(float dt);
    bool IsRunning() const { return direction != 0; }
    // Drops a kick under way; the camera keeps the field of view it has.
    void Stop() { direction = 0; }
    // The field of view a kick widens from and comes back to (the player's unzoomed view).
    void SetBase(float fieldOfView) { originalFov = fieldOfView; }

private:
    Camera* camera = nullptr;
    float originalFov = 60.0f;
    float elapsed = 0.0f;
    float from = 0.0f;
    int direction = 0;  // +1 widening, -1 narrowing, 0 idle
};

// Sways the camera sideways and up and down with the step cycle: one full sideways swing per two
// steps, a dip on every step.
struct HeadBob {
    float HorizontalBobRange = 0.1f;  // metres
    float VerticalBobRange = 0.1f;
    float VerticaltoHorizontalRatio = 2.0f;  // vertical swings per sideways swing

    void Setup(const glm::vec3& cameraLocalPosition, float stepInterval);
    // The camera's local position after moving `speed` metres per second for `dt` seconds.
    glm::vec3 DoHeadBob(float speed, float dt);

private:
    glm::vec3 origin{0.0f};
    float interval = 5.0f;
    float cycle = 0.0f;  // 0..1 per two steps
};

// The dip on landing: the camera sinks by `BobAmount` over `BobDuration` seconds and rises back
// over the same time.
struct JumpBob {
    float BobDuration = 0.2f;
    float BobAmount = 0.1f;

    void Begin() { elapsed = 0.0f; running = true; }
    void Advance(float dt);
    // How far the camera is below its place now (metres, 0 or more).
    float Offset() const { return offset; }

private:
    float elapsed = 0.0f;
    float offset = 0.0f;
    bool running = false;
};

template <> struct FieldCodec<FovKick> {
    static constexpr const char* kind = "fovKick";
    static Json Write(const FovKick& k);
    static void Read(const Json& j, FovKick& k, LoadContext& ctx);
};
template <> struct FieldCodec<HeadBob> {
    static constexpr const char* kind = "headBob";
    static Json Write(const HeadBob& b);
    static void Read(const Json& j, HeadBob& b, LoadContext& ctx);
};
template <> struct FieldCodec<JumpBob> {
    static constexpr const char* kind = "jumpBob";
    static Json Write(const JumpBob& b);
    static void Read(const Json& j, JumpBob& b, LoadContext& ctx);
};

}  // namespace cw
