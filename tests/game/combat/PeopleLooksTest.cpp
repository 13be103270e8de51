// Thugs and citizens told apart by more than colour: whatever RandomBody puts on a thug's head
// is flat-topped (a beanie, a cap, a balaclava) and his shirt is banded; a citizen's or the
// officer's headwear is round and a citizen's shirt dotted. The dead bodies wear the same
// patterns, and the headwear carries no collider, so the hit zones are the same as before.
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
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
            EXPECT_TRUE(hair->GetComponentsInChildren<Collider>(true).empty()) << hair->GetName() << " catches shots";
        }
        EXPECT_EQ(shown, 1) << "one headwear at a time";
        // The zones as they were: the head (0) on the head's sphere, the body (1) on the torso.
        EXPECT_EQ(Zone(person, "Head")->Suffix, 0);
        EXPECT_EQ(Zone(person, "Torso")->Suffix, 1);
    }
}

TEST_F(PeopleLooksTest, TheDeadBodiesWearTheirRolesPattern) {
    struct Dead {
        const char* prefab;
        const char* pattern;
        const char* head;  // what covers the head
        MeshShape headShape;
    };
    for (const Dead& d : {Dead{"DeadThug", "hoops", "Beanie", MeshShape::Cylinder},
                          Dead{"DeadThugFaceDown", "hoops", "Beanie", MeshShape::Cylinder},
                          Dead{"DeadCitizen", "dots", "Hair", MeshShape::Sphere},
                          Dead{"DeadCitizenFaceDown", "dots", "Head", MeshShape::Sphere}}) {
        SCOPED_TRACE(d.prefab);
        SceneObject* body = Spawn(Prefab{std::string("prefabs/") + d.prefab + ".json"}, glm::vec3(0.0f),
                                  glm::quat(1, 0, 0, 0), level);
        ASSERT_NE(body, nullptr);
        EXPECT_EQ(RendererAt(*body, "Torso").texture, d.pattern);
        EXPECT_EQ(RendererAt(*body, "LeftArm").texture, d.pattern);
        EXPECT_EQ(RendererAt(*body, d.head).mesh, d.headShape);
    }
}

}  // namespace
}  // namespace cw::test
