// The typewriter text: reveals a text letter by letter with a click per letter, then switches
// its own per-frame check off a second after the text is complete. Used by the level briefing,
// the level card, the name entry and the character showcase.
#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/audio/ClipRef.h"
#include "engine/core/Component.h"
#include "engine/core/RegistryFwd.h"
#include "engine/ui/Text.h"

#include <string>

namespace cw {

class TextTyper : public Component {
public:
    static void Register(TypeBuilder<TextTyper>& t);

    // --- designer fields -----------------------------------------------------------------
    Ref<Text> textt;
    float letterPause = 0.2f;  // seconds of game time between two letters
    Ref<AudioSource> audioSource;
    ClipRef typingSound;

    // --- operations ----------------------------------------------------------------------
    // Clears the display and types `s` 0.5 s later. A typing already running is not stopped:
    // it goes on appending its old letters to the cleared display.
    void StartTexting(std::string s);
    // Stops every typing and switch-off routine first, then clears and types `s` after
    // `startDelay` seconds.
    void StartTexting(std::string s, float startDelay);
    // Ends a running typing where it is; a Method call still waiting for its delay goes ahead.
    void Stop();
    // Starts the typing routine (scheduled by StartTexting through its handler name).
    void Method();

    const std::string& GetTargetText() const { return myText; }

    // Once the display equals the target, each frame starts a routine that disables this
    // component a second later; the first of them ends the check.
    void OnFrame() override;

private:
    Coroutine TypeText();
    Coroutine SwitchOff();

    std::string myText;
};

}  // namespace cw
