/*
 * Turns the mixer's record of played clips into one line of captions. Each frame OnFrame reads the
 * plays newer than seenThrough, keeps those with a known cue in `live`, drops the finished ones
 * and joins the rest into the text that Show puts on screen.
 */
#include "game/level/SoundCaptions.h"

#include "engine/audio/AudioSystem.h"
#include "game/profile/AccessibilityPrefs.h"

#include <algorithm>

namespace cw {

// Designer fields: line, lineText, cues ({"clip", "caption"} each), holdSeconds (1.2).
void SoundCaptions::Register(TypeBuilder<SoundCaptions>& t) {
    t.Field("line", &SoundCaptions::line, FieldMode::Designer);
    t.Field("lineText", &SoundCaptions::lineText, FieldMode::Designer);
    t.Field("cues", &SoundCaptions::cues, FieldMode::Designer);
    t.Field("holdSeconds", &SoundCaptions::holdSeconds, FieldMode::Designer);
}
CW_REGISTER_TYPE(SoundCaptions)

void SoundCaptions::OnEnabled() {
    // What played before the screen came up is not captioned on it.
    seenThrough = AudioSystem::GetMixer().GetLastSerial();
    live.clear();
    Show("");
}

const SoundCue* SoundCaptions::CueOf(const std::string& clip) const {
    // The name must match exactly, and the first of two cues for one clip wins.
    const auto it = std::find_if(cues.begin(), cues.end(), [&](const SoundCue& c) { return c.clip == clip; });
    return it == cues.end() ? nullptr : &*it;
}

void SoundCaptions::OnFrame() {
    Mixer& mixer = AudioSystem::GetMixer();
    const bool on = AccessibilityPrefs::GetCaptions();
    for (const PlayRecord& r : mixer.GetPlayedAfter(seenThrough)) {
        // Moves on even with captions off, so switching them on does not bring up sounds already
        // past.
        seenThrough = r.serial;
        if (const SoundCue* cue = on ? CueOf(r.clipName) : nullptr) live.push_back({cue->caption, r.handle, r.time});
    }
    if (!on) live.clear();

    const double now = mixer.GetClock();
    // Both conditions must hold: with holdSeconds 1.2, a 0.3 s click stays for 1.2 s and a 5 s
    // alarm for its full 5 s.
    std::erase_if(live, [&](const Live& l) { return !mixer.IsPlaying(l.voice) && now - l.started >= double(holdSeconds); });
    // Each caption once, in the order its cue first started: "[gunshot] [hit]".
    std::string words;
    // These point into `live`, which must not change during the loop.
    std::vector<const std::string*> named;
    for (const Live& l : live) {
        if (std::any_of(named.begin(), named.end(), [&](const std::string* n) { return *n == l.caption; })) continue;
        named.push_back(&l.caption);
        words += (words.empty() ? "" : " ") + l.caption;
    }
    Show(words);
}

void SoundCaptions::Show(const std::string& caption) {
    shown = caption;
    if (Text* t = lineText.Get()) t->text = caption;
    if (SceneObject* l = line.Get(); l && l->IsActiveFlag() != !caption.empty()) l->SetShown(!caption.empty());
}

}  // namespace cw
