// The states an Animator moves through, as the designer writes them in a scene file, and their
// field codecs: {"name", "length", "loop", "events": [{"time", "handler"}],
// "transitions": [{"trigger", "to"}], "next"}. Keys left out keep their defaults.
#pragma once

#include "engine/core/FieldCodec.h"
#include "engine/core/ObjectKeys.h"

#include <initializer_list>
#include <string>
#include <vector>

namespace cw {

// Calls the handler of that name (no argument) on the animator's object when the state's time
// passes `time` seconds.
struct AnimatorEvent {
    float time = 0.0f;
    std::string handler;
};

// While the state is current, the trigger moves the animator to state `to` at once.
struct AnimatorTransition {
    std::string trigger;
    std::string to;
};

struct AnimatorState {
    std::string name{};
    float length = 1.0f;  // seconds at speed 1
    bool loop = false;
    std::vector<AnimatorEvent> events{};
    std::vector<AnimatorTransition> transitions{};
    std::string next{};  // where a state that does not loop goes when it ends; empty: it stays
};

template <>
struct FieldCodec<AnimatorEvent> {
    static constexpr const char* kind = "animatorEvent";
    static Json Write(const AnimatorEvent& e) { return Json{{"time", e.time}, {"handler", e.handler}}; }
    static void Read(const Json& j, AnimatorEvent& e, LoadContext& ctx) {
        detail::ReadObjectFields(j, {"time", "handler"}, "an animator event", [&](const std::string& key, const Json& v) {
            if (key == "time") FieldCodec<float>::Read(v, e.time, ctx);
            else FieldCodec<std::string>::Read(v, e.handler, ctx);
        });
    }
};

template <>
struct FieldCodec<AnimatorTransition> {
    static constexpr const char* kind = "animatorTransition";
    static Json Write(const AnimatorTransition& t) { return Json{{"trigger", t.trigger}, {"to", t.to}}; }
    static void Read(const Json& j, AnimatorTransition& t, LoadContext& ctx) {
        detail::ReadObjectFields(j, {"trigger", "to"}, "an animator transition", [&](const std::string& key, const Json& v) {
            FieldCodec<std::string>::Read(v, key == "trigger" ? t.trigger : t.to, ctx);
        });
    }
};

template <>
struct FieldCodec<AnimatorState> {
    static constexpr const char* kind = "animatorState";
    static Json Write(const AnimatorState& s) {
        return Json{{"name", s.name},
                    {"length", s.length},
                    {"loop", s.loop},
                    {"events", FieldCodec<std::vector<AnimatorEvent>>::Write(s.events)},
                    {"transitions", FieldCodec<std::vector<AnimatorTransition>>::Write(s.transitions)},
                    {"next", s.next}};
    }
    static void Read(const Json& j, AnimatorState& s, LoadContext& ctx) {
        detail::ReadObjectFields(j, {"name", "length", "loop", "events", "transitions", "next"}, "an animator state",
                                 [&](const std::string& key, const Json& v) {
                                     if (key == "name") FieldCodec<std::string>::Read(v, s.name, ctx);
                                     else if (key == "length") FieldCodec<float>::Read(v, s.length, ctx);
                                     else if (key == "loop") FieldCodec<bool>::Read(v, s.loop, ctx);
                                     else if (key == "events") FieldCodec<std::vector<AnimatorEvent>>::Read(v, s.events, ctx);
                                     else if (key == "transitions") FieldCodec<std::vector<AnimatorTransition>>::Read(v, s.transitions, ctx);
                                     else FieldCodec<std::string>::Read(v, s.next, ctx);
                                 });
        if (s.length < 0.0f) throw FieldError("length must be 0 or more seconds, got " + std::to_string(s.length));
    }
};

}  // namespace cw
