/*
 * Keeps clips in a map under each clip's own name, with one lookup that returns null and one that
 * throws. LoadFolder fills a whole library at once, and an exception from any definition ends the
 * load with no library returned.
 */
#include "engine/audio/ClipLibrary.h"

#include <algorithm>
#include <stdexcept>

#include "engine/audio/SoundSynth.h"
#include "engine/core/Log.h"

namespace cw {

ClipLibrary ClipLibrary::LoadFolder(const std::filesystem::path& folder) {
    namespace fs = std::filesystem;
    std::error_code error;
    // The error_code form does not throw, so a path that cannot be examined ends in the same
    // message as a missing folder.
    if (!fs::is_directory(folder, error))
        throw std::runtime_error(folder.string() + ": no such folder of sound definitions");

    // Sorted, so the first bad file reported is the same on every machine.
    std::vector<fs::path> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        if (entry.is_regular_file() && entry.path().extension() == ".json") files.push_back(entry.path());
    std::sort(files.begin(), files.end());

    ClipLibrary library;
    for (const fs::path& file : files) library.Add(SoundSynth::FromFile(file));
    Log::Info("Audio: built " + std::to_string(library.GetCount()) + " clips from " + folder.string());
    return library;
}

void ClipLibrary::Add(AudioClip clip) {
    // Copied first, because GetName returns a reference into the clip that is moved from next.
    std::string name = clip.GetName();
    clips.insert_or_assign(std::move(name), std::move(clip));
}

bool ClipLibrary::Has(std::string_view name) const {
    return clips.find(name) != clips.end();
}

const AudioClip* ClipLibrary::Find(std::string_view name) const {
    const auto it = clips.find(name);
    // Adding other names leaves this pointer valid, since map nodes do not move; replacing this
    // name assigns over the clip it points to.
    return it == clips.end() ? nullptr : &it->second;
}

const AudioClip& ClipLibrary::Get(std::string_view name) const {
    if (const AudioClip* clip = Find(name)) return *clip;
    throw std::out_of_range("no sound clip named '" + std::string(name) + "'");
}

std::vector<std::string> ClipLibrary::GetNames() const {
    std::vector<std::string> names;
    names.reserve(clips.size());
    for (const auto& [name, clip] : clips) names.push_back(name);
    return names;
}

}  // namespace cw
