/*
 * Drains a filled image a little each frame and, on the frame it reaches zero, calls the
 * subscribers of a notification that all instances in a world share. Enabling shows and refills
 * the image; Stop hides and refills it without notifying anyone. The fill amount is itself the
 * clock, so no separate timer is kept.
 */
#include "game/level/LeveFailWaitRadial.h"

#include "engine/core/Registry.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"


namespace cw {

namespace {
// Each frame takes its own length divided by this off the fill: a 0.02 s frame removes 0.004, so a
// full ring lasts about 250 frames.
constexpr float kCountdownSeconds = 5.0f;
}

// --- the class-wide notification ----------------------------------------------------------------

WorldSlot<LeveFailWaitRadial::RadialEvent> LeveFailWaitRadial::Radial;

int LeveFailWaitRadial::RadialEvent::Subscribe(WaitRadial subscriber) {
    const int token = nextToken++;
    subscribers.push_back({token, std::move(subscriber)});
    return token;
}

void LeveFailWaitRadial::RadialEvent::Unsubscribe(int token) {
    std::erase_if(subscribers, [token](const Entry& e) { return e.token == token; });
}

void LeveFailWaitRadial::RadialEvent::Raise() const {
    // Subscribing or unsubscribing from within a call would invalidate a loop over the live list.
    // An entry removed during the raise is therefore still called this time.
    const std::vector<Entry> calling = subscribers;
    for (const Entry& e : calling)
        if (e.call) e.call();
}

// --- the countdown ------------------------------------------------------------------------------

// Designer fields: radial (a Filled image).
void LeveFailWaitRadial::Register(TypeBuilder<LeveFailWaitRadial>& t) {
    t.Field("radial", &LeveFailWaitRadial::radial, FieldMode::Designer);
    t.Handler("Stop", &LeveFailWaitRadial::Stop);
}
CW_REGISTER_TYPE(LeveFailWaitRadial)

void LeveFailWaitRadial::OnEnabled() {
    stop = false;
    if (Image* ring = radial.Get()) {
        ring->GetSceneObject().SetShown(true);
        ring->SetFillAmount(1.0f);
    }
}

void LeveFailWaitRadial::OnFrame() {
    Image* ring = radial.Get();
    // A ring already at 0 is left alone, which keeps the notification from repeating every frame.
    if (stop || !ring || ring->GetFillAmount() == 0.0f) return;
    // The image clamps at 0, so the last step lands on exactly 0.
    ring->SetFillAmount(ring->GetFillAmount() - Time::DeltaTime() / kCountdownSeconds);
    if (ring->GetFillAmount() == 0.0f) Radial->Raise();
}

void LeveFailWaitRadial::Stop() {
    // Without the flag, the ring refilled below could start draining again.
    stop = true;
    if (Image* ring = radial.Get()) {
        ring->GetSceneObject().SetShown(false);
        ring->SetFillAmount(1.0f);
    }
}

}  // namespace cw
