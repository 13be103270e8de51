// The reticle as the player sets it: by default every gun's marks stay as designed; a chosen ink
// and size recolour the gun's own ink strokes (a glowing dot keeps its colour), thicken the
// hairlines and grow the dots, at once during play, and the default brings the design back.
#include "game/combat/ReticleStyle.h"

#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"
#include "game/profile/AccessibilityPrefs.h"
#include "tests/game/level/LevelTestEngine.h"

namespace cw::test {
namespace {

using A = AccessibilityPrefs;

class ReticleStyleTest : public LevelEngineTest {
protected:
    struct Mark {
        glm::vec2 size;
        glm::vec4 color;
    };
    Mark At(int gun, const std::string& mark) {
        const std::string path = "Canvas/GameplayScreen/SniperScope/Scopes/Gun" + std::to_string(gun) + "/Lens/Reticle/" + mark;
        SceneObject* o = GetWorld().Find(path);
        if (!o) throw std::runtime_error(path + " is not in the story scene");
        return {o->GetComponent<UiRect>()->sizeOverAnchors, o->GetComponent<Image>()->color};
    }
    void StartLevel(int gun) {
        PlayerPrefsManager::SetCurrentlySelectedGun(gun);
        GameStateManager* level = LoadStory(1, 1);
        ASSERT_NE(level, nullptr);
        level->OkButton();
        Frames(2);
    }
};

const glm::vec4 kInk{0.02f, 0.02f, 0.02f, 1.0f};

TEST_F(ReticleStyleTest, TheDefaultLeavesEachGunsReticleAsDesigned) {
    StartLevel(4);
    EXPECT_EQ(At(0, "LineH").size, glm::vec2(800.0f, 2.0f));
    EXPECT_EQ(At(0, "Dot").size, glm::vec2(8.0f));
    EXPECT_EQ(At(0, "LineH").color, kInk);
    EXPECT_EQ(At(4, "PostLeft").size, glm::vec2(240.0f, 12.0f));
    EXPECT_EQ(At(4, "Ring").size, glm::vec2(130.0f));
    EXPECT_EQ(At(4, "Dot").color, glm::vec4(0.95f, 0.15f, 0.10f, 1.0f));
}

TEST_F(ReticleStyleTest, AChosenInkAndSizeTakeEffectAtOnceAndTheDefaultRestoresTheDesign) {
    StartLevel(4);
    A::SetReticleColour(3);  // green
    A::SetReticleSize(2);
    Frames(1);
    const float grow = A::ReticleScaleOf(2);
    const glm::vec4 green = A::ReticleInkOf(3);
    struct Case {
        int gun;
        const char* mark;
        glm::vec2 size;
        glm::vec4 color;
    };
    const Case cases[] = {
        {0, "LineH", {800.0f, 2.0f * grow}, green},          // a hairline only grows thicker
        {0, "LineV", {2.0f * grow, 800.0f}, green},
        {0, "Dot", glm::vec2(8.0f * grow), green},             // a dot grows both ways
        {2, "DotH+1", glm::vec2(9.0f * grow), green},          // every gun, shown or not
        {4, "PostLeft", {240.0f, 12.0f * grow}, green},
        {4, "Ring", glm::vec2(130.0f), green},                 // a ring keeps its size
        {4, "Dot", glm::vec2(10.0f * grow), {0.95f, 0.15f, 0.10f, 1.0f}},  // the glow keeps its colour
        {3, "Chevron", glm::vec2(44.0f), green},               // the chevron's tip stays the point of aim
    };
    for (const Case& c : cases) {
        const Mark m = At(c.gun, c.mark);
        EXPECT_NEAR(m.size.x, c.size.x, 1e-4f) << "gun " << c.gun << " " << c.mark;
        EXPECT_NEAR(m.size.y, c.size.y, 1e-4f) << "gun " << c.gun << " " << c.mark;
        EXPECT_EQ(m.color, c.color) << "gun " << c.gun << " " << c.mark;
    }

    A::SetReticleColour(0);
    A::SetReticleSize(0);
    Frames(1);
    EXPECT_EQ(At(0, "LineH").size, glm::vec2(800.0f, 2.0f));
    EXPECT_EQ(At(0, "LineH").color, kInk);
    EXPECT_EQ(At(4, "PostLeft").size, glm::vec2(240.0f, 12.0f));
}

}  // namespace
}  // namespace cw::test
