#include "engine/audio/AudioSystem.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/SoundSynth.h"
#include "engine/core/World.h"
#include "engine/platform/Log.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/Assets.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <map>
#include <memory>
#include <vector>

namespace cw {

namespace {

struct AudioState {
    Mixer mixer;
    // Clips built from files of `root`; a new assets root starts the cache afresh.
    std::filesystem::path root;
    ClipLibrary library;
    ClipLibrary added;  // clips given by code; they survive ReloadClips and root changes
    std::map<std::string, std::string, std::less<>> refused;
    std::vector<AudioListener*> listeners;
    // The hook of an earlier attachment may outlive our interest in it (its world may be gone,
    // so it cannot be removed safely); it checks this before doing anything.
    std::uint64_t attachGeneration = 0;
    bool attached = false;
    std::atomic<bool> deviceDriven = false;
};

AudioState& State() {
    static AudioState state;
    return state;
}

std::filesystem::path SoundsFolder() { return Assets::Root() / "sounds"; }

// A definition name is a file stem in the sounds folder, never a path out of it.
bool IsPlainName(std::string_view name) {
    return !name.empty() && name.find_first_of("/\\") == std::string_view::npos && name.front() != '.';
}

void FollowAssetsRoot(AudioState& s) {
    const std::filesystem::path& root = Assets::Root();
    if (root == s.root) return;
    s.root = root;
    s.library = ClipLibrary();
    s.refused.clear();
}

// Every Engine gets the silent mixer's clock, windowed ones too: a window whose audio device
// cannot be opened still needs sounds to end. An open device switches the hook off (SetDeviceDriven).
[[maybe_unused]] const bool kStartupHookAdded = [] {
    Engine::AddStartupHook([](Engine& engine) { AudioSystem::Attach(engine.GetWorld()); });
    return true;
}();

}  // namespace

// ============================================================================================
// Mixer and clock
// ============================================================================================

Mixer& AudioSystem::GetMixer() { return State().mixer; }

void AudioSystem::Attach(World& world) {
    AudioState& s = State();
    const std::uint64_t generation = ++s.attachGeneration;
    s.attached = true;
    World* target = &world;
    world.AddFrameHook(FramePhase::End, [generation, target] {
        AudioState& st = State();
        if (st.attachGeneration != generation || st.deviceDriven) return;
        st.mixer.Advance(double(target->GetTime().realDeltaTime));
    });
}

void AudioSystem::Detach() {
    AudioState& s = State();
    ++s.attachGeneration;
    s.attached = false;
}

bool AudioSystem::IsAttached() { return State().attached; }

void AudioSystem::SetDeviceDriven(bool driven) { State().deviceDriven = driven; }

bool AudioSystem::IsDeviceDriven() { return State().deviceDriven; }

void AudioSystem::Reset() {
    AudioState& s = State();
    s.mixer.StopAll();
    s.mixer.ClearPlayed();
    s.mixer.SetHeld(false);
}

// ============================================================================================
// Clips
// ============================================================================================

const AudioClip* AudioSystem::FindClip(std::string_view name) {
    AudioState& s = State();
    if (const AudioClip* own = s.added.Find(name)) return own;
    FollowAssetsRoot(s);
    if (const AudioClip* built = s.library.Find(name)) return built;
    if (s.refused.find(name) != s.refused.end()) return nullptr;
    if (!IsPlainName(name)) return nullptr;

    const std::filesystem::path file = SoundsFolder() / (std::string(name) + ".json");
    std::error_code ec;
    // A missing file is not remembered: a test or a tool may write it later.
    if (!std::filesystem::is_regular_file(file, ec)) return nullptr;
    try {
        s.library.Add(SoundSynth::FromFile(file));
    } catch (const std::exception& e) {
        Log::Error(std::string("Audio: ") + e.what());
        s.refused.emplace(std::string(name), e.what());
        return nullptr;
    }
    return s.library.Find(name);
}

bool AudioSystem::HasDefinition(std::string_view name) {
    AudioState& s = State();
    if (s.added.Has(name)) return true;
    FollowAssetsRoot(s);
    if (s.library.Has(name)) return true;
    if (!IsPlainName(name)) return false;
    std::error_code ec;
    return std::filesystem::is_regular_file(SoundsFolder() / (std::string(name) + ".json"), ec);
}

std::optional<std::string> AudioSystem::GetDefinitionError(std::string_view name) {
    AudioState& s = State();
    FollowAssetsRoot(s);
    const auto it = s.refused.find(name);
    if (it == s.refused.end()) return std::nullopt;
    return it->second;
}

void AudioSystem::AddClip(AudioClip clip) { State().added.Add(std::move(clip)); }

const ClipLibrary& AudioSystem::GetLibrary() {
    AudioState& s = State();
    FollowAssetsRoot(s);
    return s.library;
}

void AudioSystem::ReloadClips() {
    AudioState& s = State();
    s.root.clear();
    s.library = ClipLibrary();
    s.refused.clear();
}

// ============================================================================================
// Listener
// ============================================================================================

AudioListener* AudioSystem::GetListener() {
    const auto& list = State().listeners;
    return list.empty() ? nullptr : list.back();
}

void AudioSystem::AddListener(AudioListener& listener) {
    auto& list = State().listeners;
    list.erase(std::remove(list.begin(), list.end(), &listener), list.end());
    list.push_back(&listener);
}

void AudioSystem::RemoveListener(AudioListener& listener) {
    auto& list = State().listeners;
    list.erase(std::remove(list.begin(), list.end(), &listener), list.end());
}

}  // namespace cw
