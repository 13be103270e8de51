// The clips of a folder of sound definitions, built once at load and looked up by name (file stem).
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace cw {

class ClipLibrary {
public:
    // Builds every *.json definition of the folder (not its subfolders), keyed by file stem.
    // Throws std::runtime_error naming the file (and the field) of the first bad definition, or
    // the folder when it does not exist.
    static ClipLibrary LoadFolder(const std::filesystem::path& folder);

    // Adds or replaces the clip under its name.
    void Add(AudioClip clip);

    bool Has(std::string_view name) const;
    // Null when there is no clip of that name.
    const AudioClip* Find(std::string_view name) const;
    // Throws std::out_of_range naming the clip when it is missing.
    const AudioClip& Get(std::string_view name) const;

    std::vector<std::string> GetNames() const;
    std::size_t GetCount() const { return clips.size(); }

private:
    std::map<std::string, AudioClip, std::less<>> clips;
};

}  // namespace cw
