// Captions for sound cues in a story level: with captions on, the briefing's typing, a gunshot,
// a hit and the last-ten-seconds alarm each put their caption on the screen while they play and
// the line goes again after; with the default (off), no caption ever shows.
#include "game/level/SoundCaptions.h"

#include "engine/input/Input.h"
#include "engine/input/ScriptedInputSource.h"
#include "game/level/DamageManager.h"
#include "game/combat/Hit_Body.h"
#include "game/profile/AccessibilityPrefs.h"
#include "tests/game/level/LevelTestEngine.h"

namespace cw::test {
namespace {

class SoundCaptionsTest : public LevelEngineTest, public ::testing::WithParamInterface<bool> {
protected:
    SoundCaptionsTest() {
        input = std::make_shared<ScriptedInputSource>();
        Input::AddSource(input);
    }
    ~SoundCaptionsTest() override { Input::RemoveSource(input.get()); }

    // What the caption line at `holder` shows: "" when its line is hidden.
    std::string Caption(const std::string& holder) {
        SceneObject* o = GetWorld().Find(holder);
        EXPECT_NE(o, nullptr) << holder;
        if (!o) return "?";
        const SoundCaptions* captions = o->GetComponent<SoundCaptions>();
        const bool shown = captions->line && captions->line->IsActiveInScene();
        EXPECT_EQ(shown, !captions->GetShown().empty()) << "the line is shown without words, or hidden with them";
        return shown ? captions->lineText->text : "";
    }
    // The caption seen at any frame while `frames` frames run.
    std::vector<std::string> Seen(const std::string& holder, int frames) {
        std::vector<std::string> seen;
        for (int i = 0; i < frames; ++i) {
            Frames(1, 0.05);
            const std::string c = Caption(holder);
            if (!c.empty() && (seen.empty() || seen.back() != c)) seen.push_back(c);
        }
        return seen;
    }

    std::shared_ptr<ScriptedInputSource> input;
};

const std::string kBriefing = "Canvas/ObjectiveScreen/Panel/Captions";
const std::string kPlay = "Canvas/GameplayScreen/Captions";

TEST_P(SoundCaptionsTest, EachCueIsCaptionedWhileItPlaysOnlyWhenCaptionsAreOn) {
    const bool on = GetParam();
    AccessibilityPrefs::SetCaptions(on);
    PlayerPrefsManager::SetAmbientSound(PlayerPrefsManager::kYes);  // as the boot leaves it: the typing is heard
    using Seq = std::vector<std::string>;
    auto expect = [&](const Seq& s) { return on ? s : Seq{}; };

    GameStateManager* level = LoadStory(1, 29);  // a level of 59 seconds
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(Seen(kBriefing, 40), expect({"[typing]"}));
    level->OkButton();
    Frames(1);
    EXPECT_EQ(Caption(kPlay), "") << "the briefing's typing is not captioned on the play screen";

    // The shot strikes the scenery straight ahead: the strike is heard with the shot.
    input->Hold(ScriptedInput{.buttons = {"Fire1"}}, 1);
    EXPECT_EQ(Seen(kPlay, 10), expect({"[ricochet] [gunshot]"}));
    Frames(60, 0.05);
    EXPECT_EQ(Caption(kPlay), "") << "the caption outlived its cue";

    // A body hit on a thug (not a kill): its hit sound.
    Hit_Body* zone = nullptr;
    for (Hit_Body* z : GetWorld().FindAll<Hit_Body>())
        if (z->Suffix != 0 && z->damageManage && z->damageManage->type == DamageManager::Role::Thug) zone = z;
    ASSERT_NE(zone, nullptr);
    RayHitInfo hit;
    hit.point = zone->GetTransform().GetPosition();
    hit.normal = {0.0f, 0.0f, -1.0f};
    hit.transform = &zone->GetTransform();
    hit.sceneObject = &zone->GetSceneObject();
    zone->OnHit(hit);
    EXPECT_EQ(Seen(kPlay, 10), expect({"[hit]"}));
    Frames(60, 0.05);
    EXPECT_EQ(Caption(kPlay), "");

    // The alarm of the last ten seconds.
    Play(40.0);
    EXPECT_EQ(Caption(kPlay), "");
    EXPECT_EQ(Seen(kPlay, 120), expect({"[alarm]"}));
    EXPECT_EQ(Played("alarm"), 1);
}

INSTANTIATE_TEST_SUITE_P(Setting, SoundCaptionsTest, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "On" : "Off"; });

}  // namespace
}  // namespace cw::test
