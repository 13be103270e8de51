/*
 * Checks references written as text, first as pure syntax and then against live objects. Parsing
 * splits the text after "@" into an object path, a component type after "#" and an index, and
 * printing must give the same text back. Resolving walks that path through a small world built
 * with repeated names, then picks a component by the type in the text, by the type the caller
 * wants, or by both. Two registered component types, one derived from the other, show how bases
 * count in that choice. Malformed text is reported through an error string, while a well-formed
 * reference that leads nowhere throws FieldError.
 */
#include "engine/core/LoadContext.h"
#include "engine/core/Reference.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

namespace cw {
namespace {

class ReferenceProbe : public Component {
public:
    static void Register(TypeBuilder<ReferenceProbe>&) {}
};
CW_REGISTER_TYPE(ReferenceProbe)

class ReferenceProbeVariant : public ReferenceProbe {
public:
    // Naming the base is what lets a search for ReferenceProbe also match this type.
    static void Register(TypeBuilder<ReferenceProbeVariant>& t) { t.Base<ReferenceProbe>(); }
};
CW_REGISTER_TYPE(ReferenceProbeVariant)

TEST(ReferenceText, ParsesWhatItPrintsAndRefusesMalformedText) {
    struct Valid {
        const char* text;
        const char* path;
        const char* type;
        int index;
    };
    // Only brackets after "#Type" become the component index. In "@Level/Thug[2]" they stay part
    // of the path, and the index is 0.
    const Valid valid[] = {
        {"@", "", "", 0},
        {"@Canvas/MainMenu", "Canvas/MainMenu", "", 0},
        {"@Canvas/TopBar#TopBarScript", "Canvas/TopBar", "TopBarScript", 0},
        {"@Hud#Label[1]", "Hud", "Label", 1},
        {"@#Label", "", "Label", 0},
        {"@Level/Thug[2]", "Level/Thug[2]", "", 0},
    };
    for (const Valid& v : valid) {
        std::string error;
        const auto ref = Reference::Parse(v.text, &error);
        ASSERT_TRUE(ref) << v.text << ": " << error;
        EXPECT_EQ(ref->objectPath, v.path);
        EXPECT_EQ(ref->typeName, v.type);
        EXPECT_EQ(ref->componentIndex, v.index);
        EXPECT_EQ(ref->ToString(), v.text);
    }
    // Empty path steps, a missing type name, and an index that is negative, not a number or
    // without its opening bracket are all refused.
    for (const char* bad : {"", "Canvas", "@A//B", "@/A", "@A/", "@A#", "@A#Label[x]", "@A#Label[-1]", "@A#[1]", "@A#Label]"}) {
        std::string error;
        EXPECT_FALSE(Reference::Parse(bad, &error)) << bad;
        EXPECT_FALSE(error.empty()) << bad;
    }
}

// Paths are followed depth first, so a repeated name does not hide an object further on, and
// every object prints as a path that leads back to it.
TEST(ReferenceResolve, FollowsRepeatedNamesAndPrintsPathsThatLeadBack) {
    World world;
    // Creation order sets the numbering: the roots are A, A[1] and A[2]. B sits under the second,
    // and the first holds a child whose real name is "A[1]".
    SceneObject* firstA = world.CreateObject("A");
    SceneObject* secondA = world.CreateObject("A");
    SceneObject* b = world.CreateObject("B", secondA);
    SceneObject* literal = world.CreateObject("A[1]", firstA);
    SceneObject* thirdA = world.CreateObject("A");
    auto* probe = b->AddComponent<ReferenceProbe>();
    auto* variant = b->AddComponent<ReferenceProbeVariant>();
    const TypeInfo* probeType = TypeInfoOf<ReferenceProbe>();
    const ReferenceScope scope = ReferenceScope::LoadedScenes();

    // The parse result is dereferenced unchecked, so the text passed in must be well formed.
    auto resolve = [&](const char* text, const TypeInfo* wanted = nullptr) {
        return Resolve(*Reference::Parse(text), scope, wanted);
    };
    EXPECT_EQ(resolve("@A").object, firstA);
    EXPECT_EQ(resolve("@A/B").object, b);  // only the second "A" has a "B"
    EXPECT_EQ(resolve("@A[2]").object, thirdA);
    EXPECT_EQ(resolve("@A/A[1]").object, literal);  // a name that looks like an index is a name first
    // With no "#" part, the wanted type does the choosing, and the first match on B is the plain
    // probe.
    EXPECT_EQ(resolve("@A[1]/B", probeType).component, probe);
    // The variant is also a ReferenceProbe, so it counts as the second one, index 1.
    EXPECT_EQ(resolve("@A/B#ReferenceProbe[1]").component, variant);
    EXPECT_EQ(resolve("@A/B#ReferenceProbeVariant", probeType).component, variant);

    for (SceneObject* o : {firstA, secondA, b, literal, thirdA}) EXPECT_EQ(resolve(Reference::To(*o).ToString().c_str()).object, o);
    EXPECT_EQ(Reference::To(*secondA).ToString(), "@A[1]");
    EXPECT_EQ(Reference::To(*variant).ToString(), "@A[1]/B#ReferenceProbeVariant");
    // The index counts among components of the printed type: B has one ReferenceProbeVariant, so
    // it is 0 here, although the same object is ReferenceProbe[1].
    EXPECT_EQ(Reference::To(*b, variant).componentIndex, 0);

    struct Refused {
        const char* text;
        const TypeInfo* wanted;
        const char* error;
    };
    // Indices in the text start at 0 but the message counts from 1, so asking for [2] reports
    // "number 3".
    const Refused refused[] = {
        {"@A/C", nullptr, "\"@A/C\" leads to no object"},
        {"@A[3]", nullptr, "leads to no object"},
        {"@", nullptr, "\"@\" alone names a prefab's own root"},
        {"@A", probeType, "\"@A\" has no ReferenceProbe"},
        {"@A[1]/B#ReferenceProbe[2]", nullptr, "the object has no ReferenceProbe number 3"},
        {"@A[1]/B#NoSuchType", nullptr, "no component type named 'NoSuchType'"},
        {"@A[1]/B#ReferenceProbe", TypeInfoOf<ReferenceProbeVariant>(), "is a ReferenceProbe, not a ReferenceProbeVariant"},
    };
    for (const Refused& r : refused) {
        try {
            resolve(r.text, r.wanted);
            ADD_FAILURE() << r.text << " resolved";
        } catch (const FieldError& e) {
            EXPECT_NE(std::string(e.what()).find(r.error), std::string::npos) << e.what();
        }
    }
}

}  // namespace
}  // namespace cw
