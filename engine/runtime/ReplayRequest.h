// The game asking the program that hosts it to show a recording (a kept run) in its window: the
// host says it can (a window is open), the game asks between frames, and the host takes the
// request after the frame and plays the file with an engine of its own, then hands back.
#pragma once

#include <filesystem>
#include <optional>

namespace cw {

class World;

class ReplayRequest {
public:
    // The host of `world` can show recordings (a window is open), or no longer can.
    static void SetHosted(World& world, bool hosted);
    // Whether the current world's host can show a recording.
    static bool IsHosted();
    // Asks for `file` to be shown after this frame. False (nothing asked) without a host.
    static bool Ask(const std::filesystem::path& file);
    // The host takes the request of `world`, if any.
    static std::optional<std::filesystem::path> Take(World& world);
};

}  // namespace cw
