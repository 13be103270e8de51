// Lets a flag that the ads service's worker thread writes and the screens read on the main thread
// be a registered field: an atomic bool reads and writes as a plain JSON true or false.
#pragma once

#include <atomic>

#include "engine/core/FieldCodec.h"

namespace cw {

template <>
struct FieldCodec<std::atomic<bool>> {
    static constexpr const char* kind = "bool";
    static Json Write(const std::atomic<bool>& v) { return v.load(); }
    static void Read(const Json& j, std::atomic<bool>& v, LoadContext& ctx) {
        bool plain = false;
        FieldCodec<bool>::Read(j, plain, ctx);
        v.store(plain);
    }
};

}  // namespace cw
