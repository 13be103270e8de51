// The game's actions as data: a bad file is refused naming the file and the field, and an action
// the data adds is a button with its default key, with no engine change.
#include "engine/input/InputActions.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/InputBindings.h"
#include "engine/input/OnScreenButton.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/scene/Assets.h"
#include "tests/support/TempAssets.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace cw {
namespace {

struct BadFile {
    const char* what;
    const char* json;
    const char* message;  // what the refusal says after the file's name
};

TEST(InputActionsTest, ABadFileIsRefusedNamingTheFileAndTheField) {
    const BadFile rows[] = {
        {"no buttons", R"({"axes": []})", "buttons: is missing"},
        {"an unknown key", R"({"buttons": [{"name": "Fire", "keys": ["F", "Spcae"]}], "axes": []})",
         "buttons[0].keys[1]: not a key: \"Spcae\""},
        {"a misspelt field", R"({"buttons": [{"name": "Fire", "kyes": ["F"]}], "axes": []})", "buttons[0].kyes: is not a field here"},
        {"a name twice", R"({"buttons": [{"name": "Fire"}, {"name": "Fire"}], "axes": []})", "buttons[1].name: 'Fire' is declared twice"},
        {"a key on two actions", R"({"buttons": [{"name": "Fire", "keys": ["F"]}, {"name": "Use", "keys": ["F"]}], "axes": []})",
         "buttons[1].keys: F already drives another action"},
        {"a mouse button that is a key", R"({"buttons": [{"name": "Fire", "mouse": ["F"]}], "axes": []})",
         "buttons[0].mouse[0]: not a mouse button (Mouse0, Mouse1, Mouse2): \"F\""},
        {"an end without a direction", R"({"buttons": [], "axes": [{"name": "Walk", "ends": [{"name": "Walk+", "keys": ["W"]}]}]})",
         "axes[0].ends[0].direction: must be 1 or -1"},
        {"a gesture naming no button", R"({"buttons": [{"name": "Fire"}], "axes": [{"name": "Look"}], "pointer": {"click": "Look"}})",
         "pointer.click: no button named 'Look' (declared: Fire)"},
        {"a stick naming one axis", R"({"buttons": [], "axes": [{"name": "Look"}], "pad": {"rightStickLook": ["Look"]}})",
         "pad.rightStickLook: must be [x axis, y axis]"},
    };
    for (const BadFile& row : rows) {
        SCOPED_TRACE(row.what);
        try {
            InputActions::FromJson(Json::parse(row.json), "data/Mine.json");
            ADD_FAILURE() << "accepted";
        } catch (const SceneError& e) {
            EXPECT_EQ(std::string(e.what()), std::string("data/Mine.json: ") + row.message);
        }
    }

    // The same through the assets folder, and a file that is not there.
    test::TempAssets assets;
    assets.Write("data/Bad.json", R"({"buttons": [{"name": 3}], "axes": []})");
    EXPECT_THROW(
        {
            try {
                InputActions::Load("data/Bad.json");
            } catch (const SceneError& e) {
                EXPECT_STREQ(e.what(), "data/Bad.json: buttons[0].name: must be a name (a non-empty string)");
                throw;
            }
        },
        SceneError);
    EXPECT_THROW(InputActions::Load("data/Missing.json"), SceneError);
}

// The game's own file with one more button, declared as the game would.
class AddedActionTest : public ::testing::Test {
protected:
    void SetUp() override {
        Json doc = *Assets::LoadJson(InputActions::kFile);
        doc["buttons"].push_back({{"name", "Reload"}, {"keys", {"R"}}, {"pad", {"X"}}});
        InputActions::Declare(InputActions::FromJson(doc, InputActions::kFile));
        Log::TakeLines();
    }
    void TearDown() override { InputActions::Declare(InputActions::Load()); }
};

TEST_F(AddedActionTest, ItIsAButtonDrivenByItsDefaultKeyAndIsRebindable) {
    World world;
    auto source = std::make_shared<ScriptedInputSource>();
    Input::AddSource(source);
    ASSERT_TRUE(Input::IsButtonName("Reload"));
    ScriptedInput r;
    r.keys = {KeyCode::R};
    source->Hold(r, 1);
    Input::BeginFrame();
    EXPECT_TRUE(Input::Pressed("Reload"));
    EXPECT_FALSE(Input::Pressed("Fire1"));

    // A binding like the rest: saved only when moved, read back from the profile's text.
    InputBindings b = Input::GetBindings();
    EXPECT_EQ(b.ToText(), "");
    ASSERT_TRUE(b.BindKey("Reload", KeyCode::G));
    EXPECT_EQ(b.ToText(), "Reload=G|X");
    EXPECT_EQ(InputBindings::FromText("Reload=G|X"), b);

    // A name that is not declared is refused naming those that are.
    SceneObject* o = world.CreateObject("Control");
    o->SetShown(false);
    o->AddComponent<OnScreenButton>()->button = "Relaod";
    o->SetShown(true);
    bool listed = false;
    for (const std::string& line : Log::TakeLines())
        listed = listed || (line.find("'Relaod'") != std::string::npos && line.find("Pause, ZoomStepIn, ZoomStepOut, Reload") != std::string::npos);
    EXPECT_TRUE(listed) << "the warning does not list the declared buttons";
}

}  // namespace
}  // namespace cw
