// The audio of the current World: one Mixer every source plays through, the clips of
// assets/sounds (each synthesized the first time a world asks for it, then kept on the world's
// ContentShelf for the worlds that share it), and the
// active listener. A fresh world starts silent, with nothing played and no clip added by code.
// Main thread only, except GetMixer().Mix, which the audio device's thread may call.
#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/ClipLibrary.h"
#include "engine/audio/Mixer.h"

#include <optional>
#include <string>
#include <string_view>

namespace cw {

class AudioListener;
class World;

class AudioSystem {
public:
    // ----- the mixer ------------------------------------------------------------------------
    // Tests read what played from GetPlayed(); the window's audio device calls Mix on it.
    static Mixer& GetMixer();

    // Without a device nothing calls Mix, so the mixer's clock is moved at the end of every frame
    // of `world` by the frame's real step: "is playing" follows real time, not the time scale.
    // The engine attaches its world, windowed ones too: a window whose audio device cannot be
    // opened still needs sounds to end. Attaching twice advances once.
    static void Attach(World& world);
    // Stops advancing the clock of `world`.
    static void Detach(World& world);
    static bool IsAttached(const World& world);
    // While an audio device pulls the mix, its Mix calls are the clock, so the frame hook must
    // not move the voices as well; AudioOutput turns this on when it opens and off when it closes.
    static void SetDeviceDriven(bool driven);
    static bool IsDeviceDriven();

    // ----- clips ----------------------------------------------------------------------------
    // The clip defined by assets/sounds/<name>.json (under the current Assets::Root()), built on
    // first use and kept; nullptr (logged once) when there is no definition or it is refused.
    static const AudioClip* FindClip(std::string_view name);
    // Whether a clip of that name exists or a definition file for it does (nothing is built).
    static bool HasDefinition(std::string_view name);
    // Why the definition of `name` was refused, once building it has been tried; empty otherwise.
    static std::optional<std::string> GetDefinitionError(std::string_view name);
    // Adds a clip built by code (tests, generated sounds); it wins over a file of the same name.
    static void AddClip(AudioClip clip);
    // The clips built so far (by this world and those sharing its shelf).
    static const ClipLibrary& GetLibrary();
    // Forgets every built clip, so rewritten definitions are read again.
    static void ReloadClips();

    // ----- listener -------------------------------------------------------------------------
    // The listener enabled most recently among those still enabled; nullptr when none.
    static AudioListener* GetListener();
    static void AddListener(AudioListener& listener);
    static void RemoveListener(AudioListener& listener);
};

}  // namespace cw
