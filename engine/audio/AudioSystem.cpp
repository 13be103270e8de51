#include "engine/audio/AudioSystem.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioOutput.h"
#include "engine/audio/SoundSynth.h"
#include "engine/core/World.h"
#include "engine/core/WorldSubsystem.h"
#include "engine/core/Log.h"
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

// The audio of one World.
struct AudioState : WorldSubsystem {
    // A device still pulling from this mixer stops before the mixer goes.
    ~AudioState() override { AudioOutput::CloseIfPulling(mixer); }

    Mixer mixer;
    ClipLibrary added;  // clips given by code; they survive ReloadClips and root changes
    std::vector<AudioListener*> listeners;
    int hookId = 0;  // the end-of-frame clock, while attached
    std::atomic<bool> deviceDriven = false;
};

AudioState& State() { return World::Current().GetSubsystem<AudioState>(); }

// Clips built from the definition files of `root`, on the world's shelf so that the engines made
// in turn on a thread share them: the same file always makes the same clip, and synthesizing
// them is the dearest part of starting a world's audio. A new assets root starts it afresh.
struct ClipCache : ShelfItem {
    std::filesystem::path root;
    ClipLibrary library;
    std::map<std::string, std::string, std::less<>> refused;
};

ClipCache& Clips() { return World::Current().GetShelf().Get<ClipCache>(); }

std::filesystem::path SoundsFolder() { return Assets::Root() / "sounds"; }

// A definition name is a file stem in the sounds folder, never a path out of it.
bool IsPlainName(std::string_view name) {
    return !name.empty() && name.find_first_of("/\\") == std::string_view::npos && name.front() != '.';
}

ClipCache& FollowAssetsRoot() {
    ClipCache& c = Clips();
    const std::filesystem::path& root = Assets::Root();
    if (root == c.root) return c;
    c.root = root;
    c.library = ClipLibrary();
    c.refused.clear();
    return c;
}

}  // namespace

// ============================================================================================
// Mixer and clock
// ============================================================================================

Mixer& AudioSystem::GetMixer() { return State().mixer; }

void AudioSystem::Attach(World& world) {
    AudioState& s = world.GetSubsystem<AudioState>();
    if (s.hookId != 0) return;
    World* target = &world;
    s.hookId = world.AddFrameHook(FramePhase::End, [target] {
        AudioState& st = target->GetSubsystem<AudioState>();
        if (!st.deviceDriven || st.mixer.GetFramesKeepTime()) st.mixer.Advance(double(target->GetTime().realDeltaTime));
    });
}

void AudioSystem::Detach(World& world) {
    AudioState* s = world.FindSubsystem<AudioState>();
    if (!s || s->hookId == 0) return;
    world.RemoveFrameHook(s->hookId);
    s->hookId = 0;
}

bool AudioSystem::IsAttached(const World& world) {
    const AudioState* s = world.FindSubsystem<AudioState>();
    return s && s->hookId != 0;
}

void AudioSystem::SetDeviceDriven(bool driven) { State().deviceDriven = driven; }

bool AudioSystem::IsDeviceDriven() { return State().deviceDriven; }

// ============================================================================================
// Clips
// ============================================================================================

const AudioClip* AudioSystem::FindClip(std::string_view name) {
    AudioState& s = State();
    if (const AudioClip* own = s.added.Find(name)) return own;
    ClipCache& c = FollowAssetsRoot();
    if (const AudioClip* built = c.library.Find(name)) return built;
    if (c.refused.find(name) != c.refused.end()) return nullptr;
    if (!IsPlainName(name)) return nullptr;

    const std::filesystem::path file = SoundsFolder() / (std::string(name) + ".json");
    std::error_code ec;
    // A missing file is not remembered: a test or a tool may write it later.
    if (!std::filesystem::is_regular_file(file, ec)) return nullptr;
    try {
        c.library.Add(SoundSynth::FromFile(file));
    } catch (const std::exception& e) {
        Log::Error(std::string("Audio: ") + e.what());
        c.refused.emplace(std::string(name), e.what());
        return nullptr;
    }
    return c.library.Find(name);
}

bool AudioSystem::HasDefinition(std::string_view name) {
    AudioState& s = State();
    if (s.added.Has(name)) return true;
    ClipCache& c = FollowAssetsRoot();
    if (c.library.Has(name)) return true;
    if (!IsPlainName(name)) return false;
    std::error_code ec;
    return std::filesystem::is_regular_file(SoundsFolder() / (std::string(name) + ".json"), ec);
}

std::optional<std::string> AudioSystem::GetDefinitionError(std::string_view name) {
    ClipCache& c = FollowAssetsRoot();
    const auto it = c.refused.find(name);
    if (it == c.refused.end()) return std::nullopt;
    return it->second;
}

void AudioSystem::AddClip(AudioClip clip) { State().added.Add(std::move(clip)); }

const ClipLibrary& AudioSystem::GetLibrary() { return FollowAssetsRoot().library; }

void AudioSystem::ReloadClips() {
    ClipCache& c = Clips();
    c.root.clear();
    c.library = ClipLibrary();
    c.refused.clear();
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
