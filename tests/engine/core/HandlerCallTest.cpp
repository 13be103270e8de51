// Handlers of several arguments with results: registration, the one-argument view that bindings
// use, and choosing and converting arguments from JSON as the runner does.
#include "engine/core/HandlerCall.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

#include <tuple>

namespace cw::coretest {
namespace {

// Its methods cover the handler shapes under test: several arguments, references, text, const,
// results, overloads and a static one. They store what they receive in public fields, so a test
// can check the converted values directly.
class HandlerCallSample : public Component {
public:
    static void Register(TypeBuilder<HandlerCallSample>& t);
    // The damage adds up over calls, and the result tells whether hp has fallen to zero or below.
    bool ApplyDamage(int damage, int suffix) {
        hp -= damage;
        lastSuffix = suffix;
        return hp <= 0;
    }
    void SetLimits(float up, float down) { limits = {up, down}; }
    void Place(SceneObject* where, HandlerCallSample* buddy, const std::string& note, bool flag) {
        placedAt = where;
        partner = buddy;
        label = note;
        marked = flag;
    }
    int Health() const { return hp; }
    std::string Describe(int times) { return std::string(std::size_t(times), '*'); }
    HandlerCallSample* Self() { return this; }
    void Mark(int v) { lastSuffix = v; }
    // Packs both values into one number, so a swapped order shows: 7 and 8 give 708, but 8 and 7
    // would give 807.
    void Mark(int a, int b) { lastSuffix = a * 100 + b; }
    static int Twice(int v) { return 2 * v; }

    int hp = 100;
    int lastSuffix = -1;
    std::pair<float, float> limits{0, 0};
    SceneObject* placedAt = nullptr;
    HandlerCallSample* partner = nullptr;
    std::string label;
    bool marked = false;
};

// No designer fields; handlers of one to four arguments, const ones, with results, class-wide.
void HandlerCallSample::Register(TypeBuilder<HandlerCallSample>& t) {
    t.Handler("ApplyDamage", &HandlerCallSample::ApplyDamage);
    t.Handler("SetLimits", &HandlerCallSample::SetLimits);
    t.Handler("Place", &HandlerCallSample::Place);
    t.Handler("Health", &HandlerCallSample::Health);
    t.Handler("Describe", &HandlerCallSample::Describe);
    t.Handler("Self", &HandlerCallSample::Self);
    // The casts pick one overload each, because the address of Mark alone is ambiguous. Both go
    // under one name and are told apart by their argument count.
    t.Handler("Mark", static_cast<void (HandlerCallSample::*)(int)>(&HandlerCallSample::Mark));
    t.Handler("Mark", static_cast<void (HandlerCallSample::*)(int, int)>(&HandlerCallSample::Mark));
    t.Handler("Twice", &HandlerCallSample::Twice);
}
CW_REGISTER_TYPE(HandlerCallSample)


class HandlerCalls : public ::testing::Test {
protected:
    void SetUp() override {
        type = TypeInfoOf<HandlerCallSample>();
        // A fatal failure in SetUp keeps the test body from running, so Call never uses a null
        // type.
        ASSERT_NE(type, nullptr);
        sample = world.CreateObject("Target")->AddComponent<HandlerCallSample>();
    }
    // Calls `handler` as the runner would; returns its result, or the error text.
    Json Call(const char* handler, const Json& args, std::string* error = nullptr) {
        std::vector<HandlerArg> converted;
        std::string why;
        // All handlers of the name are candidates. On a match, converted holds the arguments for
        // the chosen one; otherwise the result is null and why holds the reason.
        const HandlerInfo* h = MatchHandlerArguments(args, type->FindHandlersOfAnyArity(handler), context, converted, why);
        if (error) *error = why;
        if (!h) return "refused";
        // A class-wide handler is a static method, so it is called with no instance.
        return h->callWith(h->classWide ? nullptr : sample, converted);
    }

    World world;
    LiveFieldContext context;
    const TypeInfo* type = nullptr;
    HandlerCallSample* sample = nullptr;
};

TEST_F(HandlerCalls, SeveralArgumentsAreConvertedInOrderAndResultsComeBack) {
    // Starting from 100, 40 damage leaves 60 and gives false; the next 100 brings hp to -40 and
    // gives true. The Health call further down reads that same -40.
    EXPECT_EQ(Call("ApplyDamage", {40, 3}), false);
    EXPECT_EQ(sample->hp, 60);
    EXPECT_EQ(sample->lastSuffix, 3);
    EXPECT_EQ(Call("ApplyDamage", {100, 1}), true);

    // A handler that returns void gives a JSON null, which is what nullptr compares equal to.
    EXPECT_EQ(Call("SetLimits", {10, 5.5}), nullptr);  // integers fit float arguments
    EXPECT_EQ(sample->limits, std::make_pair(10.0f, 5.5f));

    auto* buddy = world.CreateObject("Buddy")->AddComponent<HandlerCallSample>();
    // The kind of the argument decides how "@Buddy" is read: first as the scene object, then as
    // the HandlerCallSample component on it.
    EXPECT_EQ(Call("Place", {"@Buddy", "@Buddy", "@not a reference here", true}), nullptr);
    EXPECT_EQ(sample->placedAt, &buddy->GetSceneObject());
    EXPECT_EQ(sample->partner, buddy);
    EXPECT_EQ(sample->label, "@not a reference here");  // a text argument takes any text
    EXPECT_TRUE(sample->marked);

    EXPECT_EQ(Call("Health", Json::array()), -40);  // const, no argument
    EXPECT_EQ(Call("Describe", {3}), "***");
    // A returned component comes back as text: "@", the object's path, "#" and the type name.
    EXPECT_EQ(Call("Self", Json::array()), "@Target#HandlerCallSample");
    EXPECT_EQ(Call("Twice", {21}), 42);  // class-wide: no instance involved
}

TEST_F(HandlerCalls, OverloadsAreChosenByArgumentCount) {
    Call("Mark", {7});
    EXPECT_EQ(sample->lastSuffix, 7);
    Call("Mark", {7, 8});
    EXPECT_EQ(sample->lastSuffix, 708);
}

TEST_F(HandlerCalls, ArgumentsThatDoNotFitAreRefusedNamingWhatTheHandlerTakes) {
    const std::vector<std::pair<const char*, Json>> bad{
        {"ApplyDamage", {100}},                 // too few
        {"ApplyDamage", {100, 1, 2}},           // too many
        {"ApplyDamage", {100, 1.5}},            // not whole
        {"ApplyDamage", {100, "one"}},
        {"ApplyDamage", {5000000000LL, 1}},     // beyond int, never wrapped
        {"SetLimits", {true, 1}},
        {"Place", {"Buddy", "@Buddy", "x", true}},  // an object is given as "@path"
        {"Mark", Json::array()},
    };
    for (const auto& [handler, args] : bad) {
        std::string error;
        EXPECT_EQ(Call(handler, args, &error), "refused") << handler << args.dump();
        // A refusal must also say what the handler takes, not just that the call failed.
        EXPECT_NE(error.find("takes"), std::string::npos) << error;
    }
    std::string error;
    Call("ApplyDamage", {100}, &error);
    EXPECT_NE(error.find("(an integer, an integer)"), std::string::npos) << error;
    // This reference is well formed but names no object, and that raises a FieldError instead of
    // coming back as a refusal.
    EXPECT_THROW(Call("Place", {"@Nowhere", "@Buddy", "x", true}), FieldError);
    // Still the starting value, so none of the refused ApplyDamage calls reached the handler.
    EXPECT_EQ(sample->hp, 100);
}

// Each argument keeps to its own kind's range, never wrapped or turned into infinity, and the
// refusal names the argument that does not.
TEST_F(HandlerCalls, EachArgumentIsCheckedAgainstItsKindsRange) {
    // Cut to 32 bits, 4294967297 would become 1 and -2147483649 would become 2147483647, both
    // plausible values. Likewise 1e300 and 1e39 lie beyond the largest float, about 3.4e38. Where
    // both arguments are out of range, the first is the one named.
    const std::vector<std::tuple<const char*, Json, const char*>> refused{
        {"ApplyDamage", {100, 4294967297LL}, "argument 2 takes an integer from -2147483648 to 2147483647, not 4294967297"},
        {"ApplyDamage", {-2147483649LL, 1}, "argument 1 takes an integer from"},
        {"SetLimits", {1, 1e300}, "argument 2 takes a number within the 32-bit float range, not 1e+300"},
        {"SetLimits", {-1e39, 1e39}, "argument 1 takes a number within the 32-bit float range"},
    };
    for (const auto& [handler, args, reason] : refused) {
        std::string error;
        EXPECT_EQ(Call(handler, args, &error), "refused") << handler << args.dump();
        EXPECT_NE(error.find(reason), std::string::npos) << error;
    }
    EXPECT_EQ(sample->hp, 100);
    // The ends of the int range are themselves accepted. The subtraction stays within int, as 100
    // - 2147483647 is -2147483547, and the other extreme is only stored.
    EXPECT_EQ(Call("ApplyDamage", {2147483647, -2147483648LL}), true);
    EXPECT_EQ(Call("SetLimits", {3.4e38, -3.4e38}), nullptr);
    EXPECT_EQ(sample->limits, std::make_pair(3.4e38f, -3.4e38f));
}

TEST_F(HandlerCalls, BindingsAndDelayedCallsSeeOnlyHandlersOfAtMostOneArgument) {
    // FindHandler and FindHandlers leave out handlers of two or more arguments, so ApplyDamage
    // shows up only through FindHandlersOfAnyArity.
    EXPECT_EQ(type->FindHandler("ApplyDamage", ArgKind::Int), nullptr);
    EXPECT_TRUE(type->FindHandlers("ApplyDamage").empty());
    EXPECT_EQ(type->FindHandlersOfAnyArity("ApplyDamage").size(), 1u);
    // Mark is registered twice, but only its one-argument overload is visible here.
    ASSERT_EQ(type->FindHandlers("Mark").size(), 1u);
    const HandlerInfo* one = type->FindHandler("Mark", ArgKind::Int);
    ASSERT_NE(one, nullptr);
    // The one-argument path takes a single HandlerArg, whose kind tells which member holds the
    // value; for Int that is i.
    HandlerArg a;
    a.kind = ArgKind::Int;
    a.i = 4;
    one->call(*sample, a);
    EXPECT_EQ(sample->lastSuffix, 4);
    // Having a result does not hide a handler from this view; it is only flagged.
    EXPECT_TRUE(type->FindHandler("Health", ArgKind::None)->hasResult);
}

}  // namespace
}  // namespace cw::coretest
