// How controls are written: each kind of pad SDL reports to its family of marks, and prompts
// filled in for the keyboard or a pad, following the bindings.
#include "engine/input/InputMarks.h"

#include "engine/core/World.h"
#include "engine/input/DesktopInputSource.h"
#include "engine/input/InputBindings.h"
#include "engine/input/PadMarks.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace cw {
namespace {

TEST(PadMarksTest, EachKindOfPadGetsItsOwnMarks) {
    struct Row {
        SDL_GameControllerType type;
        PadFamily family;
        const char *a, *b, *start, *rightTrigger;
    };
    // The two lettered families agree on A and B and part on the others: Menu and RT against + and
    // ZR. Types that SDL reports as unknown or virtual get the Generic marks, which name the face
    // buttons by position.
    const Row rows[] = {
        {SDL_CONTROLLER_TYPE_XBOX360, PadFamily::Lettered, "A", "B", "Menu", "RT"},
        {SDL_CONTROLLER_TYPE_XBOXONE, PadFamily::Lettered, "A", "B", "Menu", "RT"},
        {SDL_CONTROLLER_TYPE_PS3, PadFamily::Shapes, "\u2715", "\u25CB", "Options", "R2"},
        {SDL_CONTROLLER_TYPE_PS4, PadFamily::Shapes, "\u2715", "\u25CB", "Options", "R2"},
        {SDL_CONTROLLER_TYPE_PS5, PadFamily::Shapes, "\u2715", "\u25CB", "Options", "R2"},
        {SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_PRO, PadFamily::LetteredRightA, "A", "B", "+", "ZR"},
        {SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_JOYCON_PAIR, PadFamily::LetteredRightA, "A", "B", "+", "ZR"},
        {SDL_CONTROLLER_TYPE_UNKNOWN, PadFamily::Generic, "South", "East", "Start", "R2"},
        {SDL_CONTROLLER_TYPE_VIRTUAL, PadFamily::Generic, "South", "East", "Start", "R2"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(int(r.type));
        const PadFamily family = DesktopInputSource::FamilyOfControllerType(r.type);
        EXPECT_EQ(family, r.family);
        EXPECT_EQ(PadMark(family, PadButton::A), r.a);
        EXPECT_EQ(PadMark(family, PadButton::B), r.b);
        EXPECT_EQ(PadMark(family, PadButton::Start), r.start);
        EXPECT_EQ(PadMark(family, PadButton::RightTrigger), r.rightTrigger);
        // A family's name must read back as the same family, so the two functions have to change
        // together.
        EXPECT_EQ(PadFamilyFromName(PadFamilyName(family)), family);
    }
    // Every button of every family has a mark of its own within the family.
    for (const PadFamily f : kAllPadFamilies) {
        for (const PadButton b : kAllPadButtons) {
            // Compares each button with all the others, since two buttons sharing a mark would
            // look the same in a prompt. A button is not compared with itself, as that would
            // always match.
            for (const PadButton other : kAllPadButtons) {
                if (b != other) {
                    EXPECT_NE(PadMark(f, b), PadMark(f, other)) << PadFamilyName(f);
                }
            }
        }
    }
    // An unknown name gives no family at all; it does not fall back to Generic.
    EXPECT_EQ(PadFamilyFromName("Round"), std::nullopt);
}

TEST(PadMarksTest, PromptsNameEachActionByTheDeviceInHandAndTheBindingsOfNow) {
    World world;
    // A default device means keyboard and mouse; the two below set the pad flag and choose a
    // family.
    const InputDevice keys{};
    const InputDevice lettered{true, PadFamily::Lettered};
    const InputDevice shapes{true, PadFamily::Shapes};
    const InputBindings& defaults = InputBindings::Defaults();
    struct Row {
        const char* prompt;
        InputDevice device;
        const char* shown;
    };
    // A prompt shows one control per action. Fire1 has keys as well as the mouse, yet at the
    // keyboard it reads Click. An action with nothing bound on the device in hand becomes "?", as
    // does a name that is no action, while a brace that is never closed stays as written.
    const Row rows[] = {
        {"{Fire1} fire, {Zoom} zoom", keys, "Click fire, Right click zoom"},
        {"{Fire1} fire, {Zoom} zoom", lettered, "RT fire, LT zoom"},
        {"{Jump} jumps, {Pause} pauses", keys, "Space jumps, Esc pauses"},
        {"{Jump} jumps, {Pause} pauses", shapes, "\u2715 jumps, Options pauses"},
        {"{Back} goes back, {Confirm} picks", keys, "Esc goes back, Return picks"},
        {"{Back} goes back, {Confirm} picks", shapes, "\u25CB goes back, \u2715 picks"},
        {"{Run}", lettered, "?"},         // no pad button runs
        {"{Reload} now", keys, "? now"},  // no such action
        {"a { lone brace", keys, "a { lone brace"},
        {"", keys, ""},
    };
    for (const Row& r : rows) EXPECT_EQ(FillPrompt(r.prompt, r.device, defaults), r.shown) << r.prompt;

    // A copy, so the defaults used by the rows above stay as they were.
    InputBindings rebound = defaults;
    ASSERT_TRUE(rebound.BindPadButton("Pause", PadButton::Y));
    ASSERT_TRUE(rebound.BindKey("Jump", KeyCode::J));
    // Each rebinding shows only on its own device. Pause moved to Y, which the shapes family
    // writes as a triangle, but is still Esc on the keyboard; Jump moved to J there and keeps its
    // cross on the pad.
    EXPECT_EQ(FillPrompt("{Pause} / {Jump}", shapes, rebound), "\u25B3 / \u2715");
    EXPECT_EQ(FillPrompt("{Pause} / {Jump}", keys, rebound), "Esc / J");
}

}  // namespace
}  // namespace cw
