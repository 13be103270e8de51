#include "game/menus/Blink.h"

#include <algorithm>

namespace cw {

namespace {
// A zero or negative interval would switch every frame; blinking needs a visible pause.
constexpr float kShortestInterval = 0.05f;
}  // namespace

// Designer fields: image, interval (1), defaultState (true), startDelay (0), sound, source.
void Blink::Register(TypeBuilder<Blink>& t) {
    t.Field("image", &Blink::image, FieldMode::Designer);
    t.Field("interval", &Blink::interval, FieldMode::Designer);
    t.Field("defaultState", &Blink::defaultState, FieldMode::Designer);
    t.Field("startDelay", &Blink::startDelay, FieldMode::Designer);
    t.Field("sound", &Blink::sound, FieldMode::Designer);
    t.Field("source", &Blink::source, FieldMode::Designer);
}
CW_REGISTER_TYPE(Blink)

void Blink::SetLit(bool lit) {
    if (Image* i = image.Get()) i->SetEnabled(lit);
    if (lit && sound)
        if (AudioSource* s = source.Get()) s->PlayOnce(sound);
}

void Blink::OnEnabled() {
    if (Image* i = image.Get()) i->SetEnabled(defaultState);
    StartRoutine(Run());
}

// Hidden in its resting state, so the next showing starts the same way.
void Blink::OnDisabled() {
    if (Image* i = image.Get()) i->SetEnabled(defaultState);
}

Coroutine Blink::Run() {
    if (startDelay > 0.0f) co_await WaitRealSeconds{startDelay};
    bool lit = defaultState;
    for (;;) {
        co_await WaitRealSeconds{std::max(interval, kShortestInterval)};
        lit = !lit;
        SetLit(lit);
    }
}

}  // namespace cw
