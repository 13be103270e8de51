// The world's index of live components: after every kind of change to the scene (components made,
// shown, hidden, disabled, destroyed, reparented, kept across loads, scenes switched and
// unloaded), FindFirst, FindAll and FindComponentsOfType answer exactly what a walk of the whole
// scene finds, in the walk's order, base types included.
#include "tests/engine/core/CoreProbe.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace cw::coretest {

class IndexedPart : public Component {
public:
    static void Register(TypeBuilder<IndexedPart>&) {}
};
class IndexedWheel : public IndexedPart {
public:
    static void Register(TypeBuilder<IndexedWheel>& t) { t.Base<IndexedPart>(); }
};
class IndexedSpoke : public IndexedWheel {
public:
    static void Register(TypeBuilder<IndexedSpoke>& t) { t.Base<IndexedWheel>(); }
};
CW_REGISTER_TYPE(IndexedPart)
CW_REGISTER_TYPE(IndexedWheel)
CW_REGISTER_TYPE(IndexedSpoke)

namespace {

// What a lookup by type meant before the index: every object of every scene, depth first, the
// active scene first, those active in the scene only, each one's live components of the type.
std::vector<Component*> Walked(const World& world, const TypeInfo& type) {
    std::vector<Component*> out;
    world.ForEachObject([&](SceneObject& o) {
        for (const auto& c : o.GetAllComponents())
            if (!c->IsDestroyed() && c->GetType().IsA(type)) out.push_back(c.get());
    }, false);
    return out;
}

template <class T>
std::vector<Component*> AsComponents(const std::vector<T*>& found) {
    return std::vector<Component*>(found.begin(), found.end());
}

std::vector<std::string> Names(const std::vector<Component*>& found) {
    std::vector<std::string> out;
    for (const Component* c : found) out.push_back(c->GetSceneObject().GetName() + "#" + c->GetTypeName());
    return out;
}

class ComponentIndexTest : public ::testing::Test {
public:  // the table of changes below reaches in
    // Main (active): A > A1, A2; B > B1 (B hidden); C. Other: D > D1.
    void SetUp() override {
        main = &world.CreateScene("Main", 1);
        other = &world.CreateScene("Other", 2);
        a = Make("A", nullptr);
        a1 = Make("A1", a);
        a2 = Make("A2", a);
        b = Make("B", nullptr);
        b1 = Make("B1", b);
        c = Make("C", nullptr);
        d = world.CreateObject("D", nullptr, other);
        d1 = world.CreateObject("D1", d);
        a->AddComponent<IndexedPart>();
        a1->AddComponent<IndexedWheel>();
        a1->AddComponent<IndexedSpoke>();
        a2->AddComponent<IndexedSpoke>();
        b1->AddComponent<IndexedWheel>();
        c->AddComponent<IndexedPart>();
        c->AddComponent<CoreQuietProbe>();
        d1->AddComponent<IndexedSpoke>();
        b->SetShown(false);
    }
    SceneObject* Make(const char* name, SceneObject* parent) { return world.CreateObject(name, parent, main); }

    // Every query of the index against the walk, for each type of the hierarchy.
    void ExpectSameAsWalk(const std::string& step) {
        for (const char* typeName : {"IndexedPart", "IndexedWheel", "IndexedSpoke", "CoreQuietProbe"}) {
            const TypeInfo& type = *Registry::Get().Find(typeName);
            const std::vector<Component*> walked = Walked(world, type);
            SCOPED_TRACE(step + ", " + typeName);
            EXPECT_EQ(Names(world.FindComponentsOfType(type)), Names(walked));
            EXPECT_EQ(world.FindComponentsOfType(type), walked);
        }
        const auto walkedParts = Walked(world, *TypeInfoOf<IndexedPart>());
        const auto walkedWheels = Walked(world, *TypeInfoOf<IndexedWheel>());
        EXPECT_EQ(AsComponents(world.FindAll<IndexedPart>()), walkedParts) << step;
        EXPECT_EQ(AsComponents(world.FindAll<IndexedWheel>()), walkedWheels) << step;
        EXPECT_EQ(world.FindFirst<IndexedWheel>(), walkedWheels.empty() ? nullptr : walkedWheels.front()) << step;
    }

    World world;
    Scene *main = nullptr, *other = nullptr;
    SceneObject *a = nullptr, *a1 = nullptr, *a2 = nullptr, *b = nullptr, *b1 = nullptr, *c = nullptr, *d = nullptr,
                *d1 = nullptr;
};

TEST_F(ComponentIndexTest, EveryChangeToTheSceneIsFoundAsAWalkWouldFindIt) {
    using Change = std::function<void(ComponentIndexTest&)>;
    const std::vector<std::pair<std::string, Change>> changes = {
        {"as built", [](ComponentIndexTest&) {}},
        {"a component added to a shown object, before the earlier ones in scene order",
         [](ComponentIndexTest& t) { t.a->AddComponent<IndexedSpoke>(); }},
        {"a component added to a hidden object", [](ComponentIndexTest& t) { t.b1->AddComponent<IndexedSpoke>(); }},
        {"a hidden object shown", [](ComponentIndexTest& t) { t.b->SetShown(true); }},
        {"a shown object hidden, its children with it", [](ComponentIndexTest& t) { t.a->SetShown(false); }},
        {"shown again: its components go back to their place", [](ComponentIndexTest& t) { t.a->SetShown(true); }},
        {"a component disabled (still live)", [](ComponentIndexTest& t) { t.a1->GetComponent<IndexedWheel>()->SetEnabled(false); }},
        {"a component's destruction requested (found until the frame ends)",
         [](ComponentIndexTest& t) { t.world.Destroy(t.a1->GetComponent<IndexedSpoke>()); }},
        {"the frame ends", [](ComponentIndexTest& t) { t.world.Tick(0.01); }},
        {"an object destroyed at once", [](ComponentIndexTest& t) { t.world.DestroyImmediate(t.a2); }},
        {"a later object reparented under an earlier one", [](ComponentIndexTest& t) { t.c->Reparent(t.a); }},
        {"an earlier object reparented under a later one", [](ComponentIndexTest& t) { t.a1->Reparent(t.b1); }},
        {"reparented under a hidden object", [](ComponentIndexTest& t) {
             t.b->SetShown(false);
             t.c->Reparent(t.b1);
         }},
        {"a child becomes a root (the last one)", [](ComponentIndexTest& t) {
             t.b->SetShown(true);
             t.a1->Reparent(nullptr);
         }},
        {"a root kept across loads", [](ComponentIndexTest& t) { t.world.KeepAcrossLoads(*t.b); }},
        {"the other scene made active", [](ComponentIndexTest& t) { t.world.SetActiveScene(t.other); }},
        {"a detached tree with components attached", [](ComponentIndexTest& t) {
             auto tree = t.world.CreateDetached("E");
             tree->AddComponent<IndexedWheel>();
             t.world.Attach(tree, t.main);
         }},
        {"the main scene made active again", [](ComponentIndexTest& t) { t.world.SetActiveScene(t.main); }},
        {"the active scene unloaded", [](ComponentIndexTest& t) { t.world.UnloadScene(*t.main); }},
    };
    for (const auto& [step, change] : changes) {
        change(*this);
        ExpectSameAsWalk(step);
    }
}

// A hook that hides its own object (or destroys a sibling) while the object is being shown.
TEST_F(ComponentIndexTest, HooksThatChangeTheSceneWhileItIsShownLeaveTheIndexRight) {
    SceneObject* box = world.CreateObject("Box", nullptr, main);
    box->SetShown(false);
    box->AddComponent<IndexedWheel>();
    auto* probe = box->AddComponent<CoreProbe>();
    box->AddComponent<IndexedSpoke>();
    probe->onEnable = [](CoreProbe& p) { p.GetSceneObject().SetShown(false); };
    box->SetShown(true);
    ExpectSameAsWalk("hidden again from OnEnabled");
    EXPECT_FALSE(box->IsActiveInScene());

    probe->onEnable = [this](CoreProbe& p) { world.DestroyImmediate(p.GetSceneObject().GetChildren().front().get()); };
    world.CreateObject("Lid", box)->AddComponent<IndexedWheel>();
    box->SetShown(true);
    ExpectSameAsWalk("a child destroyed from OnEnabled");
}

TEST_F(ComponentIndexTest, AskingForInactiveObjectsToo) {
    const std::vector<IndexedWheel*> all = world.FindAll<IndexedWheel>(true);
    ASSERT_EQ(all.size(), 5u);  // A1's two, A2's spoke, B1's wheel on the hidden B, D1's spoke
    EXPECT_EQ(all[3]->GetSceneObject().GetName(), "B1");
    EXPECT_EQ(all[4]->GetSceneObject().GetName(), "D1") << "the other scene's come last";
    EXPECT_EQ(world.FindFirst<IndexedWheel>(true), all[0]);
}

}  // namespace
}  // namespace cw::coretest
