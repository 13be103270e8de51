// The minimap: where a person lands for a player's place and heading, and the dots it shows for
// the living persons of the level being played.
#include "engine/ui/UiRect.h"
#include "game/level/DamageManager.h"
#include "game/level/MiniMapView.h"

#include "tests/game/level/LevelTestEngine.h"

#include <cmath>
#include <numbers>

namespace cw::test {
namespace {

TEST(MiniMapView, PutsAPersonWhereThePlayerWouldSeeItFromAbove) {
    constexpr float kEast = std::numbers::pi_v<float> / 2;  // facing +x
    struct Case {
        const char* what;
        glm::vec3 player;
        float heading;
        glm::vec3 target;
        glm::vec2 expected;
    };
    // Range 50 m on a map of radius 100: 2 canvas units a metre.
    const Case cases[] = {
        {"ahead is up", {0, 5, 0}, 0, {0, 0, 20}, {0, 40}},
        {"to the right is right", {10, 0, 10}, 0, {20, 30, 10}, {20, 0}},
        {"facing east, east is up", {0, 0, 0}, kEast, {20, 0, 0}, {0, 40}},
        {"facing east, north is left", {0, 0, 0}, kEast, {0, 0, 20}, {-40, 0}},
        {"beyond the range, on the rim behind", {0, 0, 0}, 0, {0, 0, -400}, {0, -100}},
        {"on the player", {3, 0, 3}, 1.0f, {3, 9, 3}, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const glm::vec2 p = MiniMapView::MapPoint(c.player, c.heading, c.target, 50.0f, 100.0f);
        EXPECT_NEAR(p.x, c.expected.x, 1e-3f);
        EXPECT_NEAR(p.y, c.expected.y, 1e-3f);
    }
}

class MiniMapLevelTest : public LevelEngineTest {};

TEST_F(MiniMapLevelTest, ShowsADotForEachLivingPersonOnceThePlayerIsThere) {
    GameStateManager* c = LoadStory(1, 7);  // a level with a minimap
    ASSERT_NE(c, nullptr);
    ASSERT_TRUE(c->useMinimap);
    auto* map = c->miniMap ? c->miniMap->GetComponent<MiniMapView>() : nullptr;
    ASSERT_NE(map, nullptr);

    const auto person = [&](const char* name, DamageManager::Role role, glm::vec3 at) {
        SceneObject* o = GetWorld().CreateObject(name);
        o->GetTransform().SetPosition(at);
        auto* d = o->AddComponent<DamageManager>();
        d->type = role;
        return d;
    };
    const int before = static_cast<int>(GetWorld().FindAll<DamageManager>().size());
    DamageManager* thug = person("MapThug", DamageManager::Role::Thug, {10, 0, 10});
    person("MapCitizen", DamageManager::Role::Citizen, {-10, 0, 10});
    c->OkButton();
    ASSERT_TRUE(c->miniMap->IsActiveInScene());
    PlayReal(0.6);
    EXPECT_EQ(map->GetShownDotCount(), before + 2);

    thug->isDead = true;
    Frames(1);
    EXPECT_EQ(map->GetShownDotCount(), before + 1) << "the dead leave the map";
}

}  // namespace
}  // namespace cw::test
