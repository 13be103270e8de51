// Captions for sound cues (an accessibility setting, off by default): while a cue it knows plays
// (the alarm, a gunshot, a hit, the briefing's typing), a small line on its screen names it, as
// "[gunshot] [hit]". Sits on an always-active holder; `line` is the part it shows and hides.
#pragma once

#include "engine/anim/AnimatorState.h"
#include "engine/core/Component.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"

#include <cstdint>
#include <string>
#include <vector>

namespace cw {

// One sound the captions know: the clip's name and the words shown for it.
struct SoundCue {
    std::string clip;
    std::string caption;
};

template <>
struct FieldCodec<SoundCue> {
    static constexpr const char* kind = "soundCue";
    static Json Write(const SoundCue& c) { return Json{{"clip", c.clip}, {"caption", c.caption}}; }
    static void Read(const Json& j, SoundCue& c, LoadContext& ctx) {
        detail::ReadObjectFields(j, {"clip", "caption"}, "a sound cue", [&](const std::string& key, const Json& v) {
            FieldCodec<std::string>::Read(v, key == "clip" ? c.clip : c.caption, ctx);
        });
    }
};

class SoundCaptions : public Component {
public:
    static void Register(TypeBuilder<SoundCaptions>& t);

    Ref<SceneObject> line;       // shown while a caption is
    Ref<Text> lineText;          // the caption's words
    std::vector<SoundCue> cues;  // the sounds that get a caption
    float holdSeconds = 1.2f;    // a caption stays at least this long (real time), so a click can be read

    // The caption shown now ("" when none).
    const std::string& GetShown() const { return shown; }

    void OnEnabled() override;
    void OnFrame() override;

private:
    struct Live {
        std::string caption;
        std::uint64_t voice = 0;
        double started = 0.0;  // the mixer's clock
    };
    const SoundCue* CueOf(const std::string& clip) const;
    void Show(const std::string& caption);

    std::uint64_t seenThrough = 0;
    std::vector<Live> live;
    std::string shown;
};

}  // namespace cw
