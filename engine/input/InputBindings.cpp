/*
 * Holds each action's keys and pad buttons in one list and looks up, rebinds, saves and restores
 * them. The declaration is turned into a shared default set, and a fresh object starts as a copy
 * of it. Saving writes only the actions that differ from that set, and loading lays them back over
 * a fresh copy, so a text means the same only against the same declaration. Rebinding and loading
 * both take a control away from other actions when one claims it, so a lookup by control can stop
 * at the first match.
 */
#include "engine/input/InputBindings.h"

#include "engine/input/InputActions.h"

#include <algorithm>
#include <memory>
#include <mutex>

namespace cw {
namespace {

template <class T>
bool Contains(const std::vector<T>& list, T value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

template <class T>
void Erase(std::vector<T>& list, T value) {
    list.erase(std::remove(list.begin(), list.end(), value), list.end());
}

// Empty pieces are kept: "a;;b" gives "a", "" and "b", and an empty text gives one empty piece, so
// callers check for emptiness themselves. The pieces are views into `text` and must not outlive
// it.
std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find(separator, start);
        parts.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return parts;
}

template <class T, class NameOf>
std::string JoinNames(const std::vector<T>& list, NameOf nameOf) {
    std::string out;
    for (const T& item : list) {
        if (!out.empty()) out += ',';
        out += nameOf(item);
    }
    return out;
}

}  // namespace

// The order built here is the order of Actions() and of the saved text. A button's declared mouse
// list is not copied, so rebinding and saving do not touch it; an axis without ends adds no
// action.
InputBindings::InputBindings(DefaultsTag, const InputActions& declared) {
    for (const DeclaredButton& b : declared.buttons) actions.push_back({b.name, b.keys, b.pad});
    for (const DeclaredAxis& a : declared.axes)
        for (const DeclaredAxisEnd& e : a.ends) actions.push_back({e.name, e.keys, e.pad});
}

// Built again whenever the declaration changes; every one built is kept, so a reference to the
// defaults stays valid.
const InputBindings& InputBindings::Defaults() {
    struct Cache {
        std::mutex mutex;
        const InputActions* declaration = nullptr;
        // Held by pointer so that growing the vector moves only the pointers, never the bindings
        // callers refer to.
        std::vector<std::unique_ptr<const InputBindings>> built;
    };
    static Cache cache;
    // Fetched before the lock is taken, so a first read of the declaration's file does not happen
    // while this mutex is held.
    const InputActions& declared = InputActions::Declared();
    std::lock_guard lock(cache.mutex);
    // Comparing addresses is enough to notice a new declaration, because earlier ones stay alive
    // and their addresses are not reused.
    if (cache.declaration != &declared) {
        cache.built.push_back(std::unique_ptr<const InputBindings>(new InputBindings(DefaultsTag{}, declared)));
        cache.declaration = &declared;
    }
    return *cache.built.back();
}

const InputAction* InputBindings::Find(std::string_view action) const {
    for (const auto& a : actions)
        if (a.name == action) return &a;
    return nullptr;
}

// The pointer leads into `actions`, so it holds only while no action is added or removed; the
// callers here change just the lists inside an action.
InputAction* InputBindings::FindMutable(std::string_view action) {
    for (auto& a : actions)
        if (a.name == action) return &a;
    return nullptr;
}

bool InputBindings::IsActionName(std::string_view action) { return Defaults().Find(action) != nullptr; }

bool InputBindings::IsReservedKey(KeyCode key) {
    // Going back, moving between buttons, pressing one, fullscreen; and the mouse, which looks,
    // fires and zooms by itself.
    return key == KeyCode::Escape || key == KeyCode::Tab || key == KeyCode::Return || key == KeyCode::F11 ||
           key == KeyCode::Mouse0 || key == KeyCode::Mouse1 || key == KeyCode::Mouse2 || key == KeyCode::None;
}

bool InputBindings::IsReservedPadButton(PadButton button) {
    return button == PadButton::B || button == PadButton::Back || button == PadButton::Start;
}

// With Fire on F and Dash on G and H, binding G to Fire leaves Dash with H, reports Dash in
// `losers` and gives Fire only G. An action that loses its last key stays in the list with none.
bool InputBindings::BindKey(std::string_view action, KeyCode key, std::vector<std::string>* losers) {
    InputAction* target = FindMutable(action);
    // Both refusals come before the first change, so a false result leaves every action as it was.
    if (!target || IsReservedKey(key)) return false;
    for (auto& other : actions) {
        // The target is skipped because its list is replaced below, and it must not be reported as
        // losing a key it keeps.
        if (&other == target || !Contains(other.keys, key)) continue;
        Erase(other.keys, key);
        if (losers) losers->push_back(other.name);
    }
    target->keys = {key};
    return true;
}

// Works as BindKey does, on the pad buttons alone: the action's keys stay as they are.
bool InputBindings::BindPadButton(std::string_view action, PadButton button, std::vector<std::string>* losers) {
    InputAction* target = FindMutable(action);
    if (!target || IsReservedPadButton(button)) return false;
    for (auto& other : actions) {
        if (&other == target || !Contains(other.padButtons, button)) continue;
        Erase(other.padButtons, button);
        if (losers) losers->push_back(other.name);
    }
    target->padButtons = {button};
    return true;
}

std::optional<std::string> InputBindings::ActionOfKey(KeyCode key) const {
    for (const auto& a : actions)
        if (Contains(a.keys, key)) return a.name;
    return std::nullopt;
}

std::optional<std::string> InputBindings::ActionOfPadButton(PadButton button) const {
    for (const auto& a : actions)
        if (Contains(a.padButtons, button)) return a.name;
    return std::nullopt;
}

// --- saving ----------------------------------------------------------------------------------------

std::string InputBindings::ToText() const {
    std::string out;
    for (const auto& a : actions) {
        // The comparison covers the order of the controls too, so the same keys in another order
        // count as a change. An action stripped of everything is written as "Dash=|", which keeps
        // it empty on loading instead of giving it the defaults back.
        const InputAction* standard = Defaults().Find(a.name);
        if (standard && *standard == a) continue;
        if (!out.empty()) out += ';';
        out += a.name + '=' + JoinNames(a.keys, [](KeyCode k) { return std::string(KeyCodeName(k)); }) + '|' +
               JoinNames(a.padButtons, [](PadButton b) { return std::string(PadButtonName(b)); });
    }
    return out;
}

InputBindings InputBindings::FromText(std::string_view text, std::vector<std::string>* problems) {
    const auto problem = [&](std::string what) {
        if (problems) problems->push_back(std::move(what));
    };
    // Starts as a copy of the defaults, so it also tells which action names exist.
    InputBindings result;
    if (text.empty()) return result;

    // First what each saved action says, then the saved keys taken from the actions left at their
    // defaults, so a key moved to another action is not read back twice.
    std::vector<InputAction> saved;
    for (const std::string_view entry : Split(text, ';')) {
        if (entry.empty()) continue;
        const std::size_t equals = entry.find('=');
        // The bar is searched from the equals sign on, so a bar that stands only before it does
        // not count and the entry is reported as malformed.
        const std::size_t bar = entry.find('|', equals == std::string_view::npos ? 0 : equals);
        if (equals == std::string_view::npos || bar == std::string_view::npos) {
            problem("'" + std::string(entry) + "' is not action=keys|pad buttons");
            continue;
        }
        const std::string name(entry.substr(0, equals));
        if (!result.Find(name)) {
            problem("there is no action named '" + name + "'");
            continue;
        }
        if (std::any_of(saved.begin(), saved.end(), [&](const InputAction& a) { return a.name == name; })) {
            problem("'" + name + "' is given twice; the first stays");
            continue;
        }
        InputAction action{name, {}, {}};
        // `member` picks the keys or the pad buttons, so one check serves both. It sees only
        // entries already read, which is why the earlier entry keeps a control that two of them
        // name.
        const auto taken = [&](auto member, auto value) {
            return std::any_of(saved.begin(), saved.end(), [&](const InputAction& a) { return Contains(a.*member, value); });
        };
        // In "Shoot=G,LeftControl|RightTrigger" the equals sign is at 5 and the bar at 19, so the
        // 13 characters from 6 are the keys.
        const std::string_view keys = entry.substr(equals + 1, bar - equals - 1);
        // Without this check an empty list would yield one empty name and be reported as a
        // problem.
        if (!keys.empty())
            for (const std::string_view keyName : Split(keys, ',')) {
                const auto key = KeyCodeFromName(keyName);
                // A reserved key stays only where it always was (as the declaration gives it).
                if (!key || (IsReservedKey(*key) && !Contains(Defaults().Find(name)->keys, *key))) {
                    problem("'" + std::string(keyName) + "' cannot drive " + name);
                } else if (taken(&InputAction::keys, *key) || Contains(action.keys, *key)) {
                    problem(std::string(keyName) + " is saved for two actions; " + name + " goes without it");
                } else {
                    action.keys.push_back(*key);
                }
            }
        const std::string_view pads = entry.substr(bar + 1);
        if (!pads.empty())
            for (const std::string_view padName : Split(pads, ',')) {
                const auto pad = PadButtonFromName(padName);
                if (!pad || (IsReservedPadButton(*pad) && !Contains(Defaults().Find(name)->padButtons, *pad))) {
                    problem("'" + std::string(padName) + "' cannot drive " + name);
                } else if (taken(&InputAction::padButtons, *pad) || Contains(action.padButtons, *pad)) {
                    problem(std::string(padName) + " is saved for two actions; " + name + " goes without it");
                } else {
                    action.padButtons.push_back(*pad);
                }
            }
        // Kept even if some or all of its names were refused: the action then has what remained,
        // not its defaults.
        saved.push_back(std::move(action));
    }

    // Each name was found in `result` before it was saved, so the lookup cannot fail here.
    for (const InputAction& s : saved) *result.FindMutable(s.name) = s;
    for (InputAction& a : result.actions) {
        // Saved actions are passed over: they were kept apart while reading, and erasing here
        // would strip them of their own controls.
        if (std::any_of(saved.begin(), saved.end(), [&](const InputAction& s) { return s.name == a.name; })) continue;
        for (const InputAction& s : saved) {
            for (const KeyCode k : s.keys) Erase(a.keys, k);
            for (const PadButton b : s.padButtons) Erase(a.padButtons, b);
        }
    }
    return result;
}

}  // namespace cw
