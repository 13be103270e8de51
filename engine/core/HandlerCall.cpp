/*
 * Matches a JSON array of arguments to one of several handler overloads and converts it. Each
 * overload with the right number of arguments is scored by how well every value fits; the highest
 * score wins and only then are its values converted. Scoring looks at the form of a value alone,
 * so a reference that cannot be read is found during conversion and throws FieldError, while a
 * call that suits no overload returns nullptr with an explanation.
 */
#include "engine/core/HandlerCall.h"

#include "engine/core/LoadContext.h"

#include <climits>
#include <cmath>
#include <limits>

namespace cw {
namespace {

// Beyond the float range the handler would get infinity.
bool FitsFloat(const Json& v) { return std::abs(v.get<double>()) <= double(std::numeric_limits<float>::max()); }

// False for every floating-point value, even 2.0. The unsigned test comes first so that a huge
// value cannot wrap to a negative one and pass.
bool FitsInt(const Json& v) {
    if (v.is_number_unsigned()) return v.get<unsigned long long>() <= (unsigned long long)INT_MAX;
    return v.is_number_integer() && v.get<long long>() >= INT_MIN && v.get<long long>() <= INT_MAX;
}

// Says of each number that fits no argument only for lying beyond the range of the kind an
// overload takes there, so a plausible-looking call is refused with the reason. Empty when none.
std::string RangeNote(const Json& args, const std::vector<const HandlerInfo*>& overloads) {
    std::string note;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const Json& v = args[i];
        if (!v.is_number()) continue;
        bool takesInt = false, takesFloat = false;
        for (const HandlerInfo* h : overloads) {
            // Overloads with another number of arguments could not have matched, so their kinds
            // say nothing about this position.
            if (h->args.size() != args.size()) continue;
            takesInt = takesInt || h->args[i] == ArgKind::Int;
            takesFloat = takesFloat || h->args[i] == ArgKind::Float;
        }
        std::string why;
        if (takesFloat && v.is_number_float() && !FitsFloat(v))
            why = "takes a number within the 32-bit float range, not " + Excerpt(v);
        else if (takesInt && !takesFloat && v.is_number_integer() && !FitsInt(v))
            why = "takes an integer from " + std::to_string(INT_MIN) + " to " + std::to_string(INT_MAX) + ", not " + Excerpt(v);
        // Given [1, 3000000000] for a handler of two integers, this reports argument 2, counted
        // from 1. The integer reason is left out if an overload takes a float in that position,
        // because the whole number fits there.
        if (!why.empty()) note += "; argument " + std::to_string(i + 1) + " " + why;
    }
    return note;
}

// How well a value fits an argument kind: 0 not at all, 1 by conversion, 2 exactly.
int Fit(const Json& v, ArgKind kind) {
    switch (kind) {
        case ArgKind::None: return 0;
        case ArgKind::Bool: return v.is_boolean() ? 2 : 0;
        case ArgKind::Int: return FitsInt(v) ? 2 : 0;
        case ArgKind::Float:
            // Whole numbers score lower so that an Int overload beats a Float one. No range check
            // is needed: a 64-bit integer lies well within the float range.
            if (v.is_number_integer()) return 1;
            return v.is_number_float() && FitsFloat(v) ? 2 : 0;
        case ArgKind::Text:
            if (!v.is_string()) return 0;
            // Text starting with '@' scores lower as text, so an object or component overload is
            // preferred. A lone "@" is not a reference here and can only be text.
            return v.get<std::string>().rfind('@', 0) == 0 ? 1 : 2;
        case ArgKind::Object:
        case ArgKind::Component:
            return v.is_string() && v.get<std::string>().size() > 1 && v.get<std::string>()[0] == '@' ? 2 : 0;
    }
    return 0;
}

// Expects a value that Fit accepted for this kind; get<> throws on a JSON value of the wrong type.
void Convert(const Json& v, ArgKind kind, const std::function<const TypeInfo*()>& componentType, LoadContext& ctx,
             HandlerArg& out) {
    out = {};
    out.kind = kind;
    switch (kind) {
        case ArgKind::None: break;
        case ArgKind::Bool: out.b = v.get<bool>(); break;
        case ArgKind::Int: out.i = v.get<long long>(); break;
        case ArgKind::Float: out.f = v.get<double>(); break;
        case ArgKind::Text: out.s = v.get<std::string>(); break;
        case ArgKind::Object:
        case ArgKind::Component: {
            std::string why;
            const auto ref = Reference::Parse(v.get<std::string>(), &why);
            // Fit checked only for a leading '@' and something after it, so the path itself can
            // still be malformed.
            if (!ref) throw FieldError(Excerpt(v) + ": " + why);
            // A wanted type is passed only for component arguments that declare one; otherwise it
            // is null.
            const TypeInfo* want = kind == ArgKind::Component && componentType ? componentType() : nullptr;
            const ReferenceTarget target = ctx.ReadReference(*ref, want);
            if (kind == ArgKind::Object) out.object = target.object;
            else out.component = target.component;
            break;
        }
    }
}

}  // namespace

std::string DescribeHandlerArguments(const HandlerInfo& handler) {
    if (handler.args.empty()) return "nothing";
    std::string text = "(";
    for (std::size_t i = 0; i < handler.args.size(); ++i) text += std::string(i ? ", " : "") + ArgKindName(handler.args[i]);
    return text + ")";
}

const HandlerInfo* MatchHandlerArguments(const Json& args, const std::vector<const HandlerInfo*>& overloads,
                                         LoadContext& ctx, std::vector<HandlerArg>& out, std::string& error) {
    out.clear();
    if (overloads.empty()) {
        error = "no such handler";
        return nullptr;
    }
    if (!args.is_array()) {
        error = "arguments are given as an array, not " + Excerpt(args);
        return nullptr;
    }
    const HandlerInfo* best = nullptr;
    // Starts below 0 so that an overload without arguments, which scores 0 against [], can still
    // be chosen.
    int bestScore = -1;
    for (const HandlerInfo* h : overloads) {
        if (h->args.size() != args.size()) continue;
        int score = 0;
        for (std::size_t i = 0; i < args.size() && score >= 0; ++i) {
            const int fit = Fit(args[i], h->args[i]);
            // One value that does not fit rules the overload out: -1 ends the loop and cannot beat
            // bestScore.
            score = fit ? score + fit : -1;
        }
        // Strictly greater, so the earlier overload wins a tie. For [3, "@Door"], integer and
        // object score 2 + 2 = 4, while float and text score 1 + 1 = 2.
        if (score > bestScore) {
            best = h;
            bestScore = score;
        }
    }
    if (!best) {
        std::string takes;
        for (const HandlerInfo* h : overloads)
            takes += std::string(takes.empty() ? "" : " or ") + DescribeHandlerArguments(*h);
        // RangeNote adds the reason when a number was refused merely for its size; otherwise it
        // adds nothing.
        error = "handler '" + overloads.front()->name + "' takes " + takes + ", not " + Excerpt(args) + RangeNote(args, overloads);
        return nullptr;
    }
    out.resize(args.size());
    for (std::size_t i = 0; i < args.size(); ++i) {
        // argComponentTypes may be shorter than the argument list; a position beyond its end gets
        // an empty function, meaning no particular component type.
        const auto& componentType = i < best->argComponentTypes.size() ? best->argComponentTypes[i] : std::function<const TypeInfo*()>();
        Convert(args[i], best->args[i], componentType, ctx, out[i]);
    }
    return best;
}

}  // namespace cw
