#include "engine/core/HandlerCall.h"

#include "engine/core/LoadContext.h"

#include <climits>

namespace cw {
namespace {

// How well a value fits an argument kind: 0 not at all, 1 by conversion, 2 exactly.
int Fit(const Json& v, ArgKind kind) {
    switch (kind) {
        case ArgKind::None: return 0;
        case ArgKind::Bool: return v.is_boolean() ? 2 : 0;
        case ArgKind::Int:
            if (v.is_number_unsigned()) return v.get<unsigned long long>() <= (unsigned long long)INT_MAX ? 2 : 0;
            if (v.is_number_integer()) return v.get<long long>() >= INT_MIN && v.get<long long>() <= INT_MAX ? 2 : 0;
            return 0;
        case ArgKind::Float:
            if (v.is_number_integer()) return 1;
            return v.is_number_float() ? 2 : 0;
        case ArgKind::Text:
            if (!v.is_string()) return 0;
            return v.get<std::string>().rfind('@', 0) == 0 ? 1 : 2;
        case ArgKind::Object:
        case ArgKind::Component:
            return v.is_string() && v.get<std::string>().size() > 1 && v.get<std::string>()[0] == '@' ? 2 : 0;
    }
    return 0;
}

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
        case ArgKind::Object: {
            HandlerArg* slot = &out;
            ctx.ResolveReference(v.get<std::string>().substr(1), nullptr, [slot](SceneObject* o, Component*) { slot->object = o; });
            break;
        }
        case ArgKind::Component: {
            HandlerArg* slot = &out;
            const TypeInfo* want = componentType ? componentType() : nullptr;
            ctx.ResolveReference(v.get<std::string>().substr(1), want, [slot](SceneObject*, Component* c) { slot->component = c; });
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
        error = "arguments are given as an array, not " + args.dump();
        return nullptr;
    }
    const HandlerInfo* best = nullptr;
    int bestScore = -1;
    for (const HandlerInfo* h : overloads) {
        if (h->args.size() != args.size()) continue;
        int score = 0;
        for (std::size_t i = 0; i < args.size() && score >= 0; ++i) {
            const int fit = Fit(args[i], h->args[i]);
            score = fit ? score + fit : -1;
        }
        if (score > bestScore) {
            best = h;
            bestScore = score;
        }
    }
    if (!best) {
        std::string takes;
        for (const HandlerInfo* h : overloads)
            takes += std::string(takes.empty() ? "" : " or ") + DescribeHandlerArguments(*h);
        error = "handler '" + overloads.front()->name + "' takes " + takes + ", not " + args.dump();
        return nullptr;
    }
    out.resize(args.size());
    for (std::size_t i = 0; i < args.size(); ++i) {
        const auto& componentType = i < best->argComponentTypes.size() ? best->argComponentTypes[i] : std::function<const TypeInfo*()>();
        Convert(args[i], best->args[i], componentType, ctx, out[i]);
    }
    return best;
}

}  // namespace cw
