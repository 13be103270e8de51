/*
 * Reads the game's declaration of buttons, axes and pointer and pad roles from JSON, and keeps the
 * one in force for the whole process. FromJson fills an InputActions through Reader, whose failed
 * checks throw SceneError, so a caller gets a complete declaration or an exception. Declared reads
 * the file on first need and Declare puts another declaration in its place; both publish through
 * one shared Declaration, whose mutex orders the writers while readers usually need just its
 * atomic pointer. Replaced declarations are kept, so pointers from FindButton and FindAxis on them
 * outlive the change.
 */
#include "engine/input/InputActions.h"

#include "engine/core/Log.h"
#include "engine/scene/Assets.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <memory>
#include <mutex>
#include <set>

namespace cw {
namespace {

// Reads one declaration, each complaint naming the file and the field.
class Reader {
public:
    explicit Reader(std::string file) : file(std::move(file)) {}

    // The checks below rely on this not returning: Array, for one, dereferences its pointer right
    // after the null test.
    [[noreturn]] void Fail(const std::string& field, const std::string& problem) const {
        throw SceneError(file + ": " + field + ": " + problem);
    }

    // The result points into `object` and is good only as long as that lives. A field present with
    // a JSON null gives a non-null pointer, so it meets the caller's type check instead of
    // counting as absent.
    const Json* Optional(const Json& object, const char* key) const {
        auto it = object.find(key);
        return it == object.end() ? nullptr : &*it;
    }

    const Json& Array(const Json& object, const char* key, const std::string& field) const {
        const Json* value = Optional(object, key);
        if (!value) Fail(field, "is missing");
        if (!value->is_array()) Fail(field, "must be an array");
        return *value;
    }

    // Callers pass a null Json for a missing field, so missing, mistyped and empty names all end
    // in the same complaint.
    std::string Name(const Json& value, const std::string& field) const {
        if (!value.is_string() || value.get<std::string>().empty()) Fail(field, "must be a name (a non-empty string)");
        return value.get<std::string>();
    }

    // An absent list gives an empty one; the first bad entry throws, named by its place, such as
    // buttons[2].keys[0]. `parse` returns an empty optional for a name it does not know. Repeats
    // are let through here; FromJson's `claim` refuses them where they matter.
    template <class T, class Parse>
    std::vector<T> Codes(const Json& object, const char* key, const std::string& field, Parse parse, const char* what) const {
        std::vector<T> codes;
        const Json* list = Optional(object, key);
        if (!list) return codes;
        if (!list->is_array()) Fail(field + "." + key, "must be an array of " + std::string(what) + " names");
        for (std::size_t i = 0; i < list->size(); ++i) {
            const std::string at = field + "." + key + "[" + std::to_string(i) + "]";
            const auto code = (*list)[i].is_string() ? parse((*list)[i].get<std::string>()) : std::nullopt;
            if (!code) Fail(at, "not a " + std::string(what) + ": " + (*list)[i].dump());
            codes.push_back(*code);
        }
        return codes;
    }

    // Runs before an object's fields are read, since it also establishes that this is an object at
    // all. Refusing unknown fields makes a misspelt optional one fail, where it would otherwise
    // look merely absent.
    void OnlyKeys(const Json& object, const std::string& field, std::initializer_list<const char*> known) const {
        if (!object.is_object()) Fail(field, "must be an object");
        for (auto it = object.begin(); it != object.end(); ++it)
            if (std::none_of(known.begin(), known.end(), [&](const char* k) { return it.key() == k; }))
                Fail(field + "." + it.key(), "is not a field here");
    }

private:
    std::string file;
};

// Narrower than KeyCodeFromName: a keyboard key's name is valid there but gives nothing here, so
// Codes refuses it in a "mouse" list.
std::optional<KeyCode> MouseButtonOf(std::string_view name) {
    const auto key = KeyCodeFromName(name);
    if (key && (*key == KeyCode::Mouse0 || *key == KeyCode::Mouse1 || *key == KeyCode::Mouse2)) return key;
    return std::nullopt;
}

std::string ListNames(const auto& list) {
    std::string out;
    for (const auto& item : list) out += (out.empty() ? "" : ", ") + item.name;
    return out;
}

// The mutex guards everything but `current`, which is also read without it.
struct Declaration {
    std::mutex mutex;
    // Null until a declaration is read or declared, and never null again after that. It points at
    // an element of `kept`, whose unique_ptrs keep the object in place when the vector grows.
    std::atomic<const InputActions*> current{nullptr};
    std::vector<std::unique_ptr<const InputActions>> kept;  // every declaration made, for references to stay valid
    std::string error;                // why the last reading failed
    std::filesystem::path errorRoot;  // and from which assets folder
};

Declaration& TheDeclaration() {
    static Declaration d;
    return d;
}

}  // namespace

// Null for an unknown name. The pointer is into this object's own vector, so it lasts as long as
// the object is neither changed nor destroyed.
const DeclaredButton* InputActions::FindButton(std::string_view name) const {
    for (const auto& b : buttons)
        if (b.name == name) return &b;
    return nullptr;
}

const DeclaredAxis* InputActions::FindAxis(std::string_view name) const {
    for (const auto& a : axes)
        if (a.name == name) return &a;
    return nullptr;
}

std::string InputActions::ButtonNames() const { return ListNames(buttons); }
std::string InputActions::AxisNames() const { return ListNames(axes); }

// The order matters: buttons and axes come first because the pointer and pad sections refer to
// them by name and are checked against what `out` holds by then.
InputActions InputActions::FromJson(const Json& doc, const std::string& file) {
    const Reader r(file);
    r.OnlyKeys(doc, "(the file)", {"buttons", "axes", "pointer", "pad", "whilePlaying"});
    InputActions out;
    std::set<std::string, std::less<>> names;      // buttons and axes share one name space
    std::set<std::string, std::less<>> actions;    // and so do the bound actions (buttons, ends)
    std::set<KeyCode> boundKeys;
    std::set<PadButton> boundPads;
    // Reserves an action's name and its keys and pad buttons across the whole file. If a button
    // lists a key and a later axis end lists it too, the end fails at its own .keys field; the
    // same key twice within one list fails as well. Mouse lists are not passed in, so buttons may
    // share a mouse button.
    const auto claim = [&](const std::string& field, const std::string& action, const auto& keys, const auto& pads) {
        if (!actions.insert(action).second) r.Fail(field + ".name", "'" + action + "' is declared twice");
        for (const KeyCode k : keys)
            if (!boundKeys.insert(k).second)
                r.Fail(field + ".keys", std::string(KeyCodeName(k)) + " already drives another action");
        for (const PadButton p : pads)
            if (!boundPads.insert(p).second)
                r.Fail(field + ".pad", std::string(PadButtonName(p)) + " already drives another action");
    };

    const Json& buttons = r.Array(doc, "buttons", "buttons");
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        const std::string field = "buttons[" + std::to_string(i) + "]";
        r.OnlyKeys(buttons[i], field, {"name", "keys", "mouse", "pad"});
        DeclaredButton b;
        b.name = r.Name(buttons[i].value("name", Json()), field + ".name");
        if (!names.insert(b.name).second) r.Fail(field + ".name", "'" + b.name + "' is declared twice");
        b.keys = r.Codes<KeyCode>(buttons[i], "keys", field, KeyCodeFromName, "key");
        b.mouse = r.Codes<KeyCode>(buttons[i], "mouse", field, MouseButtonOf, "mouse button (Mouse0, Mouse1, Mouse2)");
        b.pad = r.Codes<PadButton>(buttons[i], "pad", field, PadButtonFromName, "pad button");
        // Must come before the move below, which empties `b`.
        claim(field, b.name, b.keys, b.pad);
        out.buttons.push_back(std::move(b));
    }

    const Json& axes = r.Array(doc, "axes", "axes");
    for (std::size_t i = 0; i < axes.size(); ++i) {
        const std::string field = "axes[" + std::to_string(i) + "]";
        r.OnlyKeys(axes[i], field, {"name", "clamped", "ends"});
        DeclaredAxis a;
        a.name = r.Name(axes[i].value("name", Json()), field + ".name");
        if (!names.insert(a.name).second) r.Fail(field + ".name", "'" + a.name + "' is declared twice");
        if (const Json* clamped = r.Optional(axes[i], "clamped")) {
            if (!clamped->is_boolean()) r.Fail(field + ".clamped", "must be true or false");
            a.clamped = clamped->get<bool>();
        }
        // Ends are optional: an axis without them is moved only by the amounts the input sources
        // report.
        if (r.Optional(axes[i], "ends")) {
            const Json& ends = r.Array(axes[i], "ends", field + ".ends");
            for (std::size_t j = 0; j < ends.size(); ++j) {
                const std::string endField = field + ".ends[" + std::to_string(j) + "]";
                r.OnlyKeys(ends[j], endField, {"name", "direction", "keys", "pad"});
                DeclaredAxisEnd e;
                e.name = r.Name(ends[j].value("name", Json()), endField + ".name");
                const Json direction = ends[j].value("direction", Json());
                // The type test comes first so that get<int> runs only on integers; 1.0 and "1"
                // are both refused.
                if (!direction.is_number_integer() || (direction.get<int>() != 1 && direction.get<int>() != -1))
                    r.Fail(endField + ".direction", "must be 1 or -1");
                // Input's sampling adds this number for each held end, so holding two opposite
                // ends gives 1 - 1 = 0.
                e.direction = direction.get<int>();
                e.keys = r.Codes<KeyCode>(ends[j], "keys", endField, KeyCodeFromName, "key");
                e.pad = r.Codes<PadButton>(ends[j], "pad", endField, PadButtonFromName, "pad button");
                // The axis's own name is already in `names`, so an end cannot reuse it either.
                if (names.count(e.name)) r.Fail(endField + ".name", "'" + e.name + "' is already a button or an axis");
                claim(endField, e.name, e.keys, e.pad);
                a.ends.push_back(std::move(e));
            }
        }
        out.axes.push_back(std::move(a));
    }
    for (const auto& b : out.buttons)
        if (std::any_of(out.axes.begin(), out.axes.end(), [&](const DeclaredAxis& a) {
                return std::any_of(a.ends.begin(), a.ends.end(), [&](const DeclaredAxisEnd& e) { return e.name == b.name; });
            }))
            r.Fail("axes", "an end is named '" + b.name + "' as a button is");

    const auto axisName = [&](const Json& value, const std::string& field) {
        const std::string name = r.Name(value, field);
        if (!out.FindAxis(name)) r.Fail(field, "no axis named '" + name + "' (declared: " + out.AxisNames() + ")");
        return name;
    };
    const auto buttonName = [&](const Json& value, const std::string& field) {
        const std::string name = r.Name(value, field);
        if (!out.FindButton(name)) r.Fail(field, "no button named '" + name + "' (declared: " + out.ButtonNames() + ")");
        return name;
    };
    // Leaves x and y untouched when the field is absent. When present it must name two declared
    // axes, x first.
    const auto axisPair = [&](const Json& object, const char* key, const std::string& field, std::string& x, std::string& y) {
        const Json* pair = r.Optional(object, key);
        if (!pair) return;
        const std::string at = field + "." + key;
        if (!pair->is_array() || pair->size() != 2) r.Fail(at, "must be [x axis, y axis]");
        x = axisName((*pair)[0], at + "[0]");
        y = axisName((*pair)[1], at + "[1]");
    };

    if (const Json* pointer = r.Optional(doc, "pointer")) {
        r.OnlyKeys(*pointer, "pointer", {"look", "click", "rightButton", "wheel"});
        axisPair(*pointer, "look", "pointer", out.pointer.lookX, out.pointer.lookY);
        if (const Json* v = r.Optional(*pointer, "click")) out.pointer.click = buttonName(*v, "pointer.click");
        if (const Json* v = r.Optional(*pointer, "rightButton")) out.pointer.rightButton = buttonName(*v, "pointer.rightButton");
        if (const Json* v = r.Optional(*pointer, "wheel")) out.pointer.wheel = axisName(*v, "pointer.wheel");
    }
    if (const Json* pad = r.Optional(doc, "pad")) {
        r.OnlyKeys(*pad, "pad", {"leftStick", "rightStickLook"});
        axisPair(*pad, "leftStick", "pad", out.pad.leftX, out.pad.leftY);
        axisPair(*pad, "rightStickLook", "pad", out.pad.rightX, out.pad.rightY);
    }
    if (const Json* playing = r.Optional(doc, "whilePlaying")) {
        r.OnlyKeys(*playing, "whilePlaying", {"keys", "pad"});
        // These codes do not go through `claim`, so they may repeat ones that drive an action.
        out.playKeys = r.Codes<KeyCode>(*playing, "keys", "whilePlaying", KeyCodeFromName, "key");
        out.playPad = r.Codes<PadButton>(*playing, "pad", "whilePlaying", PadButtonFromName, "pad button");
    }
    return out;
}

InputActions InputActions::Load(const std::string& relative) { return FromJson(*Assets::LoadJson(relative), relative); }

// Once a declaration exists this is a single atomic read. Until then callers queue on the mutex,
// and one of them reads the file.
const InputActions& InputActions::Declared() {
    Declaration& d = TheDeclaration();
    // The acquire pairs with the release stores below: a thread that sees the pointer also sees
    // the finished object behind it.
    if (const InputActions* current = d.current.load(std::memory_order_acquire)) return *current;
    static const InputActions none;
    std::lock_guard lock(d.mutex);
    // Looked at again because another thread may have published a declaration while this one
    // waited for the lock.
    if (const InputActions* current = d.current.load(std::memory_order_acquire)) return *current;
    // A failure is tried again only from another assets folder: it is logged once per folder.
    const std::filesystem::path root = Assets::Root();
    // After a failure under folder A, further calls under A return the empty declaration without
    // touching the file; once the root is B, the file is read again.
    if (!d.error.empty() && d.errorRoot == root) return none;
    try {
        // Runs with the mutex held, so nothing Load calls may come back to Declared or Declare
        // before one is published: the mutex is not recursive. If Load throws, `kept` gains
        // nothing.
        d.kept.push_back(std::make_unique<const InputActions>(Load()));
    } catch (const std::exception& e) {
        d.error = e.what();
        d.errorRoot = root;
        Log::Error(std::string("Input: the game's actions cannot be read: ") + e.what());
        return none;
    }
    d.error.clear();
    // Published last, when the object is complete and owned by `kept`.
    d.current.store(d.kept.back().get(), std::memory_order_release);
    return *d.kept.back();
}

std::string InputActions::DeclarationError() {
    // Forces the first reading, so that an empty result means success and not "not tried yet". It
    // has to precede the lock, because Declared may take the same mutex.
    Declared();
    Declaration& d = TheDeclaration();
    std::lock_guard lock(d.mutex);
    return d.error;
}

// With `current` set here, Declared no longer reads the file. References obtained earlier stay
// valid but keep showing the old declaration, so callers should ask Declared again to see the new
// one.
void InputActions::Declare(InputActions actions) {
    Declaration& d = TheDeclaration();
    std::lock_guard lock(d.mutex);
    d.error.clear();
    d.kept.push_back(std::make_unique<const InputActions>(std::move(actions)));
    d.current.store(d.kept.back().get(), std::memory_order_release);
}

}  // namespace cw
