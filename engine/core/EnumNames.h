// The names of an enumeration's values and the numbers a file may give for it, declared once
// beside the enumeration. The one enumeration reader (FieldCodec.h) and the runner go by it:
// a file gives a value by name ("Filled") or by number (1), and a value is written back by name.
//
//     enum class FillShape { Horizontal, Vertical, FullCircle };
//     template <>
//     struct EnumNames<FillShape> {
//         static constexpr std::array<const char*, 3> names = {"Horizontal", "Vertical", "FullCircle"};
//     };
//
// names[i] is the value first + i (`static constexpr long long first = -1;` where the values do
// not start at 0). The numbers taken are those of the names unless the declaration gives a wider
// `static constexpr EnumRange range = {lowest, highest};` (for values kept as they are).
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>
#include <type_traits>

namespace cw {

// The whole numbers an enumeration's field takes, `first` to `last`.
struct EnumRange {
    long long first;
    long long last;
};

template <class E>
struct EnumNames;  // undefined: an enumeration without names reads numbers only

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires { EnumNames<E>::names; };

template <NamedEnum E>
constexpr long long FirstNamedValue() {
    if constexpr (requires { EnumNames<E>::first; }) return EnumNames<E>::first;
    else return 0;
}

template <NamedEnum E>
constexpr EnumRange NumbersOf() {
    if constexpr (requires { EnumNames<E>::range; }) {
        return EnumNames<E>::range;
    } else {
        return {FirstNamedValue<E>(), FirstNamedValue<E>() + static_cast<long long>(EnumNames<E>::names.size()) - 1};
    }
}

// The value's name; nullptr for a number without one.
template <NamedEnum E>
constexpr const char* EnumNameOf(E value) {
    const long long i = static_cast<long long>(value) - FirstNamedValue<E>();
    if (i < 0 || i >= static_cast<long long>(EnumNames<E>::names.size())) return nullptr;
    return EnumNames<E>::names[static_cast<std::size_t>(i)];
}

// The value with that name, if one has it.
template <NamedEnum E>
constexpr std::optional<E> EnumFromName(std::string_view name) {
    for (std::size_t i = 0; i < EnumNames<E>::names.size(); ++i)
        if (name == EnumNames<E>::names[i]) return static_cast<E>(FirstNamedValue<E>() + static_cast<long long>(i));
    return std::nullopt;
}

}  // namespace cw
