// The registry: each type's designer fields with their defaults, read and written as JSON,
// class-wide fields, handlers by name and argument kind, and types found through their bases.
#include "engine/core/Registry.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"

namespace cw::coretest {
namespace {

// Registers three small component types and checks what the registry then tells about them. Each
// type's static Register binds text names to member pointers through a TypeBuilder, and
// CW_REGISTER_TYPE makes the type findable by name. From there the tests work through the
// TypeInfo: a field's get and set carry JSON from and to a live component, and a handler's call
// passes a HandlerArg to a member function. The Registering fixture supplies the world, a sample
// component and the context that set takes.
enum class CoreSampleMode { Walk, Run, Crouch };

// Covers plain values, an enum, a vector, an array and references. Apart from the references, the
// designer fields start at something other than zero or empty, so a default read from a fresh
// instance can be told from a blank one.
class CoreRegistrySample : public Component {
public:
    static void Register(TypeBuilder<CoreRegistrySample>& t);
    int count = 3;
    float speed = 1.5f;
    bool armed = true;
    std::string label = "none";
    CoreSampleMode mode = CoreSampleMode::Run;
    glm::vec3 offset{1, 2, 3};
    std::vector<int> steps{1, 2};
    Ref<SceneObject> target;
    Ref<CoreRegistrySample> buddy;
    static int instances;

    void Fire() { ++fired; }
    void SetCount(int v) { count = v; }
    void SetSpeed(float v) { speed = v; }
    void SetArmed(bool v) { armed = v; }
    void SetLabel(std::string v) { label = std::move(v); }
    void Aim(SceneObject* o) { target.Reset(o); }
    void Pair(CoreRegistrySample* other) { buddy.Reset(other); }
    void Set(int v) { count = v; }
    void Set(float v) { speed = v; }
    int fired = 0;
};
int CoreRegistrySample::instances = 0;

// Designer fields: count (3), speed (1.5), armed (true), label ("none"), mode (Run), offset
// (1,2,3), steps ([1,2]), target, buddy; class-wide: instances.
void CoreRegistrySample::Register(TypeBuilder<CoreRegistrySample>& t) {
    t.Field("count", &CoreRegistrySample::count, FieldMode::Designer);
    t.Field("speed", &CoreRegistrySample::speed, FieldMode::Designer);
    t.Field("armed", &CoreRegistrySample::armed, FieldMode::Designer);
    t.Field("label", &CoreRegistrySample::label, FieldMode::Designer);
    t.Field("mode", &CoreRegistrySample::mode, FieldMode::Designer);
    t.Field("offset", &CoreRegistrySample::offset, FieldMode::Designer);
    t.Field("steps", &CoreRegistrySample::steps, FieldMode::Designer);
    t.Field("target", &CoreRegistrySample::target, FieldMode::Designer);
    t.Field("buddy", &CoreRegistrySample::buddy, FieldMode::Designer);
    // A static field is looked up apart from the others: FindStaticField finds it and FindField
    // does not.
    t.StaticField("instances", &CoreRegistrySample::instances, FieldMode::Designer);
    t.Handler("Fire", &CoreRegistrySample::Fire);
    t.Handler("SetCount", &CoreRegistrySample::SetCount);
    t.Handler("SetSpeed", &CoreRegistrySample::SetSpeed);
    t.Handler("SetArmed", &CoreRegistrySample::SetArmed);
    t.Handler("SetLabel", &CoreRegistrySample::SetLabel);
    t.Handler("Aim", &CoreRegistrySample::Aim);
    t.Handler("Pair", &CoreRegistrySample::Pair);
    // The address of Set alone is ambiguous between the two overloads, so the cast picks one. Both
    // are registered under the same name, and a lookup tells them apart by argument kind.
    t.Handler("Set", static_cast<void (CoreRegistrySample::*)(int)>(&CoreRegistrySample::Set));
    t.Handler("Set", static_cast<void (CoreRegistrySample::*)(float)>(&CoreRegistrySample::Set));
}
CW_REGISTER_TYPE(CoreRegistrySample)

class CoreRegistryBase : public Component {
public:
    static void Register(TypeBuilder<CoreRegistryBase>& t) {
        t.Field("health", &CoreRegistryBase::health, FieldMode::Designer);
        t.Handler("Heal", &CoreRegistryBase::Heal);
    }
    void OnFrame() override { ++updates; }
    void Heal() { health = 100; }
    int health = 100;
    int updates = 0;
};
CW_REGISTER_TYPE(CoreRegistryBase)

// Starts with more health than its base: a designer reading the field's default must see 150.
class CoreRegistryDerived : public CoreRegistryBase {
public:
    static void Register(TypeBuilder<CoreRegistryDerived>& t) {
        // Only armor is declared here; health and Heal are reached through the base named by this
        // call, and so is the answer of IsA.
        t.Base<CoreRegistryBase>();
        t.Field("armor", &CoreRegistryDerived::armor, FieldMode::Designer);
    }
    // The body runs after the base's initialiser, so health goes from 100 to 150 before the
    // finished object can be read.
    CoreRegistryDerived() { health = 150; }
    int armor = 20;
};
CW_REGISTER_TYPE(CoreRegistryDerived)

class Registering : public ::testing::Test {
protected:
    void SetUp() override {
        Log::TakeLines();
        type = Registry::Get().Find("CoreRegistrySample");
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use type
        // without checking it again.
        ASSERT_NE(type, nullptr);
        holder = world.CreateObject("Holder");
        sample = holder->AddComponent<CoreRegistrySample>();
    }
    void Set(const char* field, const Json& value) {
        const FieldInfo* f = type->FindField(field);
        // The ASSERT leaves only this helper, not the calling test. A refused value is different:
        // set throws FieldError, which passes through to the caller.
        ASSERT_NE(f, nullptr) << field;
        f->set(*sample, value, context);
    }
    // The lookup result is used unchecked, so the name must be a registered instance field.
    Json Get(const char* field) const { return type->FindField(field)->get(*sample); }

    World world;
    LiveFieldContext context;
    const TypeInfo* type = nullptr;
    SceneObject* holder = nullptr;
    CoreRegistrySample* sample = nullptr;
};

TEST_F(Registering, ATypeIsFoundByNameAndByCppType) {
    EXPECT_EQ(Registry::Get().Find(std::type_index(typeid(CoreRegistrySample))), type);
    EXPECT_EQ(TypeInfoOf<CoreRegistrySample>(), type);
    EXPECT_TRUE(type->isComponent);
    EXPECT_EQ(Registry::Get().Find("NoSuchType"), nullptr);
    // An unknown name gives null and a log line instead of an exception. SetUp emptied the log, so
    // the next check can't be met by older lines.
    EXPECT_EQ(holder->AddComponent("NoSuchType"), nullptr);
    EXPECT_FALSE(Log::TakeLines().empty());
    EXPECT_NE(dynamic_cast<CoreRegistrySample*>(holder->AddComponent("CoreRegistrySample")), nullptr);
}

TEST_F(Registering, FieldsCarryTheirKindAndTheDefaultOfAFreshInstance) {
    struct Expected {
        const char* name;
        const char* kind;
        Json value;
    };
    const std::vector<Expected> fields{
        {"count", "int", 3},          {"speed", "float", 1.5},           {"armed", "bool", true},
        {"label", "text", "none"},    {"mode", "enum", 1},               {"offset", "vec3", {1.0, 2.0, 3.0}},
        {"steps", "array", {1, 2}},   {"target", "reference", nullptr},  {"buddy", "reference", nullptr},
    };
    // Equal sizes catch a registered field that is missing from the table, which the loop alone
    // would not notice.
    ASSERT_EQ(type->fields.size(), fields.size());
    for (const Expected& e : fields) {
        const FieldInfo* f = type->FindField(e.name);
        ASSERT_NE(f, nullptr) << e.name;
        EXPECT_EQ(f->kind, e.kind) << e.name;
        EXPECT_EQ(f->defaultValue, e.value) << e.name;
    }
    EXPECT_EQ(type->FindField("instances"), nullptr);  // class-wide, not per instance
}

TEST_F(Registering, FieldsAreReadAndWrittenAsJson) {
    struct Write {
        const char* field;
        Json value;
    };
    // Order matters for count, which is written twice: 7 first, then 4.0, which is stored and read
    // back as 4. References are written as text, "@Holder" for the object, with
    // "#CoreRegistrySample" added for a component on it.
    const std::vector<Write> writes{
        {"count", 7},       {"count", 4.0},  // a whole number written as a float is fine
        {"speed", 2},       {"armed", false}, {"label", "sniper"}, {"mode", 2},
        {"offset", {0.5, -1, 4}}, {"steps", Json::array()}, {"target", "@Holder"}, {"buddy", "@Holder#CoreRegistrySample"},
    };
    for (const Write& w : writes) {
        SCOPED_TRACE(w.field);
        Set(w.field, w.value);
        EXPECT_EQ(Get(w.field), w.value == Json(4.0) ? Json(4) : w.value);
    }
    EXPECT_EQ(sample->count, 4);
    EXPECT_EQ(sample->speed, 2.0f);
    EXPECT_EQ(sample->mode, CoreSampleMode::Crouch);
    EXPECT_EQ(sample->target.Get(), holder);
    EXPECT_EQ(sample->buddy.Get(), sample);
    Set("target", nullptr);
    EXPECT_FALSE(sample->target);
}

TEST_F(Registering, AValueOfTheWrongKindIsRefusedAndLeavesTheFieldAsItWas) {
    struct Bad {
        const char* field;
        Json value;
    };
    // The values fail for different reasons: 5000000000 is whole but above the 2147483647 a 32-bit
    // int can hold, 2.5 has a fraction, 1 is not taken for true, "Holder" lacks the leading @, and
    // "@Nowhere" names no object.
    const std::vector<Bad> bad{
        {"count", "seven"},       {"count", 2.5},         {"count", true},   {"count", 5000000000LL},
        {"speed", "fast"},        {"armed", 1},           {"label", 3},      {"offset", {1, 2}},
        {"offset", {1, "y", 3}},  {"steps", {1, "two"}},  {"target", "Holder"}, {"target", "@Nowhere"},
        {"mode", 1.5},
    };
    for (const Bad& b : bad) {
        const Json before = Get(b.field);
        EXPECT_THROW(Set(b.field, b.value), FieldError) << b.field << " = " << b.value.dump();
        // For the array only the exception is checked; its contents after a refused write are not
        // promised here.
        if (std::string(b.field) != "steps") {
            EXPECT_EQ(Get(b.field), before) << b.field;
        }
    }
}

TEST_F(Registering, ClassWideFieldsReadAndWriteTheSharedVariable) {
    const StaticFieldInfo* f = type->FindStaticField("instances");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->kind, "int");
    // Writing the variable directly and reading through f, then the reverse, shows that both reach
    // the same storage. Neither get nor set takes an instance.
    CoreRegistrySample::instances = 2;
    EXPECT_EQ(f->get(), 2);
    f->set(9, context);
    EXPECT_EQ(CoreRegistrySample::instances, 9);
    EXPECT_THROW(f->set("many", context), FieldError);
}

TEST_F(Registering, HandlersAreFoundByNameAndArgumentKindAndCallTheMember) {
    SceneObject* other = world.CreateObject("Other");
    auto* partner = other->AddComponent<CoreRegistrySample>();
    // The handler is looked up by the kind stored in the argument, so the kind and the member
    // filled in must agree. The ASSERT leaves only the lambda.
    auto call = [&](const char* name, HandlerArg arg) {
        const HandlerInfo* h = type->FindHandler(name, arg.kind);
        ASSERT_NE(h, nullptr) << name << " taking " << ArgKindName(arg.kind);
        EXPECT_EQ(h->arg, arg.kind);
        h->call(*sample, arg);
    };
    auto arg = [](ArgKind kind, auto fill) {
        HandlerArg a;
        a.kind = kind;
        fill(a);
        return a;
    };
    call("Fire", {});
    call("SetCount", arg(ArgKind::Int, [](HandlerArg& a) { a.i = 12; }));
    call("SetSpeed", arg(ArgKind::Float, [](HandlerArg& a) { a.f = 0.25; }));
    call("SetArmed", arg(ArgKind::Bool, [](HandlerArg& a) { a.b = false; }));
    call("SetLabel", arg(ArgKind::Text, [](HandlerArg& a) { a.s = "scope"; }));
    call("Aim", arg(ArgKind::Object, [&](HandlerArg& a) { a.object = other; }));
    call("Pair", arg(ArgKind::Component, [&](HandlerArg& a) { a.component = partner; }));
    EXPECT_EQ(sample->fired, 1);
    EXPECT_EQ(sample->count, 12);
    EXPECT_EQ(sample->speed, 0.25f);
    EXPECT_FALSE(sample->armed);
    EXPECT_EQ(sample->label, "scope");
    EXPECT_EQ(sample->target.Get(), other);
    EXPECT_EQ(sample->buddy.Get(), partner);
    EXPECT_EQ(type->FindHandler("Pair", ArgKind::Component)->argComponentType(), type);

    // Overloads share a name and differ in the kind of argument.
    EXPECT_EQ(type->FindHandlers("Set").size(), 2u);
    // One name reaches two members: the Int call sets count to 5, the Float call sets speed to
    // 8.5.
    call("Set", arg(ArgKind::Int, [](HandlerArg& a) { a.i = 5; }));
    call("Set", arg(ArgKind::Float, [](HandlerArg& a) { a.f = 8.5; }));
    EXPECT_EQ(sample->count, 5);
    EXPECT_EQ(sample->speed, 8.5f);
    // Kinds must match exactly in a lookup; SetCount takes an int and is not offered for a Float.
    EXPECT_EQ(type->FindHandler("SetCount", ArgKind::Float), nullptr);
    EXPECT_EQ(type->FindHandler("Fire", ArgKind::Int), nullptr);
    EXPECT_EQ(type->FindHandler("NoSuchHandler", ArgKind::None), nullptr);
    EXPECT_TRUE(type->FindHandlers("NoSuchHandler").empty());
}

TEST(RegistryBases, ADerivedTypeIsFoundThroughItsBaseAndInheritsItsFieldsHandlersAndHooks) {
    const TypeInfo* base = Registry::Get().Find("CoreRegistryBase");
    const TypeInfo* derived = Registry::Get().Find("CoreRegistryDerived");
    ASSERT_TRUE(base && derived);
    EXPECT_EQ(derived->GetBase(), base);
    EXPECT_TRUE(derived->IsA(*base));
    EXPECT_FALSE(base->IsA(*derived));
    EXPECT_EQ(base->GetBase(), nullptr);

    // The base registers this field, yet its default belongs to the type it is looked up through:
    // 150 here, 100 from the base.
    const FieldInfo* health = derived->FindField("health");
    ASSERT_NE(health, nullptr);
    EXPECT_EQ(health->defaultValue, 150);  // the derived type's own starting value
    EXPECT_EQ(base->FindField("health")->defaultValue, 100);
    EXPECT_EQ(base->FindField("armor"), nullptr);
    EXPECT_NE(derived->FindHandler("Heal", ArgKind::None), nullptr);
    EXPECT_TRUE(derived->hooks & kHookFrame);  // the base's OnFrame override counts

    World world;
    SceneObject* o = world.CreateObject("Guard");
    auto* made = dynamic_cast<CoreRegistryDerived*>(o->AddComponent("CoreRegistryDerived"));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(o->GetComponent("CoreRegistryBase"), made);
    EXPECT_EQ(o->GetComponent<CoreRegistryBase>(), made);
    EXPECT_EQ(world.FindComponentsOfType(*base), std::vector<Component*>{made});
    // 1 differs from both starting values, so the 100 below shows that Heal ran. With a delay of
    // zero the call comes due within the next tick, which also gives the single OnFrame counted in
    // updates.
    made->health = 1;
    made->CallLater("Heal", 0.0f);
    world.Tick(0.01);
    EXPECT_EQ(made->health, 100);
    EXPECT_EQ(made->updates, 1);
}

}  // namespace
}  // namespace cw::coretest
