/*
 * Holds the parts of field reading that need no template: the table of declared enumeration
 * ranges, the enumeration reader and the reference reader. Types declare ranges into the table,
 * and the enum codec consults it only for enumerations without names. Both readers throw
 * FieldError for a value they cannot take.
 */
#include "engine/core/FieldCodec.h"

#include "engine/core/SceneObject.h"

#include <map>
#include <mutex>

namespace cw {
namespace {

// The mutex guards every access to the map.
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
    // A later declaration for the same enumeration replaces the earlier one.
    r.ranges.insert_or_assign(enumeration, range);
}

std::optional<EnumRange> FindEnumRange(std::type_index enumeration) {
    EnumRanges& r = Ranges();
    std::lock_guard lock(r.mutex);
    const auto it = r.ranges.find(enumeration);
    if (it == r.ranges.end()) return std::nullopt;
    // Returned by value, so the caller holds nothing inside the map once the lock is released.
    return it->second;
}

// With names Horizontal, Vertical, Radial360 and first 0, "Vertical" gives 1. Numbers are checked
// against `numbers` alone, so a wider range admits values that have no name. Fractional types such
// as 1.0 are refused.
long long ReadEnumValue(const Json& j, const char* const* names, std::size_t count, long long first, EnumRange numbers) {
    if (j.is_string()) {
        const std::string& text = j.get_ref<const std::string&>();
        for (std::size_t i = 0; i < count; ++i)
            if (text == names[i]) return first + static_cast<long long>(i);
    } else if (j.is_number_integer()) {
        if (j.is_number_unsigned()) {
            const auto u = j.get<unsigned long long>();
            // A negative `last` is ruled out first, since cast to unsigned it would become a huge
            // limit.
            if (numbers.last >= 0 && u <= static_cast<unsigned long long>(numbers.last) && static_cast<long long>(u) >= numbers.first)
                return static_cast<long long>(u);
        } else if (const auto n = j.get<long long>(); n >= numbers.first && n <= numbers.last) {
            return n;
        }
    }
    std::string expected;
    // With a count of 0 `names` may be null; neither loop touches it then.
    for (std::size_t i = 0; i < count; ++i) expected += std::string(i == 0 ? "one of " : ", ") + names[i];
    expected += std::string(count ? " or " : "") + "a whole number from " + std::to_string(numbers.first) + " to " +
                std::to_string(numbers.last);
    throw FieldError("expected " + expected + ", got " + Excerpt(j));
}

std::string ReferencePath(const SceneObject* object, const Component* component) {
    // The component wins when both are given.
    if (component) return Reference::To(*component).ToString();
    if (object) return Reference::To(*object).ToString();
    return {};
}

ReferenceTarget ReadReferenceValue(const Json& value, const TypeInfo* wanted, LoadContext& ctx) {
    if (value.is_null()) return {};
    std::string why;
    std::optional<Reference> ref;
    // `why` stays empty for a value that is not a text, so the message then has no bracketed
    // reason.
    if (value.is_string()) ref = Reference::Parse(value.get_ref<const std::string&>(), &why);
    if (!ref) throw FieldError("expected a reference \"@Path\" or null, got " + Excerpt(value) + (why.empty() ? "" : " (" + why + ")"));
    return ctx.ReadReference(*ref, wanted);
}

}  // namespace cw
