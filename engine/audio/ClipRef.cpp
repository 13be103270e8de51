/*
 * Resolves a clip reference by name and reads one from JSON. Get asks AudioSystem on each call and
 * keeps no pointer, so it still works after ReloadClips. Read stores a name only once its clip has
 * been found or built.
 */
#include "engine/audio/ClipRef.h"

#include "engine/audio/AudioSystem.h"

namespace cw {

const AudioClip* ClipRef::Get() const {
    if (name.empty()) return nullptr;
    return AudioSystem::FindClip(name);
}

void FieldCodec<ClipRef>::Read(const Json& j, ClipRef& c, LoadContext&) {
    if (j.is_null()) {
        c.name.clear();
        return;
    }
    constexpr std::string_view prefix = "clip:";
    if (!j.is_string() || j.get_ref<const std::string&>().rfind(prefix, 0) != 0)
        throw FieldError("expected a clip \"clip:name\" or null, got " + Excerpt(j));
    // "clip:jump" leaves "jump"; a bare "clip:" leaves nothing and clears the reference, as null
    // does.
    std::string name = j.get<std::string>().substr(prefix.size());
    if (name.empty()) {
        c.name.clear();
        return;
    }
    // Asked first, so a missing definition and a refused one get different messages.
    if (!AudioSystem::HasDefinition(name))
        throw FieldError("no sound definition named '" + name + "' in assets/sounds");
    // A broken definition is refused here, where the message can name the scene and field.
    if (!AudioSystem::FindClip(name)) {
        const auto why = AudioSystem::GetDefinitionError(name);
        throw FieldError("the sound definition '" + name + "' is refused: " + why.value_or("it could not be built"));
    }
    c.name = std::move(name);
}

}  // namespace cw
