// Thugs and citizens told apart by more than colour: whatever RandomBody puts on a thug's head
// is flat-topped (a beanie, a cap, a balaclava) and his shirt is banded; a citizen's or the
// officer's headwear is round and a citizen's shirt dotted. The dead bodies wear the same
// patterns, and the headwear carries no collider, so the hit zones are the same as before.
#include <glm/gtc/quaternion.hpp>

#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/core/Random.h"
#include "game/combat/DeadBodyDress.h"
#include "game/combat/RandomBody.h"
#include "tests/game/combat/CombatTestLevel.h"

namespace cw::test {
namespace {

class PeopleLooksTest : public CombatLevelTest {
protected:
    static const MeshRenderer& RendererAt(SceneObject& root, const std::string& path) {
        SceneObject* o = &root;
        for (std::size_t start = 0; o && start <= path.size();) {
            const std::size_t end = std::min(path.find('/', start), path.size());
            const std::string name = path.substr(start, end - start);
            SceneObject* next = nullptr;
            for (const auto& child : o->GetChildren())
                if (!next && child->GetName() == name) next = child.get();
            o = next;
            start = end + 1;
        }
        if (!o || !o->GetComponent<MeshRenderer>()) throw std::runtime_error("no mesh at " + path);
        return *o->GetComponent<MeshRenderer>();
    }
    // The shape of the highest mesh of a headwear variant: what its outline is topped with.
    static MeshShape TopShape(const SceneObject& variant) {
        float top = -1e9f;
        MeshShape shape = MeshShape::Cube;
        for (const auto& part : variant.GetChildren()) {
            const MeshRenderer* r = part->GetComponent<MeshRenderer>();
            if (!r) continue;
            const Transform& t = part->GetTransform();
            const float y = t.GetLocalPosition().y + 0.5f * t.GetLocalScale().y;
            if (y > top) {
                top = y;
                shape = r->mesh;
            }
        }
        return shape;
    }
};

TEST_F(PeopleLooksTest, EachRoleHasItsOwnHeadwearOutlineAndShirtPattern) {
    struct Look {
        const char* prefab;
        bool flatTopped;
        const char* pattern;
    };
    for (const Look& look : {Look{"Thug", true, "hoops"}, Look{"Citizen", false, "dots"}, Look{"Police", false, ""}}) {
        SCOPED_TRACE(look.prefab);
        DamageManager* person = Person(look.prefab);
        ASSERT_NE(person, nullptr);
        SceneObject& root = person->GetSceneObject();
        EXPECT_EQ(RendererAt(root, "Body/Torso").texture, look.pattern);
        EXPECT_EQ(RendererAt(root, "Body/LeftArm/UpperArm").texture, look.pattern);
        const RandomBody* body = root.GetComponent<RandomBody>();
        ASSERT_NE(body, nullptr);
        ASSERT_GE(body->hairs.size(), 2u);
        int shown = 0;
        for (const Ref<SceneObject>& hair : body->hairs) {
            ASSERT_TRUE(hair);
            shown += hair->IsActiveFlag();
            const MeshShape top = TopShape(*hair);
            if (look.flatTopped)
                EXPECT_TRUE(top == MeshShape::Cylinder || top == MeshShape::Cube) << hair->GetName() << " is round-topped";
            else
                EXPECT_EQ(top, MeshShape::Sphere) << hair->GetName() << " is not round-topped";
            EXPECT_TRUE(hair->FindAllInChildren<Collider>(true).empty()) << hair->GetName() << " catches shots";
        }
        EXPECT_EQ(shown, 1) << "one headwear at a time";
        // The zones as they were: the head (0) on the head's sphere, the body (1) on the torso.
        EXPECT_EQ(Zone(person, "Head")->Suffix, 0);
        EXPECT_EQ(Zone(person, "Torso")->Suffix, 1);
    }
}

// The body that takes a killed person's place wears what he wore, a scene's own shirt colour
// included, shows the same headwear and face, and falls from upright where he stood.
TEST_F(PeopleLooksTest, TheDeadBodyWearsThePersonsClothesAndFallsWhereHeStood) {
    const glm::quat facing = glm::angleAxis(glm::radians(70.0f), glm::vec3(0, 1, 0));
    for (const char* role : {"Thug", "Citizen"}) {
        for (int seed = 0; seed < 6; ++seed) {
            SCOPED_TRACE(std::string(role) + " seed " + std::to_string(seed));
            Random::Seed(std::uint64_t(seed));
            DamageManager* person = Person(role, glm::vec3(2, 0, 5));
            person->GetTransform().SetRotation(facing);
            Frames(1);
            SceneObject& root = person->GetSceneObject();
            MeshRenderer& shirt = const_cast<MeshRenderer&>(RendererAt(root, "Body/Torso"));
            shirt.SetColor(glm::vec4(0.1f, 0.7f, 0.2f, 1.0f));  // a scene's green shirt
            const RandomBody* looks = root.GetComponent<RandomBody>();
            const std::string hair = looks->hairs[std::size_t(looks->hairsIndex)]->GetName();
            const std::string face = looks->faces[std::size_t(looks->faceIndex)]->GetName();
            Shoot(Zone(person, "Torso"));
            SceneObject* body = person->GetDeadBody();
            ASSERT_NE(body, nullptr);
            for (const char* part : {"Torso", "LeftArm", "RightArm"}) {
                EXPECT_EQ(RendererAt(*body, part).GetColor(), shirt.GetColor()) << part;
                EXPECT_EQ(RendererAt(*body, part).GetTexture(), shirt.GetTexture()) << part;
            }
            for (const char* group : {"Neck/Hairs", "Neck/Faces"}) {
                const std::string& worn = std::string(group) == "Neck/Hairs" ? hair : face;
                int shown = 0;
                for (const auto& v : body->GetTransform().Find(group)->GetSceneObject().GetChildren()) {
                    shown += v->IsActiveFlag();
                    EXPECT_EQ(v->IsActiveFlag(), v->GetName() == worn) << group << "/" << v->GetName();
                }
                EXPECT_EQ(shown, 1) << group;
            }
            // Upright at first (the head high above the feet), on the ground once fallen, and
            // always at the person's place and facing.
            const DeadBodyDress* dress = body->GetComponent<DeadBodyDress>();
            ASSERT_NE(dress, nullptr);
            EXPECT_GT(body->GetTransform().Find("Neck")->GetPosition().y, 1.2f);
            Play(1.0, 0.05);
            EXPECT_TRUE(dress->IsDown());
            EXPECT_LT(body->GetTransform().Find("Neck")->GetPosition().y, 0.3f);
            EXPECT_NEAR(glm::distance(body->GetTransform().GetPosition(), glm::vec3(2, 0, 5)), 0.0f, 1e-4f);
            EXPECT_NEAR(std::abs(glm::dot(body->GetTransform().GetRotation(), facing)), 1.0f, 1e-4f);
            body->SetShown(false);
        }
    }
}

}  // namespace
}  // namespace cw::test
