/*
 * Turns the facts of a run into the sentences and figures the player reads. DescribePerson names a
 * person from his description, object name or shirt colour; that name travels in FailureCause::who
 * to FailureReasonText, which fits it into a sentence. FiguresText and AccuracyText format the
 * shooting figures. The functions keep no state and change nothing in the scene.
 */
#include "game/outcome/Debrief.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"
#include "game/level/DamageManager.h"

#include <array>
#include <cctype>
#include <cmath>
#include <limits>

namespace cw {

namespace {

// The cast to unsigned char matters: toupper is undefined for negative values, which a plain char
// can hold. WordsOf converts for the same reason.
std::string Capitalised(std::string s) {
    if (!s.empty()) s[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(s[0])));
    return s;
}

// "ManOnPlatform2" -> "man on platform": the words of a name, its number dropped.
std::string WordsOf(const std::string& name) {
    std::string words;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const auto c = static_cast<unsigned char>(name[i]);
        if (std::isdigit(c)) continue;
        if (c == '_' || c == '-' || c == ' ') {
            if (!words.empty() && words.back() != ' ') words += ' ';
            continue;
        }
        // A capital starts a new word unless a space is already there, so "Man_On" gives one
        // space, not two. Each capital counts: "ABCross" becomes "a b cross".
        if (std::isupper(c) && !words.empty() && words.back() != ' ') words += ' ';
        words += static_cast<char>(std::tolower(c));
    }
    while (!words.empty() && words.back() == ' ') words.pop_back();
    return words;
}

// Channels run from 0 to 1, the same scale as the mesh colour they are compared with.
struct NamedColour {
    const char* name;
    float r, g, b;
};

// The shirts the people wear, and a few more so that any colour gets a sensible word.
constexpr std::array<NamedColour, 11> kColours{{
    {"blue", 0.30f, 0.62f, 0.95f},  {"yellow", 0.95f, 0.80f, 0.25f}, {"green", 0.35f, 0.75f, 0.35f},
    {"pink", 0.95f, 0.50f, 0.65f},  {"white", 0.98f, 0.98f, 0.95f},  {"orange", 0.95f, 0.55f, 0.15f},
    {"red", 0.85f, 0.15f, 0.15f},   {"grey", 0.50f, 0.50f, 0.52f},   {"black", 0.08f, 0.08f, 0.08f},
    {"brown", 0.45f, 0.30f, 0.15f}, {"purple", 0.55f, 0.30f, 0.75f},
}};

// Compares squared distances, which order the same as real ones and need no root. For (0.9, 0.5,
// 0.3) orange gives 0.0275 and yellow 0.095, so orange wins. Alpha is ignored, and on a tie the
// earlier entry of the table stays.
const char* NearestColour(const glm::vec4& c) {
    const char* best = kColours[0].name;
    float bestDistance = std::numeric_limits<float>::max();
    for (const NamedColour& n : kColours) {
        const float d = std::pow(c.r - n.r, 2.0f) + std::pow(c.g - n.g, 2.0f) + std::pow(c.b - n.b, 2.0f);
        if (d < bestDistance) {
            bestDistance = d;
            best = n.name;
        }
    }
    return best;
}

// The colour of the shirt a person's figure wears, when the figure has a torso.
const char* ShirtColour(const SceneObject& person) {
    const Transform* torso = person.GetTransform().Find("Body/Torso");
    if (!torso) return nullptr;
    const MeshRenderer* mesh = torso->GetSceneObject().GetComponent<MeshRenderer>();
    return mesh ? NearestColour(mesh->GetColor()) : nullptr;
}

std::string Thugs(int count) { return std::to_string(count) + (count == 1 ? " thug" : " thugs"); }

}  // namespace

std::string DescribePerson(const DamageManager& person) {
    // A designer's description is used word for word, so it has to bring its own article.
    if (!person.description.empty()) return person.description;
    const SceneObject& o = person.GetSceneObject();
    std::string words = WordsOf(o.GetName());
    // A name made only of digits and separators leaves no words, so the role stands in; a
    // "citizen" from here still gets his shirt colour below.
    if (words.empty()) words = person.IsThug() ? "thug" : "citizen";
    if (words == "police") words = "police officer";
    // Only the bare word qualifies: "Citizen2" can become "the citizen in the blue shirt", while
    // "CitizenLeft" stays "the citizen left".
    if (words == "citizen")
        if (const char* shirt = ShirtColour(o)) return std::string("the citizen in the ") + shirt + " shirt";
    return "the " + words;
}

std::string FailureReasonText(const FailureCause& cause) {
    using Kind = FailureCause::Kind;
    // Kept in lower case because CitizenShot uses it in mid-sentence; the cases that open with it
    // capitalise it themselves.
    const std::string who = cause.who.empty() ? "a citizen" : cause.who;
    switch (cause.kind) {
        case Kind::CitizenShot:
            return "You shot " + who + (cause.head ? " in the head." : " in the body.") +
                   " Citizens must not be harmed.";
        case Kind::HostageThrown:
            return Capitalised(who) + " was thrown to his death before you stopped the thugs.";
        case Kind::OfficerDown:
            return Capitalised(who) + " was killed: his health bar ran out before you stopped the shooter.";
        case Kind::CitizenDied:
            return Capitalised(who) + " died.";
        case Kind::TimeOver:
            if (cause.thugsLeft <= 0) return "The time ran out.";
            return "The time ran out with " + Thugs(cause.thugsLeft) + " still standing.";
        case Kind::None:
            break;
    }
    return {};
}

std::string AccuracyText(std::int64_t hits, std::int64_t shots) {
    // Also guards the division below. Otherwise 2 hits of 3 give 66.67 and "67 %", and halves
    // round up: 1 of 8 is 12.5 and shows "13 %".
    if (shots <= 0) return "-";
    const auto percent = static_cast<long long>(std::llround(100.0 * double(hits) / double(shots)));
    return std::to_string(percent) + " %";
}

std::string FiguresText(const RunFigures& f) {
    return "Shots " + std::to_string(f.shots) + "   Hits " + std::to_string(f.hits) + "   Headshots " +
           std::to_string(f.headshots) + "   Accuracy " + AccuracyText(f.hits, f.shots);
}

}  // namespace cw
