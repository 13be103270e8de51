#include "engine/input/OnScreenButton.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/InputActions.h"
#include "engine/input/InputSource.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

namespace cw {

// One input source for every on-screen button that is shown in a world: each frame it reports
// the buttons held and those pressed since the last sample.
class OnScreenButtonSource : public InputSource {
public:
    static OnScreenButtonSource& Get() { return *Shared(); }

    void Add(OnScreenButton& b) {
        if (std::find(buttons.begin(), buttons.end(), &b) == buttons.end()) buttons.push_back(&b);
        // Input may have been reset since (a new session): make sure it samples this source, once.
        Input::RemoveSource(this);
        Input::AddSource(Shared());
    }
    void Remove(OnScreenButton& b) { buttons.erase(std::remove(buttons.begin(), buttons.end(), &b), buttons.end()); }

    void Sample(InputSample& out) override {
        for (OnScreenButton* b : buttons) {
            if (b->held) out.buttonsHeld.insert(b->button);
            if (std::exchange(b->pressPending, false)) out.buttonsPressed.insert(b->button);
            b->justReleased = false;
        }
    }

private:
    static const std::shared_ptr<OnScreenButtonSource>& Shared();

    std::vector<OnScreenButton*> buttons;  // shown ones only; each removes itself when hidden
};

namespace {
struct OnScreenButtons : WorldSubsystem {
    std::shared_ptr<OnScreenButtonSource> source = std::make_shared<OnScreenButtonSource>();
};
}  // namespace

const std::shared_ptr<OnScreenButtonSource>& OnScreenButtonSource::Shared() {
    return World::Current().GetSubsystem<OnScreenButtons>().source;
}

// Designer fields: interactable (true), button ("": it must name a declared button).
void OnScreenButton::Register(TypeBuilder<OnScreenButton>& t) {
    t.Field<bool>("interactable", &OnScreenButton::interactable, FieldMode::Designer);
    t.Field("button", &OnScreenButton::button, FieldMode::Designer);
}
CW_REGISTER_TYPE(OnScreenButton)

void OnScreenButton::OnEnabled() {
    if (!Input::IsButtonName(button))
        Warn("there is no input button named '" + button + "' (known: " + InputActions::Declared().ButtonNames() + ")");
    OnScreenButtonSource::Get().Add(*this);
}

// Hidden while held: the release will not come, so it lets go now.
void OnScreenButton::OnDisabled() {
    held = false;
    pressPending = false;
    OnScreenButtonSource::Get().Remove(*this);
}

void OnScreenButton::OnDestroyed() { OnScreenButtonSource::Get().Remove(*this); }

void OnScreenButton::OnPointerDown(const glm::vec2&) {
    held = true;
    pressPending = true;
    justReleased = false;
}

void OnScreenButton::OnPointerUp(const glm::vec2&) {
    held = false;
    justReleased = true;
}

bool OnScreenButton::OnPointerClick() {
    if (!IsInteractable()) return false;
    // After a pointer's release the press has been counted already; otherwise (keyboard focus,
    // the runner) the click itself is the press.
    if (!std::exchange(justReleased, false)) pressPending = true;
    return true;
}

}  // namespace cw
