// A running 64-bit digest (FNV-1a) of what a frame would draw: two frames with equal signatures
// show the same picture, so the second need not be drawn.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <type_traits>

namespace cw::gl {

class FrameSignature {
public:
    void AddBytes(const void* data, std::size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) {
            value ^= bytes[i];
            value *= 0x100000001b3ull;
        }
    }
    // Plain values (numbers, enums, pointers, glm vectors and matrices) by their bytes.
    template <class T>
    void Add(const T& v) {
        static_assert(std::is_trivially_copyable_v<T>, "add plain values; texts through AddText");
        AddBytes(&v, sizeof v);
    }
    void AddText(std::string_view text) {
        Add(text.size());
        AddBytes(text.data(), text.size());
    }
    std::uint64_t Value() const { return value; }

private:
    std::uint64_t value = 0xcbf29ce484222325ull;
};

}  // namespace cw::gl
