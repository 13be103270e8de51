// The boot scene as a player meets it: first-run values, the consent question, the ad manager
// created only after an answer, and the loading screen that hands over to the menu scene.
#include "engine/core/Registry.h"
#include "engine/scene/Assets.h"
#include "engine/scene/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/platform/Platform.h"
#include "engine/platform/QualitySettings.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/profile/Splash.h"
#include "tests/game/profile/BootSession.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <set>

namespace cw {
namespace {

constexpr const char* kPanel = "Canvas/GDPRPanel";
constexpr const char* kLoading = "Canvas/LoadingScreen";
constexpr const char* kRelevant = "Canvas/GDPRPanel/Frame/RelevantButton";
constexpr const char* kLessRelevant = "Canvas/GDPRPanel/Frame/LessRelevantButton";
constexpr const char* kAdManager = "AdsManager";

// Records what the loading screen shows at the end of each frame, after the routines ran.
class BootProgressProbe : public Component {
public:
    // The probe is set up by the test in code and has no fields to declare; the empty body is
    // there for the registration.
    static void Register(TypeBuilder<BootProgressProbe>&) {}
    struct Sample {
        std::string text;
        float fill;
    };
    // Samples are taken only while a load is under way. Before consent ao is empty, and once the
    // menu scene has replaced the boot scene the Splash is gone; both are skipped, so the last
    // sample is the last thing the player saw on the loading screen.
    void OnFrameEnd() override {
        Splash* splash = watched.Get();
        if (!splash || !splash->ao) return;
        samples.push_back({splash->loadingText->text, splash->loadingRadial->GetFillAmount()});
    }
    // A Ref and not a plain pointer, because the probe outlives the boot scene and the Splash in
    // it.
    Ref<Splash> watched;
    std::vector<Sample> samples;
};
CW_REGISTER_TYPE(BootProgressProbe)

class BootTest : public ::testing::Test {
protected:
    test::BootSession session;
};

// --- a fresh install ----------------------------------------------------------------------------

TEST_F(BootTest, FreshInstallWritesFirstRunValuesAndWaitsForConsent) {
    session.Launch();
    // Stopped on purpose before the boot, so that the time scale of 1 checked below can only come
    // from the boot itself.
    Time::SetTimeScale(0.0f);
    session.Do({{"boot", true}});

    // Holds the entries that compare exactly. Sensitivity is left out because it is a float and
    // needs a tolerant comparison; its key is added to the set afterwards.
    const Json expected = {
        {"FirstRun2", 3}, {"IsGDPRSet", 0}, {"AmbientSound", 3}, {"AmbientMusic", 3}, {"GameDifficulty", 1},
        {"Resolution", 2}, {"Quality", 0}, {"TotalEnemyKilled", 0}, {"PlayerName", "Agent"}, {"IsPlayerNameSet", 3},
        {"LevelsOfStory_One", 1}, {"LevelsOfStory_Two", 1}, {"SwipeTut", 0}, {"Map", 1}, {"UnlockGun0", 3},
        {"UnlockCharacter0", 3}, {"UnlockCharacter4", 3}, {"CurrentlySelectedGun", 0}, {"CurrentlySelectedPlayer", 0},
        {"Cash", 100}, {"Next", 0},
    };
    std::set<std::string> keys;
    for (auto it = expected.begin(); it != expected.end(); ++it) {
        keys.insert(it.key());
        EXPECT_EQ(session.Pref(it.key())["value"], it.value()) << it.key();
    }
    EXPECT_EQ(session.Pref("Sensitivity")["kind"], "float");
    EXPECT_FLOAT_EQ(session.Pref("Sensitivity")["value"].get<float>(), 0.4f);
    keys.insert("Sensitivity");
    const auto stored = session.Store().Keys();
    // Comparing whole sets fails on a missing key as well as on an extra one. GDPRValue must be
    // absent because no answer has been given yet.
    EXPECT_EQ(std::set<std::string>(stored.begin(), stored.end()), keys) << "nothing else is written, GDPRValue included";

    EXPECT_EQ(Time::GetTimeScale(), 1.0f);
    EXPECT_TRUE(Screen::IsKeptAwake());
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 0);

    EXPECT_TRUE(session.Active(kPanel));
    EXPECT_FALSE(session.Active(kLoading));
    EXPECT_FALSE(session.Exists(kAdManager));

    // Unanswered, the game stays on the boot scene and asks for no adverts.
    session.Do({{"seconds", 10}});
    // Ten seconds is far longer than the 3-second loading screen, so a load started without
    // consent would have shown by now.
    EXPECT_EQ(session.SceneName(), "Boot");
    EXPECT_FALSE(session.Exists(kAdManager));
    EXPECT_TRUE(session.Active(kPanel));
}

// --- the consent buttons ------------------------------------------------------------------------

TEST_F(BootTest, EitherConsentButtonStoresTheAnswerAndLoadsTheMenus) {
    // The number beside each button is the GDPRValue it must store: 0 for relevant adverts, 1 for
    // less relevant ones.
    const std::vector<std::pair<std::string, int>> buttons = {{kRelevant, 0}, {kLessRelevant, 1}};
    for (const auto& [button, answer] : buttons) {
        SCOPED_TRACE(button);
        session.Close();
        // Without the wipe the second pass would find the first pass's answer stored, and the
        // panel with its button would not come up.
        std::filesystem::remove_all(session.data.path);
        session.Launch();
        session.Do({{"boot", true}});
        session.Frames(1);

        SceneObject* probeObject = session.GetWorld().CreateObject("Probe");
        // The probe has to survive the switch to the menu scene, since its samples are examined
        // only after that.
        session.GetWorld().KeepAcrossLoads(*probeObject);
        auto* probe = probeObject->AddComponent<BootProgressProbe>();
        probe->watched = session.GetWorld().FindFirst<Splash>();

        EXPECT_EQ(session.Do({{"click", button}}), true);
        session.Do({{"call", "Splash.GDPRDone"}});  // a second end of consent starts no second load
        EXPECT_EQ(session.Pref("GDPRValue")["value"], answer);
        EXPECT_EQ(session.Pref("IsGDPRSet")["value"], 3);
        EXPECT_FALSE(session.Active(kPanel));
        EXPECT_TRUE(session.Active(kLoading));
        EXPECT_TRUE(session.Exists(kAdManager));
        // The loading screen opens blank, with an empty number and an empty ring. The probe's
        // samples further down must all hold digits, so the number has to be filled in by the end
        // of the first frame of loading.
        EXPECT_EQ(session.Do({{"text", {"Canvas/LoadingScreen/Progress"}}})["Canvas/LoadingScreen/Progress"], "");
        EXPECT_EQ(session.GetWorld().Find("Canvas/LoadingScreen/Radial")->GetComponent<Image>()->GetFillAmount(), 0.0f);

        const double clicked = Time::GameTime();
        // A negative time means the switch has not happened yet. The limit of 600 frames ends the
        // loop when the scene never changes, and the ASSERT below then reports it.
        double switched = -1;
        for (int frame = 0; frame < 600 && switched < 0; ++frame) {
            session.Frames(1);
            if (session.SceneName() == "Menus") switched = Time::GameTime();
        }
        ASSERT_GE(switched, 0) << "the menu scene never loaded";
        // The small allowance covers rounding in the summed frame times. The upper bound of 3.5
        // leaves half a second for the load itself to finish.
        EXPECT_GE(switched - clicked, 3.0 - 1e-6) << "the loading screen stays startDelay seconds";
        EXPECT_LT(switched - clicked, 3.5);
        EXPECT_EQ(session.Do({{"text", {"Canvas/MainMenu/Title"}}})["Canvas/MainMenu/Title"], "CROSSWIND");
        EXPECT_EQ(session.Do({{"state", true}})["build_index"], 1);
        // GDPRDone was called a second time above; had that queued another load, it would still be
        // waiting here.
        EXPECT_FALSE(SceneManager::IsLoadPending()) << "a second load was left waiting";

        // The progress number: whole numbers without a percent sign, ending on a full ring at "100".
        ASSERT_FALSE(probe->samples.empty());
        for (const auto& s : probe->samples) {
            EXPECT_EQ(s.text.find('%'), std::string::npos) << s.text;
            EXPECT_FALSE(s.text.empty());
            EXPECT_EQ(s.text.find_first_not_of("0123456789"), std::string::npos) << s.text;
        }
        EXPECT_EQ(probe->samples.back().text, "100");
        EXPECT_EQ(probe->samples.back().fill, 1.0f);
        // The number is the ring's fill cut down to a whole percent, not rounded: a fill of 0.456
        // reads "45". The last sample was checked above, and writing the bound as i + 1 avoids the
        // wrap-around that size() - 1 has on an empty vector.
        for (std::size_t i = 0; i + 1 < probe->samples.size(); ++i)
            EXPECT_EQ(std::stoi(probe->samples[i].text), int(probe->samples[i].fill * 100.0f));
    }
}

// --- later starts ---------------------------------------------------------------------------------

TEST_F(BootTest, ConsentIsAskedAtEveryStartUntilAnswered) {
    session.Launch();
    session.Do({{"boot", true}});
    // 40 differs from the first-run cash of 100, so a second writing of first-run values would be
    // noticed.
    session.Do({{"set_prefs", {{"Cash", 40}}}});

    // Closed while asking: the next start asks again and writes no first-run values.
    session.Launch();
    session.Do({{"boot", true}});
    EXPECT_TRUE(session.Active(kPanel));
    EXPECT_EQ(session.Pref("Cash")["value"], 40);
    session.Do({{"click", kRelevant}});

    session.Launch();
    // Set between launch and boot, so the 0 found afterwards must have been written by this boot.
    session.Do({{"set_prefs", {{"Next", 3}}}});
    session.Do({{"boot", true}});
    EXPECT_FALSE(session.Active(kPanel));
    EXPECT_TRUE(session.Active(kLoading));
    EXPECT_TRUE(session.Exists(kAdManager)) << "created at once when the consent was answered before";
    EXPECT_EQ(session.Pref("Next")["value"], 0) << "every boot opens the menu scene on its main screen";
    // The two waits straddle the 3-second delay: after 2.9 seconds the boot scene is still there,
    // after 3.4 the menus are.
    session.Do({{"seconds", 2.9}});
    EXPECT_EQ(session.SceneName(), "Boot");
    session.Do({{"seconds", 0.5}});
    EXPECT_EQ(session.SceneName(), "Menus");
}

// Only the first-run marker decides, and any non-zero value counts; a consent flag other than 3
// is no answer.
TEST_F(BootTest, ProfileMarkersReadAsTheProfileDefinesThem) {
    // The first two profiles have no consent entry at all. The third has a non-zero flag that is
    // not 3, which must still bring the question up.
    const std::vector<Json> profiles = {
        {{"FirstRun2", 1}},
        {{"FirstRun2", -7}},
        {{"FirstRun2", 3}, {"IsGDPRSet", 1}},
    };
    for (const Json& profile : profiles) {
        SCOPED_TRACE(profile.dump());
        session.Launch();
        // Empties the store first, so that it holds exactly the listed entries when the boot
        // begins.
        session.Do({{"delete_prefs", true}});
        session.Do({{"set_prefs", profile}});
        session.Do({{"boot", true}});

        auto keys = session.Store().Keys();
        // Next is the one entry the boot may add. If a marker were taken for a fresh install, the
        // first-run entries such as Cash would appear here as well.
        std::set<std::string> expected = {"Next"};
        for (auto it = profile.begin(); it != profile.end(); ++it) expected.insert(it.key());
        EXPECT_EQ(std::set<std::string>(keys.begin(), keys.end()), expected);
        EXPECT_TRUE(session.Active(kPanel));
        EXPECT_FALSE(session.Exists(kAdManager));
    }
}

// --- designer settings ----------------------------------------------------------------------------

class BootSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        assets.Write("scenes/BuildList.json", R"(["CustomBoot", "CustomMenu"])");
        assets.Write("prefabs/Ads.json", R"({"name": "AdsManager"})");
        assets.Write("scenes/CustomMenu.json", R"({"objects": [{"name": "MenuMarker"}]})");
        // The delay of 1 second and the cash of 250 differ from the shipped scene's 3 and 100, so
        // the tests can tell that the fields are honoured. An "@" value names an object by its
        // path in the scene, and "#" picks a component on it. Panel and Loading start inactive, so
        // finding one active means Splash switched it on.
        assets.Write("scenes/CustomBoot.json", R"({"objects": [
            {"name": "Panel", "active": false},
            {"name": "Loading", "active": false, "children": [
                {"name": "Ring", "components": [{"type": "Image", "fields": {"type": 1, "fillShape": 2}}]},
                {"name": "Number", "components": [{"type": "Text"}]}]},
            {"name": "Splash", "components": [{"type": "Splash", "fields": {
                "deleteAllWhenStart": true, "startDelay": 1, "startingScore": 250, "ads": "prefab:prefabs/Ads.json",
                "gdprPanel": "@Panel", "loadingScreen": "@Loading",
                "loadingRadial": "@Loading/Ring#Image", "loadingText": "@Loading/Number#Text"}}]}]})");
    }
    // Declared before the session because members are destroyed in reverse order: the session ends
    // while its asset folder still exists.
    test::TempAssets assets;
    test::BootSession session;
};

TEST_F(BootSettingsTest, DeleteAllWhenStartMakesEveryStartAFreshInstall) {
    for (int start = 0; start < 2; ++start) {
        SCOPED_TRACE(start);
        session.Launch();
        // Looks like an established profile with consent answered. RateGame is not among the
        // first-run entries, so its absence after the boot proves that the profile was deleted and
        // not merely overwritten.
        session.Do({{"set_prefs", {{"FirstRun2", 3}, {"IsGDPRSet", 3}, {"Cash", 999}, {"RateGame", 3}}}});
        session.Do({{"boot", true}});
        EXPECT_EQ(session.Pref("Cash")["value"], 250) << "the starting cash is the scene's";
        EXPECT_EQ(session.Pref("IsGDPRSet")["value"], 0);
        EXPECT_EQ(session.Pref("RateGame")["kind"], "missing");
        EXPECT_EQ(session.Pref("PlayerName")["value"], "Agent");
        EXPECT_TRUE(session.Active("Panel"));
        EXPECT_FALSE(session.Exists("AdsManager"));

        // This scene has no consent buttons, so the handler is called by name.
        session.Do({{"call", "Splash.SeeLessReleventAds"}});
        EXPECT_EQ(session.Pref("GDPRValue")["value"], 1);
        EXPECT_TRUE(session.Exists("AdsManager"));
        // Again on both sides of the delay, here 1 second: 0.9 is too early, 1.4 is past it.
        session.Do({{"seconds", 0.9}});
        EXPECT_EQ(session.SceneName(), "CustomBoot");
        session.Do({{"seconds", 0.5}});
        EXPECT_EQ(session.SceneName(), "CustomMenu") << "the scene after the boot scene in the build list";
    }
}

// --- links ----------------------------------------------------------------------------------------

TEST_F(BootTest, GameLinkOpensThisBuildsStorePageAndGameQuitQuits) {
    session.Launch();
    session.Do({{"boot", true}});
    Platform::SetApplicationIdentifier("com.example.build");
    std::vector<std::string> opened;
    // Collects the addresses in order instead of opening them, so the three calls can be compared
    // as one list.
    Platform::SetUrlOpener([&](const std::string& url) { opened.push_back(url); });

    session.Do({{"call", "Splash.GameLink"}});
    ::setenv("CROSSWIND_STORE_BASE", "http://store.test:8080/", 1);
    // The store base is looked up at each call, so the change takes effect in the running game.
    // Its trailing slash must not end up doubled in the address.
    session.Do({{"call", "Splash.GameLink"}});
    ::unsetenv("CROSSWIND_STORE_BASE");
    // The identifier has to be percent-encoded: a bare & would end the id and begin another query
    // parameter. The space becomes %20, & becomes %26 and = becomes %3D.
    Platform::SetApplicationIdentifier("odd id&x=1");
    session.Do({{"call", "Splash.GameLink"}});
    EXPECT_EQ(opened, (std::vector<std::string>{
                          "https://play.example.com/store/apps/details?id=com.example.build",
                          "http://store.test:8080/store/apps/details?id=com.example.build",
                          "https://play.example.com/store/apps/details?id=odd%20id%26x%3D1",
                      }));

    EXPECT_FALSE(Platform::IsQuitRequested());
    session.Do({{"call", "Splash.GameQuit"}});
    EXPECT_TRUE(Platform::IsQuitRequested());
}

// The worked example for testers stays playable: a fresh data folder reaches the menu scene.
TEST_F(BootTest, BootToMenusScriptRunsGreen) {
    std::ifstream file(Assets::Root() / "scripts" / "boot_to_menus.json");
    ASSERT_TRUE(file);
    const Json steps = Json::parse(file);
    session.Launch();
    EXPECT_EQ(session.runner->Run(steps), 0) << session.out.str();
    EXPECT_EQ(session.SceneName(), "Menus");
    // Looks in what the runner printed, so the script itself has to read the title; one that only
    // reached the scene would fail here.
    EXPECT_NE(session.out.str().find(R"("Canvas/MainMenu/Title":"CROSSWIND")"), std::string::npos);
}

}  // namespace
}  // namespace cw
