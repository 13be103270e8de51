#include "engine/core/FieldCodec.h"

#include <map>
#include <mutex>

namespace cw {
namespace {

struct EnumRanges {
    std::mutex mutex;
    std::map<std::type_index, EnumRange> ranges;
};

// Built on first use: types declare their ranges while registering, before main.
EnumRanges& Ranges() {
    static EnumRanges r;
    return r;
}

}  // namespace

void DeclareEnumRange(std::type_index enumeration, EnumRange range) {
    EnumRanges& r = Ranges();
    std::lock_guard lock(r.mutex);
    r.ranges.insert_or_assign(enumeration, range);
}

std::optional<EnumRange> FindEnumRange(std::type_index enumeration) {
    EnumRanges& r = Ranges();
    std::lock_guard lock(r.mutex);
    const auto it = r.ranges.find(enumeration);
    if (it == r.ranges.end()) return std::nullopt;
    return it->second;
}

}  // namespace cw
