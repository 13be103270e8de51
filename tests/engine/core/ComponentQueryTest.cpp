// Finding components on an object, its parents and children, and across the world; inactive
// objects are left out unless asked for, destroyed ones always.
#include "tests/engine/core/CoreProbe.h"

#include <gtest/gtest.h>

namespace cw::coretest {
namespace {

// Every test gets a fresh world with one probe in an inactive branch and one in an active branch
// at the same depth, so the pointer a query returns tells which branch it searched.
class ComponentQueries : public ::testing::Test {
protected:
    // Root (quiet) > Hidden (inactive) > HiddenLeaf (probe); Root > Shown > ShownLeaf (probe).
    void SetUp() override {
        root = world.CreateObject("Root");
        // Hidden is made before Shown, so a depth-first search reaches its branch first. The tests
        // that include inactive objects rely on this order.
        SceneObject* hidden = world.CreateObject("Hidden", root);
        hiddenLeaf = world.CreateObject("HiddenLeaf", hidden);
        shown = world.CreateObject("Shown", root);
        shownLeaf = world.CreateObject("ShownLeaf", shown);
        quiet = root->AddComponent<CoreQuietProbe>();
        hiddenProbe = hiddenLeaf->AddComponent<CoreProbe>();
        shownProbe = shownLeaf->AddComponent<CoreProbe>();
        // Only Hidden itself is hidden; HiddenLeaf becomes inactive through its parent.
        hidden->SetShown(false);
    }
    World world;
    SceneObject *root = nullptr, *shown = nullptr, *hiddenLeaf = nullptr, *shownLeaf = nullptr;
    CoreQuietProbe* quiet = nullptr;
    CoreProbe *hiddenProbe = nullptr, *shownProbe = nullptr;
};

TEST_F(ComponentQueries, OnTheObjectItself) {
    EXPECT_EQ(root->GetComponent<CoreQuietProbe>(), quiet);
    EXPECT_EQ(root->GetComponent<CoreProbe>(), nullptr);
    // A query by base type matches derived components too, and the quiet probe is the only
    // component on Root.
    EXPECT_EQ(root->GetComponent<Component>(), quiet);
    EXPECT_EQ(root->GetComponent("CoreQuietProbe"), quiet);
    EXPECT_EQ(root->GetComponent("NoSuchType"), nullptr);
    auto* second = shownLeaf->AddComponent<CoreProbe>();
    // Components of the same type come back in the order they were added.
    EXPECT_EQ(shownLeaf->GetComponents<CoreProbe>(), (std::vector<CoreProbe*>{shownProbe, second}));
}

TEST_F(ComponentQueries, InChildrenSkipsInactiveObjectsUnlessAsked) {
    EXPECT_EQ(root->FindInChildren<CoreProbe>(), shownProbe);
    EXPECT_EQ(root->FindInChildren<CoreProbe>(true), hiddenProbe);  // depth first, Hidden comes first
    EXPECT_EQ(root->FindInChildren<CoreQuietProbe>(), quiet);       // the object itself counts
    EXPECT_EQ(root->FindAllInChildren<CoreProbe>().size(), 1u);
    EXPECT_EQ(root->FindAllInChildren<CoreProbe>(true).size(), 2u);
    // The starting object gets no exception: HiddenLeaf is inactive through its parent, so its own
    // probe is skipped.
    EXPECT_EQ(hiddenLeaf->FindInChildren<CoreProbe>(), nullptr);
    EXPECT_EQ(hiddenLeaf->FindInChildren<CoreProbe>(true), hiddenProbe);
}

TEST_F(ComponentQueries, InParentStartsWithTheObjectAndClimbs) {
    EXPECT_EQ(shownLeaf->FindInParents<CoreQuietProbe>(), quiet);
    EXPECT_EQ(shownLeaf->FindInParents<CoreProbe>(), shownProbe);
    // The climb visits Shown and then Root. It does not look down, so the probe on ShownLeaf is
    // not found.
    EXPECT_EQ(shown->FindInParents<CoreProbe>(), nullptr);
}

TEST_F(ComponentQueries, AcrossTheWorldActiveOnlyOrInactiveToo) {
    EXPECT_EQ(world.FindFirst<CoreProbe>(), shownProbe);
    EXPECT_EQ(world.FindFirst<CoreProbe>(true), hiddenProbe);
    EXPECT_EQ(world.FindAll<CoreProbe>(), std::vector<CoreProbe*>{shownProbe});
    EXPECT_EQ(world.FindAll<CoreProbe>(true), (std::vector<CoreProbe*>{hiddenProbe, shownProbe}));
    const TypeInfo* probeType = Registry::Get().Find("CoreProbe");
    ASSERT_NE(probeType, nullptr);
    // The lookup by run-time type must agree with the templates above: one active probe, two with
    // the inactive one.
    EXPECT_EQ(world.FindComponentsOfType(*probeType).size(), 1u);
    EXPECT_EQ(world.FindComponentsOfType(*probeType, true).size(), 2u);

    // Hiding the root makes both leaves inactive, so the default query finds nothing while the
    // full one still counts two.
    root->SetShown(false);
    EXPECT_EQ(world.FindFirst<CoreProbe>(), nullptr);
    EXPECT_EQ(world.FindAll<CoreProbe>(true).size(), 2u);
    root->SetShown(true);

    // Destroy only requests the removal, and the Tick ends the frame that carries it out. After
    // that, even a query that includes inactive objects leaves the probe out.
    world.Destroy(shownProbe);
    world.Tick(0.001);
    EXPECT_EQ(world.FindFirst<CoreProbe>(), nullptr);
    EXPECT_EQ(world.FindAll<CoreProbe>(true), std::vector<CoreProbe*>{hiddenProbe});
}

TEST_F(ComponentQueries, ObjectsInOtherScenesAreFoundAndTheActiveSceneComesFirst) {
    // Creating this scene does not make it the active one here, so the probe under Root still
    // comes first until SetActiveScene is called.
    Scene& extra = world.CreateScene("Extra", 1);
    auto* elsewhere = world.CreateObject("Elsewhere", nullptr, &extra)->AddComponent<CoreProbe>();
    EXPECT_EQ(world.FindFirst<CoreProbe>(), shownProbe);
    world.SetActiveScene(&extra);
    EXPECT_EQ(world.FindFirst<CoreProbe>(), elsewhere);
    EXPECT_EQ(world.FindAll<CoreProbe>().size(), 2u);
    // A path lookup still reaches Root although its scene is no longer the active one.
    EXPECT_EQ(world.Find("Root/Shown/ShownLeaf"), shownLeaf);
}

}  // namespace
}  // namespace cw::coretest
