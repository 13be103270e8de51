// Handle to a collider in a PhysicsWorld. A removed collider's handle goes stale and never
// names a later collider, so a component may keep its id past the collider's removal.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

namespace cw {

struct ColliderId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;  // 0 = no collider

    constexpr bool IsValid() const { return generation != 0; }
    constexpr std::uint64_t Packed() const { return (std::uint64_t{generation} << 32) | index; }
    friend constexpr bool operator==(ColliderId, ColliderId) = default;
};

}  // namespace cw

template <>
struct std::hash<cw::ColliderId> {
    std::size_t operator()(cw::ColliderId id) const noexcept { return std::hash<std::uint64_t>{}(id.Packed()); }
};
