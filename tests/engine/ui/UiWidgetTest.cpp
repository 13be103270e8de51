/*
 * Checks the UI widgets through direct calls and through simulated pointer and text input. Widgets
 * are bound to handlers on a probe component, each handler appends a line to the probe's list, and
 * a test drains that list after a step to see exactly what fired and in what order.
 * UiSystem::Click and TypeInto act for the runner, while PointerDown, PointerMove, PointerUp and
 * TextInput act for a person, and several tests expect both routes to agree. Values set from code
 * should fire nothing. Calls left undrained would be counted in the next step, so the draining
 * order matters.
 */
#include "UiTestScene.h"

#include "engine/core/Event.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiGroup.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

namespace cw::test {

// Records every handler call that a widget's bindings make.
class UiTestProbe : public Component {
public:
    // The names given here are what a binding's handler string must match. The parameter types
    // matter too: a dynamic binding is accepted only if the handler takes the kind of value the
    // widget sends, which is why there is one handler each for bool, float and string.
    static void Register(TypeBuilder<UiTestProbe>& t) {
        t.Handler("OnClicked", &UiTestProbe::OnClicked);
        t.Handler("Add", &UiTestProbe::Add);
        t.Handler("SetFlag", &UiTestProbe::SetFlag);
        t.Handler("SetVolume", &UiTestProbe::SetVolume);
        t.Handler("SetName", &UiTestProbe::SetName);
    }
    void OnClicked() { calls.push_back("OnClicked"); }
    void Add(int n) { calls.push_back("Add " + std::to_string(n)); }
    void SetFlag(bool on) { calls.push_back(on ? "SetFlag true" : "SetFlag false"); }
    // std::to_string writes six decimals, so 7.5 is recorded as "SetVolume 7.500000". Tests build
    // the expected line with the same function instead of typing the digits.
    void SetVolume(float v) { calls.push_back("SetVolume " + std::to_string(v)); }
    void SetName(std::string name) { calls.push_back("SetName " + name); }

    // Kept in call order, so a comparison checks the sequence as well as the content. TakeCalls
    // empties it.
    std::vector<std::string> calls;
};
CW_REGISTER_TYPE(UiTestProbe)

namespace {

using Calls = std::vector<std::string>;

// Builds the fixed argument of a binding. The kind has to be set along with the number, since it
// tells which member of the argument holds the value.
HandlerArg IntArg(int n) {
    HandlerArg a;
    a.kind = ArgKind::Int;
    a.i = n;
    return a;
}

// Adds the probe to the canvas scene. A derived fixture that overrides SetUp must call this one
// first, because Bind needs probeObject and TakeCalls needs probe.
class UiWidgetTest : public UiTestScene {
protected:
    void SetUp() override {
        UiTestScene::SetUp();
        // Created without a parent, so it stands outside the canvas and the JSON bindings below
        // reach it as "@Probe", while buttons on the canvas are reached as "@Canvas/...".
        probeObject = world.CreateObject("Probe");
        probe = probeObject->AddComponent<UiTestProbe>();
    }
    // A binding made in code, as a scene file's would be once read.
    EventBinding Bind(const std::string& handler, bool dynamic = false, HandlerArg fixed = {}) const {
        // With dynamic off the handler gets the fixed argument: Bind("Add", false, IntArg(1))
        // records "Add 1". With dynamic on it gets the widget's own value, and the fixed one is
        // left at its default. The argument goes straight into resolvedArg because no JSON is read
        // here.
        EventBinding b;
        b.target = probeObject;
        b.type = "UiTestProbe";
        b.handler = handler;
        b.dynamic = dynamic;
        b.resolvedArg = fixed;
        return b;
    }
    // The canvas reference and the screen are both 1280x720, so element units and screen points
    // agree: the input field at (100, 100) of size 300x40 has its centre at (250, 120).
    static glm::vec2 CenterOf(const SceneObject& o) { return UiRect::ScreenRectOf(o).Center(); }
    // Press and release at one point with no move between, so the same widget is under both unless
    // the press itself changes the scene.
    static void PersonClick(glm::vec2 p) {
        UiSystem::PointerDown(p);
        UiSystem::PointerUp(p);
    }
    // Hands over the recorded calls and leaves an empty list behind, so each check sees only what
    // happened since the previous one.
    Calls TakeCalls() { return std::exchange(probe->calls, {}); }

    SceneObject* probeObject = nullptr;
    UiTestProbe* probe = nullptr;
};

TEST(UiRegistry, WidgetTypesAreRegisteredUnderTheirNames) {
    for (const char* name : {"Canvas", "UiRect", "Text", "Image", "Button", "Toggle", "Slider", "InputField", "UiGroup"}) {
        // The lookup is asserted, not just expected, because the next check dereferences the
        // result.
        const TypeInfo* t = Registry::Get().Find(name);
        ASSERT_NE(t, nullptr) << name;
        EXPECT_TRUE(t->isComponent) << name;
    }
    // These defaults let a label sit on a button without taking its presses, while an image stops
    // the pointer. The click tests below rely on both.
    EXPECT_EQ(Registry::Get().Find("Text")->FindField("catchesPointer")->defaultValue, Json(false));
    EXPECT_EQ(Registry::Get().Find("Image")->FindField("catchesPointer")->defaultValue, Json(true));
    EXPECT_EQ(Registry::Get().Find("Text")->FindField("font")->defaultValue, Json("DejaVuSans"));
}

// --- clicks ------------------------------------------------------------------------------------

// The runner's click and a person's click agree on who may react.
TEST_F(UiWidgetTest, ClicksReachOnlyActiveInteractableWidgets) {
    // One arrangement of a fresh group, button and label. The expected reaction holds for both
    // routes, but clickLabel changes only the object handed to UiSystem::Click; the person's click
    // lands on the same point in each case.
    struct Case {
        const char* what;
        std::function<void(SceneObject& group, SceneObject& button, SceneObject& label)> arrange;
        bool reacts;
        bool clickLabel = false;
    };
    // Cases that add a backdrop put it in the group after the button, so it is drawn later and
    // takes the press. The arrangements that call Panel capture this; the others work only on the
    // objects passed in.
    const Case cases[] = {
        {"plain button", [](SceneObject&, SceneObject&, SceneObject&) {}, true},
        {"its label passes the click to it", [](SceneObject&, SceneObject&, SceneObject&) {}, true, true},
        {"interactable off", [](SceneObject&, SceneObject& b, SceneObject&) { b.GetComponent<Button>()->interactable = false; }, false},
        {"hidden parent", [](SceneObject& g, SceneObject&, SceneObject&) { g.SetShown(false); }, false},
        {"hidden itself", [](SceneObject&, SceneObject& b, SceneObject&) { b.SetShown(false); }, false},
        {"button component disabled", [](SceneObject&, SceneObject& b, SceneObject&) { b.GetComponent<Button>()->SetEnabled(false); }, false},
        {"group not interactable", [](SceneObject& g, SceneObject&, SceneObject&) { g.AddComponent<UiGroup>()->interactable = false; }, false},
        {"disabled group has no say",
         [](SceneObject& g, SceneObject&, SceneObject&) {
             // The group is told to block and is then disabled. The button must still react, which
             // shows that a disabled group's settings are ignored.
             auto* cg = g.AddComponent<UiGroup>();
             cg->interactable = false;
             cg->SetEnabled(false);
         },
         true},
        {"a full-screen image drawn over it", [this](SceneObject& g, SceneObject&, SceneObject&) { Panel("Backdrop", &g, {0, 0}, {1280, 720}); },
         false},
        {"covered, clicked by its label", [this](SceneObject& g, SceneObject&, SceneObject&) { Panel("Backdrop", &g, {0, 0}, {1280, 720}); },
         false, true},
        {"group lets presses through", [](SceneObject& g, SceneObject&, SceneObject&) { g.AddComponent<UiGroup>()->catchesPointer = false; },
         false},
        {"its only graphic takes no presses",
         [](SceneObject&, SceneObject& b, SceneObject&) { b.GetComponent<Image>()->catchesPointer = false; }, false},
    };
    // The whole group is rebuilt for each case, so a change such as a hidden parent or a disabled
    // component cannot carry over into the next one.
    for (const Case& c : cases) {
        SceneObject* group = Element("Group", nullptr, {0, 0}, {0, 0}, {1280, 720}, {0, 0});
        // Covers x from 100 to 300 and y from 100 to 160, so the person's click at (150, 120)
        // falls inside it.
        SceneObject* button = Panel("Button", group, {100, 100}, {200, 60});
        button->AddComponent<Button>()->onPress.bindings.push_back(Bind("OnClicked"));
        SceneObject* label = Element("Label", button, {0.5f, 0.5f}, {0, 0}, {100, 20});
        label->AddComponent<Text>()->text = "Play";
        c.arrange(*group, *button, *label);
        SceneObject& target = c.clickLabel ? *label : *button;
        const Calls expected = c.reacts ? Calls{"OnClicked"} : Calls{};

        // The return value and the recorded calls are checked separately: Click must report
        // whether something reacted, and the handler must have run to match. The calls are drained
        // before the person's click so that the two routes are not mixed up.
        EXPECT_EQ(UiSystem::Click(target), c.reacts) << c.what;
        EXPECT_EQ(TakeCalls(), expected) << "runner: " << c.what;
        PersonClick({150, 120});
        EXPECT_EQ(TakeCalls(), expected) << "person: " << c.what;
        // Removed at once, not at a later tick, so the next case's button is not sharing its place
        // with this one.
        world.DestroyImmediate(group);
    }
}

// The arguments 1 and 2 tell which button fired. A spans x from 0 to 100 and B from 200 to 300,
// both with y from 0 to 100.
TEST_F(UiWidgetTest, PersonClickNeedsPressAndReleaseOnTheSameUncoveredWidget) {
    SceneObject* a = Panel("A", nullptr, {0, 0}, {100, 100});
    SceneObject* b = Panel("B", nullptr, {200, 0}, {100, 100});
    a->AddComponent<Button>()->onPress.bindings.push_back(Bind("Add", false, IntArg(1)));
    b->AddComponent<Button>()->onPress.bindings.push_back(Bind("Add", false, IntArg(2)));

    UiSystem::PointerDown({50, 50});
    EXPECT_TRUE(a->GetComponent<Button>()->IsPressed());
    UiSystem::PointerMove({250, 50});
    UiSystem::PointerUp({250, 50});
    EXPECT_EQ(TakeCalls(), Calls{}) << "pressed on A, released on B";
    // The release clears the pressed state even though it fired nothing; otherwise A would go on
    // looking held down.
    EXPECT_FALSE(a->GetComponent<Button>()->IsPressed());

    // Only where the press began and where it ended count. (60, 60) differs from the press point
    // but is still on A, so the detour over B does not cancel the click.
    UiSystem::PointerDown({50, 50});
    UiSystem::PointerMove({250, 50});
    UiSystem::PointerUp({60, 60});
    EXPECT_EQ(TakeCalls(), Calls{"Add 1"}) << "wandered off and came back";

    Panel("Cover", nullptr, {0, 0}, {100, 100});  // an image drawn over A
    PersonClick({50, 50});
    EXPECT_EQ(TakeCalls(), Calls{});
    EXPECT_FALSE(UiSystem::Click(*a)) << "the runner clicks as a person does: the cover takes it";
    EXPECT_EQ(TakeCalls(), Calls{});
}

// --- values from code fire nothing, a person's input does ------------------------------------

TEST_F(UiWidgetTest, ToggleFiresOnlyForAPersonsClick) {
    SceneObject* o = Panel("Toggle", nullptr, {0, 0}, {50, 50});
    auto* toggle = o->AddComponent<Toggle>();
    SceneObject* check = Panel("Check", o, {10, 10}, {30, 30});
    // The mark covers 10 to 40 of the toggle's 50 units, including its centre. Taking no presses,
    // it leaves those that land there to the toggle beneath.
    check->GetComponent<Image>()->catchesPointer = false;
    toggle->graphic = check->GetComponent<Image>();
    toggle->onChange.bindings.push_back(Bind("SetFlag", true));
    std::vector<bool> heard;
    // A listener in code hears the same event as the binding, so both must see the same values in
    // the same order.
    toggle->onChange.AddListener([&](const HandlerArg& a) { heard.push_back(a.b); });

    // Three ways for code to set the value: the member, the quiet setter and the registry. None
    // may fire, and the last one leaves the toggle off.
    toggle->on = false;
    toggle->SetOnQuietly(true);
    WriteField(*toggle, "on", false);
    EXPECT_FALSE(toggle->on);
    // A value set from code reaches the check mark on a tick. After a click, further down, the
    // mark is checked with no tick between.
    world.Tick(1.0 / 60);
    EXPECT_FALSE(check->GetComponent<Image>()->IsEnabled()) << "the check mark follows on";
    EXPECT_EQ(TakeCalls(), Calls{});

    EXPECT_TRUE(UiSystem::Click(*o));
    EXPECT_TRUE(toggle->on);
    EXPECT_TRUE(check->GetComponent<Image>()->IsEnabled());
    // (5, 5) is on the toggle but outside the mark. This second click turns it off again, hence
    // true followed by false in the lists.
    PersonClick({5, 5});
    EXPECT_FALSE(toggle->on);
    EXPECT_EQ(TakeCalls(), (Calls{"SetFlag true", "SetFlag false"}));
    EXPECT_EQ(heard, (std::vector<bool>{true, false}));
}

// A slider 200 wide with a range of 0 to 10, so value = (x - 100) / 20: x = 250 gives 7.5 and x =
// 300 gives 10.
class UiSliderTest : public UiWidgetTest {
protected:
    void SetUp() override {
        UiWidgetTest::SetUp();
        sliderObject = Panel("Slider", nullptr, {100, 100}, {200, 20});  // x from 100 to 300
        slider = sliderObject->AddComponent<Slider>();
        slider->maxValue = 10.0f;
        slider->onChange.bindings.push_back(Bind("SetVolume", true));
    }
    SceneObject* sliderObject = nullptr;
    Slider* slider = nullptr;
};

// Rounding goes to the nearest whole number, and 9.7 becomes 10 without leaving the range. NaN
// compares false with both ends and would slip through a plain clamp, so it has its own case and
// must give 0.
TEST_F(UiSliderTest, ValueStaysInRangeAndWholeWhenAsked) {
    struct Case {
        float set;
        bool whole;
        float expected;
    } const cases[] = {
        {5.0f, false, 5.0f},   {20.0f, false, 10.0f}, {-3.0f, false, 0.0f}, {3.6f, false, 3.6f},
        {3.6f, true, 4.0f},    {3.4f, true, 3.0f},    {9.7f, true, 10.0f},  {std::numeric_limits<float>::quiet_NaN(), false, 0.0f},
    };
    for (const Case& c : cases) {
        // Set before the value, so that SetValue works under the rule of this case.
        slider->wholeSteps = c.whole;
        slider->SetValue(c.set);
        EXPECT_FLOAT_EQ(slider->GetValue(), c.expected) << c.set << (c.whole ? " whole" : "");
    }
    EXPECT_EQ(TakeCalls(), Calls{}) << "values from code fire nothing";
}

TEST_F(UiSliderTest, DesignerFieldMayComeBeforeTheRange) {
    Slider* fresh = world.CreateObject("Fresh")->AddComponent<Slider>();
    // The fields of a scene file may come in either order, so 7 must survive being written before
    // the range that allows it. Once the maximum is 10, writing 70 reads back as 10.
    WriteField(*fresh, "value", 7.0);
    WriteField(*fresh, "maxValue", 10.0);
    EXPECT_FLOAT_EQ(fresh->GetValue(), 7.0f);
    WriteField(*fresh, "value", 70.0);
    EXPECT_EQ(ReadField(*fresh, "value"), Json(10.0));
    EXPECT_TRUE(probe->calls.empty());
}

TEST_F(UiSliderTest, PersonDragSetsValueAlongTheSliderAndFires) {
    // Starts with both anchors at zero. The slider moves anchorTo.x to the filled fraction of its
    // range, 0.75 for a value of 7.5.
    auto* fill = Element("Fill", sliderObject, {0, 0}, {0, 0}, {0, 0})->GetComponent<UiRect>();
    slider->fillRect = fill;
    slider->wholeSteps = false;

    UiSystem::PointerDown({250, 110});  // three quarters along
    EXPECT_FLOAT_EQ(slider->GetValue(), 7.5f);
    EXPECT_FLOAT_EQ(fill->anchorTo.x, 0.75f);
    // (150 - 100) / 20 = 2.5, although y = 500 is far above the slider.
    UiSystem::PointerMove({150, 500});  // dragging keeps going off the slider, by x only
    EXPECT_FLOAT_EQ(slider->GetValue(), 2.5f);
    UiSystem::PointerMove({150, 500});  // no change, no event
    UiSystem::PointerMove({900, 500});  // clamped at the end
    UiSystem::PointerUp({900, 500});
    // This point would give 0 if the drag were still on. The value stays at 10, so the release
    // ended it.
    UiSystem::PointerMove({100, 110});  // released: moving does nothing
    EXPECT_FLOAT_EQ(slider->GetValue(), 10.0f);
    EXPECT_EQ(TakeCalls(), (Calls{"SetVolume " + std::to_string(7.5f), "SetVolume " + std::to_string(2.5f),
                                  "SetVolume " + std::to_string(10.0f)}));

    slider->wholeSteps = true;
    // The release at the same point changes nothing, so one call is recorded for the pair.
    UiSystem::PointerDown({213, 110});  // 5.65 rounds to 6
    UiSystem::PointerUp({213, 110});
    EXPECT_FLOAT_EQ(slider->GetValue(), 6.0f);
    EXPECT_EQ(TakeCalls(), Calls{"SetVolume " + std::to_string(6.0f)});

    // The press and the move would give 1 and 2 after rounding if the slider listened. It keeps 6,
    // and the runner's click is refused as well.
    slider->interactable = false;
    UiSystem::PointerDown({120, 110});
    UiSystem::PointerMove({130, 110});
    EXPECT_FLOAT_EQ(slider->GetValue(), 6.0f);
    EXPECT_FALSE(UiSystem::Click(*sliderObject));
    EXPECT_EQ(TakeCalls(), Calls{});
}

// An input field with two texts in the same place, one for the content and one for the hint. A
// change records "SetName" with the current text, and the end of an edit records "Add 0".
class UiInputFieldTest : public UiWidgetTest {
protected:
    void SetUp() override {
        UiWidgetTest::SetUp();
        fieldObject = Panel("Name", nullptr, {100, 100}, {300, 40});
        field = fieldObject->AddComponent<InputField>();
        SceneObject* shown = Element("Text", fieldObject, {0.5f, 0.5f}, {0, 0}, {280, 30});
        SceneObject* hint = Element("Placeholder", fieldObject, {0.5f, 0.5f}, {0, 0}, {280, 30});
        field->textComponent = shown->AddComponent<Text>();
        field->placeholder = hint->AddComponent<Text>();
        field->placeholder->text = "Enter name...";
        field->onChange.bindings.push_back(Bind("SetName", true));
        // A fixed argument on an event that carries text: the handler gets 0, while a listener on
        // the same event still receives the text.
        field->onEditEnded.bindings.push_back(Bind("Add", false, IntArg(0)));
    }
    SceneObject* fieldObject = nullptr;
    InputField* field = nullptr;
};

TEST_F(UiInputFieldTest, TextFromCodeFiresNothingButIsShown) {
    field->text = "Ghost";
    WriteField(*field, "text", "Echo");
    field->EndEdit();  // no edit begun: nothing to end
    EXPECT_EQ(TakeCalls(), Calls{});
    // Text set from code is copied to the visible component, and the hint switched off, on the
    // tick; the checks below need it to have run.
    world.Tick(1.0 / 60);
    EXPECT_EQ(field->textComponent->text, "Echo");
    EXPECT_FALSE(field->placeholder->IsEnabled());
    EXPECT_EQ(UiSystem::DisplayedText(*fieldObject), std::optional<std::string>("Echo"));
    // The hint's parent is the field itself, so this asks the same question as the line above by
    // another path. Asked about its own object, the hint gives its own words even while disabled.
    // An object with no text gives nullopt.
    EXPECT_EQ(UiSystem::DisplayedText(*field->placeholder->GetSceneObject().GetParent()), std::optional<std::string>("Echo"));
    EXPECT_EQ(UiSystem::DisplayedText(field->placeholder->GetSceneObject()), std::optional<std::string>("Enter name..."));
    EXPECT_EQ(UiSystem::DisplayedText(*probeObject), std::nullopt);
    field->text.clear();
    world.Tick(1.0 / 60);
    EXPECT_TRUE(field->placeholder->IsEnabled());
}

TEST_F(UiInputFieldTest, TypingFiresChangesAndEndingFiresEndEdit) {
    std::vector<std::string> ended;
    field->onEditEnded.AddListener([&](const HandlerArg& a) { ended.push_back(a.s); });
    // Each TypeText call fires one change, not one per character: "Jo", then "J" after the
    // backspace, then "Jane". The line break stays out of the text.
    field->TypeText("Jo");
    field->Backspace();
    field->TypeText("ane\n");
    field->EndEdit();
    // The edit is already over, so this must not fire again: the list holds a single "Add 0".
    field->EndEdit();
    EXPECT_EQ(field->text, "Jane");
    // Typing updates the visible text at once, with no tick.
    EXPECT_EQ(field->textComponent->text, "Jane");
    EXPECT_EQ(TakeCalls(), (Calls{"SetName Jo", "SetName J", "SetName Jane", "Add 0"}));
    EXPECT_EQ(ended, std::vector<std::string>{"Jane"});

    // The runner's verb replaces the whole text.
    EXPECT_TRUE(UiSystem::TypeInto(*fieldObject, "Kim"));
    // "Jane" gives way to "Kim" in a single change, and the edit is ended as part of the call, so
    // both events are recorded.
    EXPECT_EQ(field->text, "Kim");
    EXPECT_EQ(TakeCalls(), (Calls{"SetName Kim", "Add 0"}));

    // A person: click the field, type, then press elsewhere to end the edit.
    PersonClick(CenterOf(*fieldObject));
    // Goes to the end of the existing text. The field took the edit when it was clicked, so the
    // call names no target.
    UiSystem::TextInput("!");
    EXPECT_EQ(TakeCalls(), Calls{"SetName Kim!"});
    // Outside the field, which spans x from 100 to 400 and y from 100 to 140, so the press ends
    // the edit and later typing has nowhere to go.
    PersonClick({1000, 600});
    EXPECT_EQ(TakeCalls(), Calls{"Add 0"});
    UiSystem::TextInput("?");
    EXPECT_EQ(field->text, "Kim!") << "typing reaches only the field being edited";

    // A dialog drawn over the field keeps the runner from typing, as it keeps a person.
    SceneObject* dialog = Panel("Dialog", nullptr, {0, 0}, {1280, 720});
    std::string whyNot;
    // On refusal the reason goes into the string passed in, and neither the text nor the events
    // may change.
    EXPECT_FALSE(UiSystem::TypeInto(*fieldObject, "Lee", &whyNot));
    EXPECT_NE(whyNot.find("covered"), std::string::npos) << whyNot;
    EXPECT_EQ(field->text, "Kim!");
    EXPECT_EQ(TakeCalls(), Calls{});
    // Must go before the next check, or the refusal there could come from the cover and not from
    // interactable.
    world.DestroyImmediate(dialog);

    field->interactable = false;
    EXPECT_FALSE(UiSystem::TypeInto(*fieldObject, "Lee"));
    field->TypeText("x");
    EXPECT_EQ(field->text, "Kim!");
    EXPECT_EQ(TakeCalls(), Calls{});
}

// "héllo" is 5 characters in 6 bytes, and with a limit of 3 it is cut to "hél", which is 4 bytes.
// With "ab" already there one place is left, so only the first "é" gets in.
TEST_F(UiInputFieldTest, CharacterLimitCountsCharactersNotBytes) {
    struct Case {
        std::string before, typed, after;
    } const cases[] = {
        {"", "héllo", "hél"},
        {"", "日本語テキスト", "日本語"},
        {"", "😀😀😀😀", "😀😀😀"},
        {"ab", "éé", "abé"},
        {"abc", "d", "abc"},
        {"", "ab", "ab"},
    };
    field->maxLength = 3;
    for (const Case& c : cases) {
        field->text = c.before;
        field->TypeText(c.typed);
        EXPECT_EQ(field->text, c.after) << c.before << " + " << c.typed;
        // Closes the edit so that the next case starts its own.
        field->EndEdit();
    }
    // 2 bytes plus 4. Backspace must remove all 4 bytes of the last character; removing one would
    // leave broken UTF-8.
    field->text = "é😀";
    field->Backspace();
    EXPECT_EQ(field->text, "é") << "backspace takes a whole character";
    // Zero means no limit: all 24 characters are accepted.
    field->maxLength = 0;
    EXPECT_TRUE(UiSystem::TypeInto(*fieldObject, "a longer name than three"));
    EXPECT_EQ(field->text, "a longer name than three");
}

// Typed bytes reach the text only as whole, valid characters a one-line field may hold, so the
// limit counts everything that gets in and the text stays valid UTF-8.
TEST_F(UiInputFieldTest, TypingDropsMalformedBytesAndLineBreaks) {
    // Several literals below are split, as in "\x80" "b", because a hex escape takes in every hex
    // digit that follows it, and b, c and a are hex digits. In the last case the control, the
    // stray byte and the line separator use up none of the limit of 3, so a, b and c fit and d is
    // refused.
    struct Case {
        const char* what;
        int limit;
        std::string before, typed, after;
    } const cases[] = {
        {"stray continuation bytes", 2, "a", "\x80\x80\x80\x80", "a"},
        {"stray bytes between characters", 2, "", "\x80" "b\xBF" "c", "bc"},
        {"cut-off sequence before a character", 0, "", "\xE6\x97" "x", "x"},
        {"cut-off sequence at the end", 0, "", "\xC3\xA9\xC3", "\xC3\xA9"},
        {"overlong forms", 0, "", "\xC0\xAF\xE0\x80\xAF\xF0\x80\x80\xAF/", "/"},
        {"surrogate", 0, "", "\xED\xA0\x80" "a\xED\xBF\xBF", "a"},
        {"past U+10FFFF and unused leads", 0, "", "\xF4\x90\x80\x80\xF8\x88\x80\x80\x80\xFF" "b", "b"},
        {"highest and boundary characters kept", 0, "", "\xF4\x8F\xBF\xBF\xED\x9F\xBF\xC2\xA0\xE2\x80\xA7",
         "\xF4\x8F\xBF\xBF\xED\x9F\xBF\xC2\xA0\xE2\x80\xA7"},
        {"C0, DEL and C1 controls", 0, "", "a\tb\r\x7F\xC2\x80\xC2\x85\xC2\x9F" "c", "abc"},
        {"line and paragraph separators", 0, "", "a\xE2\x80\xA8" "b\xE2\x80\xA9", "ab"},
        {"the limit counts only what gets in", 3, "", "\xC2\x85" "a\x80\xE2\x80\xA8" "bcd", "abc"},
    };
    for (const Case& c : cases) {
        field->maxLength = c.limit;
        field->text = c.before;
        field->TypeText(c.typed);
        EXPECT_EQ(field->text, c.after) << c.what;
        field->EndEdit();
    }
}

// --- bindings ----------------------------------------------------------------------------------

TEST_F(UiWidgetTest, DynamicBindingsMustTakeTheWidgetsValue) {
    auto* toggle = world.CreateObject("T")->AddComponent<Toggle>();
    auto* slider = world.CreateObject("S")->AddComponent<Slider>();
    auto* input = world.CreateObject("I")->AddComponent<InputField>();
    // Builds the JSON a scene file would hold for one dynamic binding, with only the handler name
    // varying.
    auto dynamicTo = [](const char* handler) {
        return Json::array({{{"target", "@Probe"}, {"type", "UiTestProbe"}, {"handler", handler}, {"dynamic", true}}});
    };
    // Toggle sends a bool, Slider a float and InputField a string. A handler that takes another
    // type must be refused when the field is written, not later when the event fires.
    struct Case {
        Component* widget;
        const char* field;
        const char* handler;
        bool accepted;
    } const cases[] = {
        {toggle, "onChange", "SetFlag", true},  {toggle, "onChange", "SetName", false},
        {slider, "onChange", "SetVolume", true}, {slider, "onChange", "SetFlag", false},
        {input, "onEditEnded", "SetName", true},         {input, "onChange", "SetVolume", false},
    };
    for (const Case& c : cases) {
        const FieldInfo* f = c.widget->GetType().FindField(c.field);
        ASSERT_NE(f, nullptr);
        LiveFieldContext ctx;
        if (c.accepted) EXPECT_NO_THROW(f->set(*c.widget, dynamicTo(c.handler), ctx)) << c.handler;
        else EXPECT_THROW(f->set(*c.widget, dynamicTo(c.handler), ctx), FieldError) << c.handler;
    }
    // A fixed argument written by the designer reaches the handler on a click.
    SceneObject* b = Panel("B", nullptr, {0, 0}, {10, 10});
    // With no "dynamic" key, the number under "arg" is what the handler receives, so the click
    // records "Add 3".
    WriteField(*b->AddComponent<Button>(), "onPress",
               Json::array({{{"target", "@Probe"}, {"type", "UiTestProbe"}, {"handler", "Add"}, {"arg", 3}}}));
    EXPECT_TRUE(UiSystem::Click(*b));
    EXPECT_EQ(TakeCalls(), Calls{"Add 3"});
}

// A button whose binding presses itself, and two that press each other: each press runs once,
// the ring is stopped where it closes with a logged error naming the binding, and nothing crashes.
TEST_F(UiWidgetTest, ABindingCycleIsStoppedWhereItClosesWithALoggedError) {
    // The press comes first and the probe second, so a recorded call also shows that the remaining
    // bindings still run after the nested press is stopped.
    auto pressOf = [](const char* target) {
        return Json::array({{{"target", target}, {"type", "Button"}, {"handler", "Press"}},
                            {{"target", "@Probe"}, {"type", "UiTestProbe"}, {"handler", "OnClicked"}}});
    };
    // For the ring of two, A presses B, B's press of A is stopped, B's probe binding runs, and
    // then A's does: two clicks. A button that presses itself gives one.
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, const char*>> buttons;  // name, the button it presses
        std::size_t clicks;
    } const cases[] = {
        {"itself", {{"Self", "@Canvas/Self"}}, 1},
        {"a ring of two", {{"A", "@Canvas/B"}, {"B", "@Canvas/A"}}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Button*> buttons;
        for (const auto& [name, presses] : c.buttons) {
            SceneObject* o = Panel(name, nullptr, {0, 0}, {10, 10});
            buttons.push_back(o->AddComponent<Button>());
        }
        // A second pass, so that when A's binding names "@Canvas/B" that button already exists.
        for (std::size_t i = 0; i < buttons.size(); ++i) WriteField(*buttons[i], "onPress", pressOf(c.buttons[i].second));
        // Throws away earlier lines, including those from the previous case's second press, so the
        // count below covers one press.
        Log::TakeLines();
        buttons[0]->Press();
        EXPECT_EQ(TakeCalls().size(), c.clicks) << "each button's probe binding ran once";
        const auto lines = Log::TakeLines();
        // Exactly one error for the whole ring, however many buttons it has. It is asserted
        // because the next line reads the first entry.
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find("a cycle of bindings: the event that calls '"), std::string::npos) << lines[0];
        // The ring stays usable: a second press runs the same way again.
        buttons[0]->Press();
        EXPECT_EQ(TakeCalls().size(), c.clicks);
    }
}

// --- image fill --------------------------------------------------------------------------------

TEST_F(UiWidgetTest, FillAmountIsAlwaysWithinZeroAndOne) {
    auto* image = world.CreateObject("Bar")->AddComponent<Image>();
    struct Case {
        double set;
        float expected;
    } const cases[] = {{0.3, 0.3f}, {1.5, 1.0f}, {-0.2, 0.0f}, {1.0, 1.0f}, {std::numeric_limits<double>::quiet_NaN(), 0.0f}};
    for (const Case& c : cases) {
        image->SetFillAmount(float(c.set));
        EXPECT_FLOAT_EQ(image->GetFillAmount(), c.expected) << "SetFillAmount " << c.set;
        // Moves the amount away from the expected value, so the field check cannot pass on what
        // the setter left behind.
        image->SetFillAmount(0.5f);
        // JSON has no number for NaN, so that case goes through the setter alone, where it must
        // give 0.
        if (!std::isnan(c.set)) {
            WriteField(*image, "fill", c.set);
            EXPECT_FLOAT_EQ(image->GetFillAmount(), c.expected) << "field " << c.set;
            // Reading the field must give the limited amount, not the number written: 1.5 comes
            // back as 1 and -0.2 as 0.
            EXPECT_FLOAT_EQ(ReadField(*image, "fill").get<float>(), c.expected);
        }
    }
}

}  // namespace
}  // namespace cw::test
