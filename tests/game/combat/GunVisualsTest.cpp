// The gun's look: the chosen gun's scope overlay and the wind markers in the story scenes, the
// rig the level controller creates, the skin chooser, the skin material, scenery looks and the
// texture shortcut.
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/input/KeyCode.h"
#include "engine/platform/Screen.h"
#include "engine/render/MeshRenderer.h"
#include "game/combat/ApplyGunTexture.h"
#include "game/combat/CoverTexture.h"
#include "game/combat/FirstPersonController.h"
#include "game/combat/GunSkins.h"
#include "game/combat/ScopeView.h"
#include "game/combat/SelectedGun.h"
#include "game/combat/SniperTexture.h"
#include "game/level/LevelManager.h"
#include "game/profile/PlayerPrefsManager.h"
#include "tests/game/combat/RifleTestWorld.h"

#include <set>

namespace cw::test {
namespace {

// =============================================================================================
// In the story scenes
// =============================================================================================

struct GunCase {
    // `gun` is both the stored gun choice and the index of the overlay expected to show; the two
    // bools are the expected states of the wind markers, not inputs to the level.
    int story, level, gun;
    bool wind30, windMin30;
};
// GoogleTest finds this by argument-dependent lookup and uses it to print a failing case in words
// rather than as raw bytes, so it must stay in the same namespace as GunCase.
void PrintTo(const GunCase& c, std::ostream* os) { *os << "story " << c.story << " level " << c.level << " gun " << c.gun; }

// The fixture already brings in the test base class, so only the parameter interface is added;
// TestWithParam would bring in a second copy of that base.
class GunDisplay : public RifleRangeTest, public ::testing::WithParamInterface<GunCase> {};

TEST_P(GunDisplay, ShowsTheChosenGunsOverlayAndTheMarkerOfTheLevelsWind) {
    const GunCase g = GetParam();
    // The choice is stored before the level loads, so it is in place whenever the scene comes to
    // read it.
    PlayerPrefsManager::SetCurrentlySelectedGun(g.gun);
    GameStateManager* c = LoadStory(g.story, g.level);
    ASSERT_NE(c, nullptr);
    auto* gun = dynamic_cast<SelectedGun*>(c->selectedGun.Get());
    ASSERT_NE(gun, nullptr);
    c->OkButton();
    Frames(1);
    // Each overlay is checked, not just the chosen one: with gun 2, overlay 2 must be active and
    // the others inactive, so a leftover overlay from another gun fails too.
    for (std::size_t i = 0; i < gun->scopes.size(); ++i)
        EXPECT_EQ(gun->scopes[i]->IsActiveInScene(), int(i) == g.gun) << "overlay " << i;
    EXPECT_EQ(gun->wind30->IsActiveInScene(), g.wind30);
    EXPECT_EQ(gun->windMin30->IsActiveInScene(), g.windMin30);
}

INSTANTIATE_TEST_SUITE_P(Levels, GunDisplay,
                         ::testing::Values(GunCase{1, 5, 2, true, false},    // wind 30
                                           GunCase{2, 2, 0, false, true},    // wind -30
                                           GunCase{1, 1, 5, false, false},   // no wind
                                           GunCase{1, 6, 3, false, false}),  // a distance, no wind
                         [](const auto& info) {
                             // Builds names such as Story1Level5. GoogleTest needs them unique
                             // within the suite, so a second case for the same story and level
                             // with another gun would need the gun in its name as well.
                             return "Story" + std::to_string(info.param.story) + "Level" + std::to_string(info.param.level);
                         });

TEST_F(RifleRangeTest, SetWindShowsAMarkerOnlyForExactlyThirtyEitherWay) {
    GameStateManager* c = LoadStory(1, 1);
    ASSERT_NE(c, nullptr);
    SelectedGun& gun = dynamic_cast<SelectedGun&>(*c->selectedGun);
    // 29.9 and -30.5 are near misses on either side. The flags are read after the last call, so a
    // marker chosen by "-30 or less" would still be lit by -30.5 and fail the check.
    for (float other : {20.0f, 0.0f, 29.9f, -30.5f}) gun.SetWind(other);
    EXPECT_FALSE(gun.wind30->IsActiveFlag());
    EXPECT_FALSE(gun.windMin30->IsActiveFlag());
    gun.SetWind(-30.0f);
    EXPECT_TRUE(gun.windMin30->IsActiveFlag());
    EXPECT_FALSE(gun.wind30->IsActiveFlag());
}

TEST_F(RifleRangeTest, TheCreatedRigAimsThroughTheLevelsScopeWhichIsSeenOnlyWhileZoomed) {
    // Stored before the level controller makes the rig, which is expected to carry this same 0.4
    // in its mouse look below.
    PlayerPrefsManager::SetSensitivity(0.4f);
    GameStateManager* c = LoadStory(1, 1);
    ASSERT_NE(c, nullptr);
    c->OkButton();
    Frames(2);
    FirstPersonController* rig = c->player->GetComponent<FirstPersonController>();
    ASSERT_NE(rig, nullptr);
    // These compare identity: the rig must hold the very scope object and animator the level
    // controller has, not equal copies of them.
    EXPECT_EQ(rig->scope.Get(), c->sniperScope.Get());
    EXPECT_EQ(rig->scopeAnim.Get(), c->sniperScope->GetComponent<Animator>());
    EXPECT_TRUE(rig->canShoot);
    EXPECT_FLOAT_EQ(rig->m_MouseLook.XSensitivity, 0.4f);
    EXPECT_EQ(rig->GetCamera(), Camera::Primary());

    ScopeView* view = c->sniperScope->GetComponent<ScopeView>();
    ASSERT_NE(view, nullptr);
    // The path is looked up once to test it and once to use it, so a missing model becomes null
    // and is reported by the assertion instead of being dereferenced.
    SceneObject* model = c->player->GetTransform().Find("PlayerView/SniperScope/Model") ?
                             &c->player->GetTransform().Find("PlayerView/SniperScope/Model")->GetSceneObject() : nullptr;
    ASSERT_NE(model, nullptr);
    EXPECT_FALSE(view->IsLookingThrough());
    EXPECT_TRUE(model->IsActiveInScene());
    Press("Zoom", 1);
    EXPECT_TRUE(view->IsLookingThrough());
    EXPECT_FALSE(model->IsActiveInScene()) << "the gun model is drawn over the lens";

    // Zoom is still on from the press above, so the shot is fired while looking through the scope.
    Press("Fire1", 2);
    EXPECT_TRUE(rig->scopeAnim->IsInState("Recoil"));
}

// The hip view: a small mark in the centre of the play screen while the rig is in play and not
// zoomed, and the rifle model low and right, its drawn parts clear of the screen's centre cell
// (the middle third across and up) and of the lower middle, at every usual window shape.
TEST_F(RifleRangeTest, TheHipViewHasACentreMarkAndTheRifleKeepsClearOfTheCentre) {
    GameStateManager* c = LoadStory(1, 1);
    ASSERT_NE(c, nullptr);
    ScopeView* view = c->sniperScope->GetComponent<ScopeView>();
    ASSERT_TRUE(view && view->hipMark);
    SceneObject& mark = *view->hipMark.Get();
    // A frame is run before OkButton so the mark has had its chance to appear; hidden at this
    // point means it waits for play, not merely that nothing has updated yet.
    Frames(1);
    EXPECT_FALSE(mark.IsActiveInScene()) << "no mark before play";
    c->OkButton();
    Frames(2);
    EXPECT_TRUE(mark.IsActiveInScene()) << "the hip view shows the mark";
    Press("Zoom", 1);
    EXPECT_FALSE(mark.IsActiveInScene()) << "the scope has its own reticle";
    // Zoom works as a toggle here: the first press went into the scope, and this one returns to
    // the hip view and brings the mark back.
    Press("Zoom", 1);
    EXPECT_TRUE(mark.IsActiveInScene());

    Camera* camera = c->player->GetComponent<FirstPersonController>()->GetCamera();
    Transform* model = c->player->GetTransform().Find("PlayerView/SniperScope/Model");
    ASSERT_TRUE(camera && model);
    // Set outright so the projection below does not depend on whatever value the zoom presses left
    // behind.
    camera->fieldOfView = 60.0f;
    // The shapes are 16:9, 21:9 and 4:3. The projected place of a part depends on the aspect, so
    // one shape would not speak for the others.
    for (const glm::ivec2 size : {glm::ivec2(1280, 720), glm::ivec2(2520, 1080), glm::ivec2(1024, 768)}) {
        Screen::SetSize(size.x, size.y);
        // Each bound starts at the opposite end of the viewport, so the first corner inside it
        // replaces both and later corners can only widen the box.
        glm::vec2 low(1.0f), high(0.0f);
        int parts = 0;
        for (MeshRenderer* part : model->GetSceneObject().FindAllInChildren<MeshRenderer>()) {
            ++parts;
            // The part's box in its own space: the unit cube, or 2 high for the cylinder and capsule.
            const float halfHeight = part->mesh == MeshShape::Cube ? 0.5f : 1.0f;
            // The three bits of k pick the sign of x, y and z, giving the eight corners of the
            // box. For k = 5 (binary 101) x and z are positive and y is negative.
            for (int k = 0; k < 8; ++k) {
                const glm::vec3 corner((k & 1) ? 0.5f : -0.5f, (k & 2) ? halfHeight : -halfHeight, (k & 4) ? 0.5f : -0.5f);
                const glm::vec3 v = camera->ViewportOf(part->GetTransform().ToWorld(corner));
                // A point behind the eye projects to a mirrored, meaningless place, so it must
                // stop the test before it enters the bounds.
                ASSERT_GT(v.z, 0.0f) << "a part behind the eye";
                low = glm::min(low, glm::vec2(v));
                high = glm::max(high, glm::vec2(v));
            }
        }
        // With no parts found, low would stay at 1 and high at 0 and both limits below would pass
        // without measuring anything.
        ASSERT_GT(parts, 5);
        const std::string at = std::to_string(size.x) + "x" + std::to_string(size.y);
        // Viewport units run from 0 to 1, with y counted upwards. At 1280x720 the rifle must stay
        // within the bottom 240 pixels and to the right of pixel 640.
        EXPECT_LT(high.y, 1.0f / 3.0f) << at << ": the rifle reaches up to " << high.y << " of the screen";
        EXPECT_GT(low.x, 0.5f) << at << ": the rifle reaches left to " << low.x << " of the screen";
    }
    // The screen size is global state, so the usual size is put back for whatever runs next.
    Screen::SetSize(1280, 720);
}

TEST_F(RifleRangeTest, InEveryLevelTheRigStaysOnItsStand) {
    for (const auto& [story, levels] : {std::pair{1, 30}, std::pair{2, 14}}) {
        for (int level = 1; level <= levels; ++level) {
            GameStateManager* c = LoadStory(story, level);
            ASSERT_NE(c, nullptr);
            // Taken before play starts as the height to compare with; the check after one second
            // allows 0.15 either way for the rig settling on its feet.
            const glm::vec3 spawn = c->playerInsPoint->GetTransform().GetPosition();
            c->OkButton();
            Play(1.0, 0.05);
            ASSERT_TRUE(c->player) << "story " << story << " level " << level;
            EXPECT_NEAR(c->player->GetTransform().GetPosition().y, spawn.y, 0.15f) << "story " << story << " level " << level;
        }
    }
}

// The stand is railed in: running hard for its corners (diagonally, where the way off is
// longest) the rig reaches the edge of the top and stays on it, in every level.
TEST_F(RifleRangeTest, InEveryLevelTheRigWalksToTheEdgeOfItsStandAndNoFurther) {
    for (const auto& [story, levels] : {std::pair{1, 30}, std::pair{2, 14}}) {
        for (int level = 1; level <= levels; ++level) {
            SCOPED_TRACE("story " + std::to_string(story) + " level " + std::to_string(level));
            GameStateManager* c = LoadStory(story, level);
            ASSERT_NE(c, nullptr);
            const glm::vec3 spawn = c->playerInsPoint->GetTransform().GetPosition();
            c->OkButton();
            // A short run is enough for the rig to exist and go live before any movement is fed to
            // it.
            Play(0.1, 0.05);
            ASSERT_TRUE(c->player);
            const auto* walker = c->player->GetComponent<FirstPersonController>();
            if (!walker || !walker->IsLive()) continue;  // a level played through the rail scope
            float reach = 0.0f;
            for (const float way : {1.0f, -1.0f}) {
                // Equal values on both axes make the run diagonal, first one way and then the
                // opposite. The hold of 30 matches the play that follows: 1.5 s in steps of 0.05 s
                // is 30 steps.
                input->Hold(ScriptedInput{.axes = {{"Vertical", way}, {"Horizontal", way}}, .keys = {KeyCode::LeftShift}}, 30);
                Play(1.5, 0.05);  // 9 m at a run, far past the stand's 2 m
                const glm::vec3 at = c->player->GetTransform().GetPosition();
                EXPECT_NEAR(at.y, spawn.y, 0.15f) << "the rig fell off its stand";
                // The larger of the two side offsets is used because the edge is square, not
                // round. At 1.6 m along both x and z the rig is about 2.26 m from the spawn point,
                // yet it counts as 1.6 and is still on the stand.
                const float off = std::max(std::abs(at.x - spawn.x), std::abs(at.z - spawn.z));
                EXPECT_LT(off, 2.0f) << "the rig walked past the edge of its stand";
                reach = std::max(reach, off);
            }
            // Without this a rig that never moved would pass the limit above. The better of the
            // two runs counts, so the level passes if either direction gets more than 1 m out.
            EXPECT_GT(reach, 1.0f) << "the rig could not walk on its stand";
        }
    }
}

// =============================================================================================
// Skins and looks
// =============================================================================================

class LooksTest : public RifleRangeTest {
protected:
    MeshRenderer* Renderer(const char* name, SceneObject* parent = nullptr) {
        return W().CreateObject(name, parent)->AddComponent<MeshRenderer>();
    }
    // Both the red channel and the texture name change with the index, so a material equal to
    // entry i can only be entry i. Entry 2, for example, has red 0.2 and texture tex2.
    static std::vector<Material> Palette(int n) {
        std::vector<Material> mats;
        for (int i = 0; i < n; ++i) mats.push_back({glm::vec4(0.1f * float(i), 0.2f, 0.3f, 1.0f), "tex" + std::to_string(i)});
        return mats;
    }
};

TEST_F(LooksTest, OpeningTheSkinChooserShowsAndStoresSkinZeroAfterAnotherWasChosen) {
    SceneObject* chooser = W().CreateObject("Chooser");
    // Hidden while it is put together, so that the first showing finds the component with its list
    // of models already filled.
    chooser->SetShown(false);
    std::vector<Ref<SceneObject>> models;
    for (int i = 0; i < 4; ++i) models.emplace_back(W().CreateObject("Skin" + std::to_string(i), chooser));
    GunSkins* skins = chooser->AddComponent<GunSkins>();
    skins->guns = models;
    chooser->SetShown(true);
    // One call must do two things: store the choice and leave only that model's own flag on.
    skins->ActiveGun(3);
    EXPECT_EQ(PlayerPrefsManager::GetCurrentlySelectedSkinPref(), 3);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(models[std::size_t(i)]->IsActiveFlag(), i == 3);

    // Hiding and showing again stands for reopening the chooser. The earlier choice of 3 must give
    // way to 0 in the stored preference as well as in the models.
    chooser->SetShown(false);
    chooser->SetShown(true);
    EXPECT_EQ(PlayerPrefsManager::GetCurrentlySelectedSkinPref(), 0);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(models[std::size_t(i)]->IsActiveFlag(), i == 0);

    skins->ActiveGun(4);  // no such model: refused, the choice stands
    EXPECT_EQ(PlayerPrefsManager::GetCurrentlySelectedSkinPref(), 0);
    EXPECT_TRUE(models[0]->IsActiveFlag());
}

TEST_F(LooksTest, TheGunTakesTheChosenSkinsMaterialOnItsOwnRendererOrTheOneOfItsParts) {
    PlayerPrefsManager::SetCurrentlySelectedSkinPref(2);
    const std::vector<Material> mats = Palette(4);
    // Covers both set-ups in turn: the renderer on the gun object itself, and no renderer there
    // but one on a child.
    for (const bool ownRenderer : {true, false}) {
        SceneObject* gun = W().CreateObject(ownRenderer ? "Gun" : "GunOfParts");
        gun->SetShown(false);
        MeshRenderer* renderer = ownRenderer ? gun->AddComponent<MeshRenderer>() : Renderer("Body", gun);
        gun->AddComponent<ApplyGunTexture>()->mats = mats;
        gun->SetShown(true);
        EXPECT_EQ(Material::Of(*renderer), mats[2]) << (ownRenderer ? "own renderer" : "a part's renderer");
    }
}

TEST_F(LooksTest, SceneryDrawsItsLookAgainEachTimeItIsShown) {
    // A fixed seed makes the draws the same on each run. Even without it, twelve even draws from
    // five looks would all agree only about once in 49 million times.
    Random::Seed(7);
    const std::vector<Material> mats = Palette(5);
    std::set<int> drawnAcrossProps;
    for (int i = 0; i < 12; ++i) {
        SceneObject* prop = W().CreateObject("Prop" + std::to_string(i));
        prop->SetShown(false);
        MeshRenderer* renderer = prop->AddComponent<MeshRenderer>();
        CoverTexture* cover = prop->AddComponent<CoverTexture>();
        cover->mats = mats;
        cover->renderer = renderer;
        prop->SetShown(true);
        // These are assertions that end the test, because the index is used on the palette just
        // below.
        ASSERT_GE(cover->index, 0);
        ASSERT_LT(cover->index, 5);
        EXPECT_EQ(Material::Of(*renderer), mats[std::size_t(cover->index)]);
        drawnAcrossProps.insert(cover->index);
    }
    EXPECT_GT(drawnAcrossProps.size(), 1u) << "props with the same set-up all look alike";

    // Any of the props will do here: one prop is shown over and over, where the loop above showed
    // many props once each.
    CoverTexture* one = W().FindFirst<CoverTexture>();
    std::set<int> drawnAcrossShowings;
    for (int i = 0; i < 12; ++i) {
        one->GetSceneObject().SetShown(false);
        one->GetSceneObject().SetShown(true);
        drawnAcrossShowings.insert(one->index);
    }
    EXPECT_GT(drawnAcrossShowings.size(), 1u) << "re-showing never changed the look";
}

TEST_F(LooksTest, SpaceGivesEachRendererOfEachSkinItsOwnTexture) {
    SceneObject* gun = W().CreateObject("Gun");
    MeshRenderer* barrel = Renderer("Barrel", gun);
    MeshRenderer* stock = Renderer("Stock", gun);
    MeshRenderer* scope = Renderer("Scope", gun);
    SniperTexture* shortcut = gun->AddComponent<SniperTexture>();
    // Renderers and textures are paired by position within a skin: barrel with metal, stock with
    // wood, and in the second skin scope with camo.
    shortcut->attributes = {GunSkin{{barrel, stock}, {"metal", "wood"}}, GunSkin{{scope}, {"camo"}}};
    shortcut->ChangeMats(1);
    // Checked before the key goes down, so that the metal found afterwards is known to come from
    // Space.
    EXPECT_EQ(barrel->GetTexture(), "");
    input->Hold(ScriptedInput{.keys = {KeyCode::Space}}, 1);
    Frames(1);
    // One press covers both skins, so the scope of the second is expected to change along with the
    // two parts of the first.
    EXPECT_EQ(barrel->GetTexture(), "metal");
    EXPECT_EQ(stock->GetTexture(), "wood");
    EXPECT_EQ(scope->GetTexture(), "camo");
}

}  // namespace
}  // namespace cw::test
