// The desktop's events as a recording writes them: each SDL event the game loop takes (keys,
// text, mouse, wheel, touch, gamepad, the window's focus, size and closing) as a small JSON
// object, and back. Only what the loop and the input source read is kept, timestamps included,
// so a replayed event goes down exactly the path the live one went.
#pragma once

#include "engine/core/FieldCodec.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <variant>

#include <SDL.h>

namespace cw {

// The window's size in points and its drawable in pixels, as the loop lays out with them.
struct WindowSizes {
    int windowWidth = 1280;
    int windowHeight = 720;
    int drawableWidth = 1280;
    int drawableHeight = 720;
    bool operator==(const WindowSizes&) const = default;
};

// One entry of a frame's list: an event, or the sizes the window had from then on.
using RecordedEvent = std::variant<SDL_Event, WindowSizes>;

class RecordedEventError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The JSON of an event, or none for one the loop does not use (a touch's mouse echo, a
// window event it ignores, an event kind no part of the game reads).
std::optional<Json> EncodeEvent(const SDL_Event& event);
Json EncodeSizes(const WindowSizes& sizes);
// Throws RecordedEventError saying what is wrong (unknown kind, a field missing or of the wrong
// kind, a value out of its range).
RecordedEvent DecodeEvent(const Json& json);

}  // namespace cw
