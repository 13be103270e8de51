// The information dialog: its message, and the objects it hides when it closes.
#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "game/level/InfoDialoge.h"

#include <gtest/gtest.h>

#include <memory>

namespace cw {
namespace {

// Each test gets a new world holding a Canvas that carries the dialog component, with the message
// panel as its child and the text inside that panel. The tests open the dialog through
// ShowInformation, close it through HideDialoges, and then read the active flags of the panel and
// of separate screen objects.
class InfoDialogeTest : public ::testing::Test {
protected:
    void SetUp() override {
        SceneObject* root = world.CreateObject("Canvas");
        panel = world.CreateObject("InfoDialoge", root);
        text = world.CreateObject("Message", panel)->AddComponent<Text>();
        dialog = root->AddComponent<InfoDialoge>();
        dialog->infoText = text;
        dialog->infoDialogeMenu = panel;
        // Starting hidden means that a panel found active later was turned on by ShowInformation.
        panel->SetShown(false);
    }
    // Screens are created without a parent, so hiding the panel cannot reach them through the
    // hierarchy; only the dialog's own bookkeeping can.
    SceneObject* Screen(const std::string& name) { return world.CreateObject(name); }
    // The screen that keeps a list of objects for the dialog to hide.
    Component& Caller() { return *world.CreateObject("LevelEndScreen")->AddComponent<Text>(); }

    // The objects live in this world; the raw pointers below only borrow them.
    World world;
    SceneObject* panel = nullptr;
    Text* text = nullptr;
    InfoDialoge* dialog = nullptr;
};

TEST_F(InfoDialogeTest, SingleExtraObjectIsHiddenOnceAtTheClose) {
    SceneObject* offer = Screen("DoubleRewardOffer");
    dialog->ShowInformation("Doubled the reward", offer);
    EXPECT_TRUE(panel->IsActiveFlag());
    EXPECT_EQ(text->text, "Doubled the reward");

    dialog->HideDialoges();
    EXPECT_FALSE(panel->IsActiveFlag());
    EXPECT_FALSE(offer->IsActiveFlag());

    // The offer is shown again by hand so that a second close would reveal a leftover reference:
    // this message names no object, so the offer has to stay active.
    offer->SetShown(true);
    dialog->ShowInformation("No video found! Try again later.");
    dialog->HideDialoges();
    EXPECT_FALSE(panel->IsActiveFlag());
    EXPECT_TRUE(offer->IsActiveFlag()) << "the close forgot the offer";
}

TEST_F(InfoDialogeTest, LaterMessageKeepsTheObjectNamedEarlier) {
    SceneObject* offer = Screen("Offer");
    dialog->ShowInformation("first", offer);
    // The form without an object changes the text but leaves the pending offer in place, so a
    // single close still hides it.
    dialog->ShowInformation("second");
    EXPECT_EQ(text->text, "second");
    dialog->HideDialoges();
    EXPECT_FALSE(offer->IsActiveFlag());
}

TEST_F(InfoDialogeTest, ListIsHiddenInFullAndTheCallersListIsEmptied) {
    std::vector<Ref<SceneObject>> screens;
    for (const char* name : {"Complete", "Rewards", "Buttons", "Rating"}) screens.emplace_back(Screen(name));
    // Raw pointers are collected because the close empties `screens`, which leaves nothing there
    // to index afterwards.
    std::vector<SceneObject*> kept;
    for (auto& s : screens) kept.push_back(s.Get());
    // Destroying "Buttons" leaves a dead entry in the middle of the list; the close has to get
    // past it and still hide "Rating" at index 3. Its pointer, kept[2], is not used again.
    world.Destroy(kept[2]);
    world.Tick(1.0 / 60);

    dialog->ShowInformation("Level Completed !", screens, Caller());
    dialog->HideDialoges();
    EXPECT_FALSE(kept[0]->IsActiveFlag());
    EXPECT_FALSE(kept[1]->IsActiveFlag());
    EXPECT_FALSE(kept[3]->IsActiveFlag());
    EXPECT_TRUE(screens.empty()) << "the dialog holds the caller's list itself";
}

TEST_F(InfoDialogeTest, NewListReplacesTheOldOneWithoutEmptyingIt) {
    std::vector<Ref<SceneObject>> first{Ref<SceneObject>(Screen("A"))};
    std::vector<Ref<SceneObject>> second{Ref<SceneObject>(Screen("B"))};
    Component& caller = Caller();
    // Both calls pass the same caller, so it is the newer list that displaces the older one. The
    // single close hides B and empties `second`, while `first` keeps its one entry and A stays
    // active.
    dialog->ShowInformation("one", first, caller);
    dialog->ShowInformation("two", second, caller);
    dialog->HideDialoges();
    EXPECT_EQ(first.size(), 1u);
    EXPECT_TRUE(first[0]->IsActiveFlag());
    EXPECT_FALSE(world.Find("B")->IsActiveFlag());
    EXPECT_TRUE(second.empty());
}

// A screen destroyed while the dialog is open takes its list with it; the close then hides the
// panel only and never reaches into the freed list.
TEST_F(InfoDialogeTest, ListOfADestroyedCallerIsNeverTouched) {
    struct Screens { std::vector<Ref<SceneObject>> list; };
    auto holder = std::make_unique<Screens>();
    SceneObject* rewards = Screen("Rewards");
    holder->list.emplace_back(rewards);
    Component& caller = Caller();
    dialog->ShowInformation("Level Completed !", holder->list, caller);
    // This destroys the object the caller component sits on, so `caller` must not be used from
    // here on.
    world.Destroy(&caller.GetSceneObject());
    world.Tick(1.0 / 60);
    // The list is freed only after its caller has gone and before the close, so a dialog that
    // still followed the list would read freed memory.
    holder.reset();

    dialog->HideDialoges();
    EXPECT_FALSE(panel->IsActiveFlag());
    EXPECT_TRUE(rewards->IsActiveFlag());
}

// Scenes bind the one-argument form and the close; the scene keeps the two extra-object fields,
// empty at first, and a list set there is hidden at the close too.
TEST_F(InfoDialogeTest, RegistryOffersTheBindableFormsAndTheKeptFields) {
    const TypeInfo& type = *Registry::Get().Find("InfoDialoge");
    const HandlerInfo* show = type.FindHandler("ShowInformation", ArgKind::Text);
    ASSERT_NE(show, nullptr);
    ASSERT_NE(type.FindHandler("HideDialoges", ArgKind::None), nullptr);
    EXPECT_EQ(type.FindField("extraDialogeToHide")->defaultValue, Json(nullptr));
    EXPECT_EQ(type.FindField("extraDialogesToHide")->defaultValue, Json::array());

    HandlerArg arg;
    arg.kind = ArgKind::Text;
    arg.s = "Not enough cash";
    show->call(*dialog, arg);
    EXPECT_EQ(text->text, "Not enough cash");

    SceneObject* kept = Screen("KeptWithScene");
    // This stub resolves every reference to `target`, whatever its text says, so `target` has to
    // be set before the field is loaded.
    struct NoContext : LoadContext {
        ReferenceTarget ReadReference(const Reference&, const TypeInfo*) override { return {target, nullptr}; }
        std::shared_ptr<Object> LoadAsset(const std::string&, const TypeInfo*) override { return nullptr; }
        SceneObject* target = nullptr;
    } ctx;
    ctx.target = kept;
    type.FindField("extraDialogesToHide")->set(*dialog, Json::array({"@KeptWithScene"}), ctx);
    type.FindHandler("HideDialoges", ArgKind::None)->call(*dialog, {});
    EXPECT_FALSE(panel->IsActiveFlag());
    EXPECT_FALSE(kept->IsActiveFlag());
    // The field held one entry before the close, so an empty array here shows that the dialog's
    // own list is cleared as well.
    EXPECT_EQ(type.FindField("extraDialogesToHide")->get(*dialog), Json::array());
}

}  // namespace
}  // namespace cw
