// A small firing range for the rifle tests: a floor, a rig or rail scope built in code, a target
// box carrying a hit zone that records every hit, and scripted input.
#pragma once

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "game/combat/Hit_Body.h"

#include "tests/game/level/LevelTestEngine.h"

#include <vector>

namespace cw::test {

// A hit zone that keeps the hit records it is handed instead of hurting anyone.
class RecordingZone : public Hit_Body {
public:
    static void Register(TypeBuilder<RecordingZone>& t) { t.Base<Hit_Body>(); }
    void OnHit(const RayHitInfo& hit) override { hits.push_back(hit); }
    std::vector<RayHitInfo> hits;
};

class RifleRangeTest : public LevelEngineTest {
protected:
    RifleRangeTest() {
        input = std::make_shared<ScriptedInputSource>();
        Input::AddSource(input);
    }
    ~RifleRangeTest() override { Input::RemoveSource(input.get()); }

    World& W() { return GetWorld(); }

    SceneObject* Floor() {
        SceneObject* floor = W().CreateObject("Floor");
        floor->GetTransform().SetPosition({0.0f, -0.5f, 0.0f});
        floor->AddComponent<BoxCollider>()->size = {200.0f, 1.0f, 200.0f};
        return floor;
    }
    // A 1 m box at `position` with a recording zone (or none).
    RecordingZone* Target(const glm::vec3& position, bool zone = true, const char* name = "Target") {
        SceneObject* box = W().CreateObject(name);
        box->GetTransform().SetPosition(position);
        box->AddComponent<BoxCollider>();
        return zone ? box->AddComponent<RecordingZone>() : nullptr;
    }
    // The scope overlay with its recoil animator, as the story scenes have it.
    Animator* Scope() {
        SceneObject* scope = W().CreateObject("Scope");
        Animator* anim = scope->AddComponent<Animator>();
        anim->states = {AnimatorState{.name = "Idle", .loop = true, .transitions = {{"Shoot", "Recoil"}}},
                        AnimatorState{.name = "Recoil", .length = 0.3f, .next = "Idle"}};
        return anim;
    }

    // Holds `what` for one frame, then plays `frames` more frames.
    void Press(const std::string& button, int framesAfter = 0) {
        input->Hold(ScriptedInput{.buttons = {button}}, 1);
        Frames(1 + framesAfter);
    }
    void Axes(std::map<std::string, float> axes, int frames = 1) {
        input->Hold(ScriptedInput{.axes = std::move(axes)}, frames);
        Frames(frames);
    }

    std::shared_ptr<ScriptedInputSource> input;
};

}  // namespace cw::test
