// One rule for object paths: every path printed for an object (ObjectPath::Of, what the runner's
// `find` and `get` show) leads back to that object through World::Find, Scene::Find, Transform::Find
// from any of its ancestors, and a reference, even where names repeat.
#include "engine/core/ObjectPath.h"
#include "engine/core/Reference.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace cw {
namespace {

class PathLookup : public ::testing::Test {
protected:
    // Level: Crowd > Thug, Thug > Hat, Citizen, Thug, (Gone), Thug (hidden); Crowd (a second root
    // of that name) > Thug; and a root "Crowd" kept across loads, after the level's own in lookups.
    void SetUp() override {
        level = &world.CreateScene("Level", 1);
        SceneObject* crowd = Make("Crowd", nullptr);
        Make("Thug", crowd);
        Make("Hat", Make("Thug", crowd));
        Make("Citizen", crowd);
        Make("Thug", crowd);
        Make("Thug", Make("Crowd", nullptr));
        SceneObject* kept = world.CreateObject("Crowd", nullptr, &world.GetPersistentScene());
        everything.push_back(kept);
        everything.push_back(world.CreateObject("Thug", kept));
        Make("Gone", crowd);
        world.DestroyImmediate(everything.back());  // a destroyed sibling counts for nothing
        everything.pop_back();
        Make("Thug", crowd)->SetShown(false);  // hidden objects are found too
    }
    SceneObject* Make(const char* name, SceneObject* parent) {
        everything.push_back(world.CreateObject(name, parent, level));
        return everything.back();
    }

    World world;
    Scene* level = nullptr;
    std::vector<SceneObject*> everything;
};

TEST_F(PathLookup, EveryPrintedPathFindsItsObjectThroughEveryLookup) {
    std::vector<std::string> printed;
    for (SceneObject* object : everything) {
        const std::string path = ObjectPath::Of(*object);
        printed.push_back(path);
        SCOPED_TRACE(path);
        EXPECT_EQ(world.Find(path), object);
        EXPECT_EQ(ObjectPath::Find(world, path), object);
        const auto ref = Reference::Parse("@" + path);
        ASSERT_TRUE(ref);
        EXPECT_EQ(Resolve(*ref, ReferenceScope::LoadedScenes(world), nullptr).object, object);
        if (object->GetScene() == level) {
            EXPECT_EQ(level->Find(path), object);
        }
        // Relative to each ancestor: the rest of the path.
        for (SceneObject* above = object->GetParent(); above; above = above->GetParent()) {
            const std::string below = ObjectPath::Of(*object).substr(ObjectPath::Of(*above).size() + 1);
            Transform* found = above->GetTransform().Find(below);
            EXPECT_EQ(found ? &found->GetSceneObject() : nullptr, object) << "from " << ObjectPath::Of(*above);
        }
    }
    EXPECT_EQ(printed, (std::vector<std::string>{"Crowd", "Crowd/Thug", "Crowd/Thug[1]", "Crowd/Thug[1]/Hat",
                                                 "Crowd/Citizen", "Crowd/Thug[2]", "Crowd[1]", "Crowd[1]/Thug",
                                                 "Crowd[2]", "Crowd[2]/Thug", "Crowd/Thug[3]"}));
}

TEST_F(PathLookup, PathsThatLeadNowhereFindNothing) {
    for (const char* path : {"", "Nobody", "Crowd/Nobody", "Crowd//Thug", "Crowd/", "Crowd/Thug[9]", "Crowd#Thug",
                             "Crowd/Gone", "Crowd[3]"}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(world.Find(path), nullptr);
        EXPECT_EQ(level->Find(path), nullptr);
    }
    EXPECT_EQ(&world.Find("Crowd")->GetTransform(), world.Find("Crowd")->GetTransform().Find("")) << "\"\" is itself";
    // A path whose first match leads nowhere goes on with the next object of that name.
    EXPECT_EQ(world.Find("Crowd/Hat"), nullptr);
    EXPECT_EQ(world.Find("Crowd/Thug/Hat"), world.Find("Crowd/Thug[1]/Hat"));
    // A name that reads like a rank is found by its name first.
    SceneObject* literal = world.CreateObject("Thug[1]", world.Find("Crowd"));
    EXPECT_EQ(world.Find("Crowd/Thug[1]"), literal);
    EXPECT_EQ(world.Find("Crowd")->GetTransform().Find("Thug[1]"), &literal->GetTransform());
}

}  // namespace
}  // namespace cw
