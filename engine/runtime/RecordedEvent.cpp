/*
 * Translates SDL events and window sizes to small JSON objects and back. Writing is a switch on
 * the SDL type that yields nothing for an event it does not keep; reading picks a branch by the
 * "type" text and passes the fields through checking helpers, which throw at the first bad one.
 * Both directions share the window event table, and the type and key texts written in one half
 * must match those read in the other.
 */
#include "engine/runtime/RecordedEvent.h"

#include <cstring>
#include <limits>

namespace cw {
namespace {

// The window events the loop acts on, by the names a recording gives them.
constexpr struct {
    // Writing looks a row up by its code and reading by its name, so one row serves both ways.
    // Changing a name makes recordings that hold the old one refused.
    Uint8 code;
    const char* name;
} kWindowEvents[] = {
    {SDL_WINDOWEVENT_CLOSE, "close"},         {SDL_WINDOWEVENT_FOCUS_LOST, "focus_lost"},
    {SDL_WINDOWEVENT_FOCUS_GAINED, "focus_gained"}, {SDL_WINDOWEVENT_MINIMIZED, "minimized"},
    {SDL_WINDOWEVENT_HIDDEN, "hidden"},       {SDL_WINDOWEVENT_RESTORED, "restored"},
    {SDL_WINDOWEVENT_MAXIMIZED, "maximized"}, {SDL_WINDOWEVENT_SHOWN, "shown"},
    {SDL_WINDOWEVENT_SIZE_CHANGED, "size_changed"}, {SDL_WINDOWEVENT_EXPOSED, "exposed"},
    {SDL_WINDOWEVENT_LEAVE, "leave"},
};

// Gives null for a code outside the table, which EncodeEvent takes as the sign to leave the event
// out.
const char* WindowEventName(Uint8 code) {
    for (const auto& w : kWindowEvents)
        if (w.code == code) return w.name;
    return nullptr;
}

// --- reading, each field checked -----------------------------------------------------------------

[[noreturn]] void Refuse(const std::string& why) { throw RecordedEventError(why); }

// The reference points into `j`, so it lives no longer than the object passed in. A key whose
// value is null counts as present here and fails later, at the caller's check of its kind.
const Json& Field(const Json& j, const char* key) {
    const auto it = j.find(key);
    if (it == j.end()) Refuse(std::string("the event has no \"") + key + "\"");
    return *it;
}

// Both bounds are inclusive, and a number written with a fraction, such as 3.0, is refused.
// Callers cast the result to narrower SDL types, so the bounds they pass are what keeps those
// casts from changing the value.
long long Whole(const Json& j, const char* key, long long low, long long high) {
    const Json& v = Field(j, key);
    if (!v.is_number_integer()) Refuse(std::string("\"") + key + "\" must be a whole number");
    // An unsigned number too big for long long would turn negative: 18446744073709551615 would
    // read as -1 and pass for a mouse position. It becomes high + 1 instead, which the range check
    // below refuses. This needs `high` to be below the largest long long.
    const long long value = v.is_number_unsigned() && v.get<unsigned long long>() > std::numeric_limits<long long>::max()
                                ? high + 1
                                : v.get<long long>();
    if (value < low || value > high)
        Refuse(std::string("\"") + key + "\" must be from " + std::to_string(low) + " to " + std::to_string(high));
    return value;
}

// Takes whole numbers as well as fractions, so 1 and 1.0 are both accepted.
float Number(const Json& j, const char* key, float low, float high) {
    const Json& v = Field(j, key);
    if (!v.is_number()) Refuse(std::string("\"") + key + "\" must be a number");
    const double value = v.get<double>();
    // Compared as a double, before narrowing: 2.00000001 is refused for a limit of 2, though as a
    // float it would round to exactly 2. The negated form also refuses NaN, for which both
    // comparisons are false.
    if (!(value >= low && value <= high))
        Refuse(std::string("\"") + key + "\" must be from " + std::to_string(low) + " to " + std::to_string(high));
    return float(value);
}

// Only JSON's own true and false pass; 0 and 1 are refused.
bool Flag(const Json& j, const char* key) {
    const Json& v = Field(j, key);
    if (!v.is_boolean()) Refuse(std::string("\"") + key + "\" must be true or false");
    return v.get<bool>();
}

// SDL's event timestamps are 32-bit milliseconds, so this is the largest one that fits the field.
constexpr long long kMaxMs = std::numeric_limits<Uint32>::max();
// Bounds mouse positions, movements and wheel steps alike, on both sides of zero. It is small
// enough to be exact as a float, which the precise wheel value relies on.
constexpr long long kMaxPoint = 1'000'000;
constexpr long long kMaxSize = 65'535;

}  // namespace

// --- writing -------------------------------------------------------------------------------------

std::optional<Json> EncodeEvent(const SDL_Event& e) {
    // Each "type" text written below is compared by DecodeEvent, so a new kind needs a branch
    // there too, or its recording cannot be read back.
    switch (e.type) {
        case SDL_QUIT: return Json{{"type", "quit"}};
        case SDL_WINDOWEVENT: {
            const char* name = WindowEventName(e.window.event);
            // No name means the window event is not in the table, so it is dropped here rather
            // than written in a form the reader would refuse.
            if (!name) return std::nullopt;
            return Json{{"type", "window"}, {"event", name}};
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // The key is kept by its scancode, its physical place; the layout's key symbol is not
            // written, so a decoded event does not carry it.
            return Json{{"type", e.type == SDL_KEYDOWN ? "key_down" : "key_up"},
                        {"scancode", int(e.key.keysym.scancode)},
                        {"repeat", e.key.repeat != 0},
                        {"mod", int(e.key.keysym.mod)}};
        case SDL_TEXTINPUT: return Json{{"type", "text"}, {"text", std::string(e.text.text)}};
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID) return std::nullopt;  // the finger events have it
            return Json{{"type", e.type == SDL_MOUSEBUTTONDOWN ? "mouse_down" : "mouse_up"},
                        {"button", int(e.button.button)},
                        {"x", e.button.x},
                        {"y", e.button.y},
                        {"ms", e.button.timestamp}};
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) return std::nullopt;
            return Json{{"type", "mouse_motion"}, {"x", e.motion.x}, {"y", e.motion.y}, {"dx", e.motion.xrel}, {"dy", e.motion.yrel}};
        case SDL_MOUSEWHEEL:
            if (e.wheel.which == SDL_TOUCH_MOUSEID) return std::nullopt;
            // The whole and the precise steps are both kept, since a smooth wheel can send a
            // fraction whose whole part is 0.
            return Json{{"type", "wheel"},
                        {"y", e.wheel.y},
                        {"precise_y", e.wheel.preciseY},
                        {"flipped", e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED}};
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION:
            return Json{{"type", e.type == SDL_FINGERDOWN ? "finger_down" : e.type == SDL_FINGERUP ? "finger_up" : "finger_motion"},
                        {"finger", e.tfinger.fingerId},
                        {"x", e.tfinger.x},
                        {"y", e.tfinger.y},
                        {"dx", e.tfinger.dx},
                        {"dy", e.tfinger.dy},
                        {"ms", e.tfinger.timestamp}};
        // For an added pad SDL gives a device index, while the other pad events carry an instance
        // id. The two are different numbers, hence the separate keys "device" and "pad".
        case SDL_CONTROLLERDEVICEADDED: return Json{{"type", "pad_added"}, {"device", e.cdevice.which}};
        case SDL_CONTROLLERDEVICEREMOVED: return Json{{"type", "pad_removed"}, {"pad", e.cdevice.which}};
        case SDL_CONTROLLERAXISMOTION:
            return Json{{"type", "pad_axis"}, {"pad", e.caxis.which}, {"axis", int(e.caxis.axis)}, {"value", e.caxis.value}};
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            return Json{{"type", e.type == SDL_CONTROLLERBUTTONDOWN ? "pad_down" : "pad_up"},
                        {"pad", e.cbutton.which},
                        {"button", int(e.cbutton.button)}};
        default: return std::nullopt;
    }
}

Json EncodeSizes(const WindowSizes& s) {
    // Each inner pair starts with a number, so the JSON library makes it an array such as [1280,
    // 720]; a pair that starts with a text becomes a key and its value.
    return Json{{"type", "sizes"},
                {"window", {s.windowWidth, s.windowHeight}},
                {"drawable", {s.drawableWidth, s.drawableHeight}}};
}

// --- reading -------------------------------------------------------------------------------------

RecordedEvent DecodeEvent(const Json& j) {
    // Checked first, so that an array or a plain value gets this message and not one about a
    // missing "type".
    if (!j.is_object()) Refuse("an event is a JSON object");
    const Json& typeJson = Field(j, "type");
    if (!typeJson.is_string()) Refuse("\"type\" must be a text");
    const std::string type = typeJson.get<std::string>();

    // Handled ahead of the SDL kinds because it returns the other alternative of the variant and
    // needs no SDL_Event.
    if (type == "sizes") {
        // Checks both numbers before it writes either output: [1280, 720] is stored, while [1280,
        // 0] and [1280.5, 720] throw.
        const auto pair = [&](const char* key, int& w, int& h) {
            const Json& v = Field(j, key);
            if (!v.is_array() || v.size() != 2 || !v[0].is_number_integer() || !v[1].is_number_integer())
                Refuse(std::string("\"") + key + "\" must be [width, height]");
            const long long a = v[0].get<long long>();
            const long long b = v[1].get<long long>();
            // A number too big for long long has turned negative by now, so the lower bound
            // refuses it too.
            if (a < 1 || b < 1 || a > kMaxSize || b > kMaxSize)
                Refuse(std::string("\"") + key + "\" must hold sizes from 1 to " + std::to_string(kMaxSize));
            w = int(a);
            h = int(b);
        };
        WindowSizes s;
        pair("window", s.windowWidth, s.windowHeight);
        pair("drawable", s.drawableWidth, s.drawableHeight);
        return s;
    }

    // Each branch below sets the type and the fields its recording holds. What is not recorded,
    // such as the window's id, has to be supplied by whoever needs it.
    SDL_Event e{};
    if (type == "quit") {
        e.type = SDL_QUIT;
    } else if (type == "window") {
        const Json& name = Field(j, "event");
        if (!name.is_string()) Refuse("\"event\" must be a text");
        e.type = SDL_WINDOWEVENT;
        bool known = false;
        for (const auto& w : kWindowEvents)
            if (name.get<std::string>() == w.name) {
                e.window.event = w.code;
                known = true;
            }
        // An unknown name throws instead of being skipped, so a misspelt event cannot silently
        // drop out of a replay.
        if (!known) Refuse("\"" + name.get<std::string>() + "\" is not a window event a recording holds");
    } else if (type == "key_down" || type == "key_up") {
        e.type = type == "key_down" ? SDL_KEYDOWN : SDL_KEYUP;
        // SDL states press or release twice, in the type and in `state`; both are set so that code
        // reading either one agrees.
        e.key.state = type == "key_down" ? SDL_PRESSED : SDL_RELEASED;
        // The upper bound is SDL's count less one, which keeps the cast inside the scancode range.
        e.key.keysym.scancode = SDL_Scancode(Whole(j, "scancode", 0, SDL_NUM_SCANCODES - 1));
        e.key.repeat = Flag(j, "repeat") ? 1 : 0;
        e.key.keysym.mod = Uint16(Whole(j, "mod", 0, 0xFFFF));
    } else if (type == "text") {
        const Json& text = Field(j, "text");
        if (!text.is_string()) Refuse("\"text\" must be a text");
        const std::string t = text.get<std::string>();
        // The limit is in bytes, not characters: "é" takes two in UTF-8. One byte of SDL's fixed
        // buffer is left for the terminator, and a NUL inside would cut the text short for a
        // reader of the C string.
        if (t.size() >= sizeof(e.text.text) || t.find('\0') != std::string::npos)
            Refuse("\"text\" holds at most " + std::to_string(sizeof(e.text.text) - 1) + " bytes and no NUL");
        e.type = SDL_TEXTINPUT;
        // The extra byte copies the terminator, which the size check above left room for.
        std::memcpy(e.text.text, t.c_str(), t.size() + 1);
    } else if (type == "mouse_down" || type == "mouse_up") {
        e.type = type == "mouse_down" ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.state = type == "mouse_down" ? SDL_PRESSED : SDL_RELEASED;
        // SDL numbers mouse buttons from 1, the left one, so 0 is refused.
        e.button.button = Uint8(Whole(j, "button", 1, 255));
        e.button.x = Sint32(Whole(j, "x", -kMaxPoint, kMaxPoint));
        e.button.y = Sint32(Whole(j, "y", -kMaxPoint, kMaxPoint));
        e.button.timestamp = Uint32(Whole(j, "ms", 0, kMaxMs));
        // The click count is not recorded, so each replayed press or release counts as a single
        // click.
        e.button.clicks = 1;
    } else if (type == "mouse_motion") {
        e.type = SDL_MOUSEMOTION;
        e.motion.x = Sint32(Whole(j, "x", -kMaxPoint, kMaxPoint));
        e.motion.y = Sint32(Whole(j, "y", -kMaxPoint, kMaxPoint));
        e.motion.xrel = Sint32(Whole(j, "dx", -kMaxPoint, kMaxPoint));
        e.motion.yrel = Sint32(Whole(j, "dy", -kMaxPoint, kMaxPoint));
    } else if (type == "wheel") {
        e.type = SDL_MOUSEWHEEL;
        e.wheel.y = Sint32(Whole(j, "y", -kMaxPoint, kMaxPoint));
        e.wheel.preciseY = Number(j, "precise_y", -float(kMaxPoint), float(kMaxPoint));
        e.wheel.direction = Flag(j, "flipped") ? SDL_MOUSEWHEEL_FLIPPED : SDL_MOUSEWHEEL_NORMAL;
    } else if (type == "finger_down" || type == "finger_up" || type == "finger_motion") {
        e.type = type == "finger_down" ? SDL_FINGERDOWN : type == "finger_up" ? SDL_FINGERUP : SDL_FINGERMOTION;
        const Json& finger = Field(j, "finger");
        // Checked for its kind only, with no range, because the id is just a label that ties one
        // finger's events together.
        if (!finger.is_number_integer()) Refuse("\"finger\" must be a whole number");
        e.tfinger.fingerId = finger.get<SDL_FingerID>();
        // Touch positions are fractions of the window, normally 0 to 1; the wider limits admit a
        // finger somewhat outside it, such as -0.02.
        e.tfinger.x = Number(j, "x", -1.0f, 2.0f);
        e.tfinger.y = Number(j, "y", -1.0f, 2.0f);
        e.tfinger.dx = Number(j, "dx", -2.0f, 2.0f);
        e.tfinger.dy = Number(j, "dy", -2.0f, 2.0f);
        e.tfinger.timestamp = Uint32(Whole(j, "ms", 0, kMaxMs));
    } else if (type == "pad_added") {
        e.type = SDL_CONTROLLERDEVICEADDED;
        e.cdevice.which = Sint32(Whole(j, "device", 0, std::numeric_limits<Sint32>::max()));
    } else if (type == "pad_removed") {
        e.type = SDL_CONTROLLERDEVICEREMOVED;
        e.cdevice.which = Sint32(Whole(j, "pad", 0, std::numeric_limits<Sint32>::max()));
    } else if (type == "pad_axis") {
        e.type = SDL_CONTROLLERAXISMOTION;
        e.caxis.which = Sint32(Whole(j, "pad", 0, std::numeric_limits<Sint32>::max()));
        e.caxis.axis = Uint8(Whole(j, "axis", 0, SDL_CONTROLLER_AXIS_MAX - 1));
        // The full range of a signed 16-bit axis, which is not symmetric: -32768 is valid and
        // 32768 is refused.
        e.caxis.value = Sint16(Whole(j, "value", -32768, 32767));
    } else if (type == "pad_down" || type == "pad_up") {
        e.type = type == "pad_down" ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
        e.cbutton.state = type == "pad_down" ? SDL_PRESSED : SDL_RELEASED;
        e.cbutton.which = Sint32(Whole(j, "pad", 0, std::numeric_limits<Sint32>::max()));
        e.cbutton.button = Uint8(Whole(j, "button", 0, SDL_CONTROLLER_BUTTON_MAX - 1));
    } else {
        // Refuse throws, so the return below is reached only with an event whose type was set by
        // one of the branches.
        Refuse("\"" + type + "\" is not an event kind a recording holds");
    }
    return e;
}

}  // namespace cw
