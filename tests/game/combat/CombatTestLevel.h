// A small level for the combat tests: a progress tracker, a level controller that records the
// endings it is asked for, and people made from the game's own prefabs.
#pragma once

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/scene/Prefab.h"
#include "game/level/DamageManager.h"
#include "game/combat/Hit_Body.h"
#include "game/level/GameStateManager.h"
#include "game/level/LevelProgress.h"
#include "tests/game/level/LevelTestEngine.h"

#include <functional>
#include <string>
#include <vector>

namespace cw::test {

// Records the endings instead of opening their screens.
class RecordingController : public GameStateManager {
public:
    static void Register(TypeBuilder<RecordingController>& t) { t.Base<GameStateManager>(); }

    struct Ending {
        std::string kind;  // "completed" or "failed"
        float delay;
        bool operator==(const Ending&) const = default;
    };
    std::vector<Ending> endings;
    std::function<void()> onEnding;  // runs as an ending is asked for

    void LevelCompleted(float time) override { Record("completed", time); }
    void LevelFailed(float time) override { Record("failed", time); }

private:
    void Record(const char* kind, float time) {
        endings.push_back({kind, time});
        if (onEnding) onEnding();
    }
};

inline void PrintTo(const RecordingController::Ending& e, std::ostream* os) { *os << e.kind << " in " << e.delay << " s"; }

class CombatLevelTest : public LevelEngineTest {
protected:
    void SetUp() override {
        LevelEngineTest::SetUp();
        LevelProgress::instance.Reset();
        GameStateManager::instance.Reset();
        level = GetWorld().CreateObject("Level");
        progress = level->AddComponent<LevelProgress>();
        controller = GetWorld().CreateObject("LevelController")->AddComponent<RecordingController>();
    }

    // A person of the game's own prefab ("Thug", "Citizen", "Police") under the level root.
    DamageManager* Person(const std::string& prefab, const glm::vec3& at = glm::vec3(0.0f)) {
        SceneObject* o = Spawn(Prefab{"prefabs/" + prefab + ".json"}, at, glm::quat(1, 0, 0, 0), level);
        EXPECT_NE(o, nullptr) << prefab;
        return o ? o->GetComponent<DamageManager>() : nullptr;
    }
    // The hit zone of a person's body part ("Body/Torso/..." or the zone's object name).
    static Hit_Body* Zone(DamageManager* person, const std::string& part) {
        for (Hit_Body* z : person->GetSceneObject().FindAllInChildren<Hit_Body>(true))
            if (z->GetSceneObject().GetName() == part) return z;
        ADD_FAILURE() << "no zone " << part;
        return nullptr;
    }
    // A shot on the zone from two metres in front of it, as the rifle's ray would report it.
    static void Shoot(Hit_Body* zone) {
        RayHitInfo hit;
        hit.transform = &zone->GetTransform();
        hit.sceneObject = &zone->GetSceneObject();
        hit.point = zone->GetTransform().GetPosition() + glm::vec3(0, 0, 0.1f);
        hit.normal = glm::vec3(0, 0, 1);
        hit.distance = 2.0f;
        zone->OnHit(hit);
    }
    int Count(const std::string& name) {
        int n = 0;
        engine.GetWorld().ForEachObject([&](SceneObject& o) { n += o.GetName() == name && !o.IsDestroyed(); });
        return n;
    }
    SceneObject* FindNamed(const std::string& name) {
        SceneObject* found = nullptr;
        engine.GetWorld().ForEachObject([&](SceneObject& o) {
            if (!found && o.GetName() == name && !o.IsDestroyed()) found = &o;
        });
        return found;
    }

    SceneObject* level = nullptr;
    LevelProgress* progress = nullptr;
    RecordingController* controller = nullptr;
};

}  // namespace cw::test
