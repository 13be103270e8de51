// Fuzzes the reader of the stored key bindings ("Fire1=G,LeftControl|RightTrigger;Run=|X"): any
// text reads as some bindings (what cannot be read is described, never thrown), no key or pad
// button drives two actions, and what it read writes back and reads again the same.
#include "engine/input/InputBindings.h"

#include <cstdio>
#include <cstdlib>
#include <set>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> problems;
    const cw::InputBindings read =
        cw::InputBindings::FromText(std::string_view(reinterpret_cast<const char*>(data), size), &problems);
    std::set<cw::KeyCode> keys;
    std::set<cw::PadButton> buttons;
    for (const cw::InputAction& action : read.Actions()) {
        for (const cw::KeyCode key : action.keys)
            if (!keys.insert(key).second) {
                std::fprintf(stderr, "a key drives two actions\n");
                std::abort();
            }
        for (const cw::PadButton button : action.padButtons)
            if (!buttons.insert(button).second) {
                std::fprintf(stderr, "a pad button drives two actions\n");
                std::abort();
            }
    }
    std::vector<std::string> again;
    if (!(cw::InputBindings::FromText(read.ToText(), &again) == read) || !again.empty()) {
        std::fprintf(stderr, "the bindings do not read back as written\n");
        std::abort();
    }
    return 0;
}
