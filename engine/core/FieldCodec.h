// How a designer field's value is read from and written to JSON. One specialisation per kind of
// value; the registry derives every field's reader and writer from these at compile time.
#pragma once

#include "engine/core/EnumNames.h"
#include "engine/core/LoadContext.h"
#include "engine/core/Object.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

namespace cw {

using Json = nlohmann::json;

class SceneObject;
class Component;
struct TypeInfo;

template <class T, class Enable = void>
struct FieldCodec;  // undefined: a field of this type needs a codec

// The printed reference to `component` when given, else to `object`; empty for neither.
std::string ReferencePath(const SceneObject* object, const Component* component);
template <class T>
const TypeInfo* TypeInfoOf();

// A JSON number as a float; one beyond the float range is refused, never turned into infinity.
inline float ReadFloat(const Json& j) {
    if (!j.is_number()) throw FieldError("expected a number, got " + Excerpt(j));
    if (std::abs(j.get<double>()) > double(std::numeric_limits<float>::max()))
        throw FieldError("the number " + Excerpt(j) + " is beyond the range of a 32-bit float");
    return float(j.get<double>());
}

template <>
struct FieldCodec<bool> {
    static constexpr const char* kind = "bool";
    static Json Write(bool v) { return v; }
    static void Read(const Json& j, bool& v, LoadContext&) {
        if (!j.is_boolean()) throw FieldError("expected true or false, got " + Excerpt(j));
        v = j.get<bool>();
    }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static constexpr const char* kind = "int";
    static Json Write(T v) { return v; }
    static void Read(const Json& j, T& v, LoadContext&) {
        if (j.is_number_unsigned() && j.get<unsigned long long>() > (unsigned long long)std::numeric_limits<long long>::max())
            throw FieldError("integer " + Excerpt(j) + " is out of range");
        long long wide = 0;
        if (j.is_number_integer()) {
            wide = j.get<long long>();
        } else if (j.is_number_float() && std::floor(j.get<double>()) == j.get<double>() &&
                   std::abs(j.get<double>()) < 9.2e18) {
            wide = (long long)j.get<double>();  // whole and inside long long: exact
        } else {
            throw FieldError("expected a whole number, got " + Excerpt(j));
        }
        if (wide < (long long)std::numeric_limits<T>::min() ||
            (wide > 0 && (unsigned long long)wide > (unsigned long long)std::numeric_limits<T>::max()))
            throw FieldError("integer " + Excerpt(j) + " is out of range");
        v = T(wide);
    }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static constexpr const char* kind = "float";
    static Json Write(T v) { return double(v); }
    static void Read(const Json& j, T& v, LoadContext&) {
        if (!j.is_number()) throw FieldError("expected a number, got " + Excerpt(j));
        // Beyond the field's range the value would be stored as infinity and read back as null.
        if (std::abs(j.get<double>()) > double(std::numeric_limits<T>::max()))
            throw FieldError("the number " + Excerpt(j) + " is beyond the range of a " +
                             (sizeof(T) == sizeof(float) ? "32-bit float" : "double"));
        v = T(j.get<double>());
    }
};

// A range for an enumeration that has no names beside it yet (EnumNames.h), declared where the
// type with the field registers: `DeclareEnumRange(Mode::First, Mode::Last)`. Without either, a
// file may give any number the enumeration can hold.
void DeclareEnumRange(std::type_index enumeration, EnumRange range);
std::optional<EnumRange> FindEnumRange(std::type_index enumeration);
template <class E>
void DeclareEnumRange(E first, E last) {
    static_assert(std::is_enum_v<E>);
    DeclareEnumRange(std::type_index(typeid(E)), EnumRange{static_cast<long long>(first), static_cast<long long>(last)});
}

// The one reader of enumeration values: one of `names` (names[i] standing for first + i), or a
// whole number within `numbers`. Throws FieldError listing what it takes.
long long ReadEnumValue(const Json& j, const char* const* names, std::size_t count, long long first, EnumRange numbers);

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_enum_v<T>>> {
    static constexpr const char* kind = "enum";
    static Json Write(T v) {
        if constexpr (NamedEnum<T>)
            if (const char* name = EnumNameOf(v)) return name;
        return static_cast<long long>(v);
    }
    static void Read(const Json& j, T& v, LoadContext&) {
        if constexpr (NamedEnum<T>) {
            const auto& names = EnumNames<T>::names;
            v = static_cast<T>(ReadEnumValue(j, names.data(), names.size(), FirstNamedValue<T>(), NumbersOf<T>()));
        } else {
            using U = std::underlying_type_t<T>;
            EnumRange numbers{static_cast<long long>(std::numeric_limits<U>::min()),
                              static_cast<unsigned long long>(std::numeric_limits<U>::max()) >
                                      static_cast<unsigned long long>(std::numeric_limits<long long>::max())
                                  ? std::numeric_limits<long long>::max()
                                  : static_cast<long long>(std::numeric_limits<U>::max())};
            if (const auto declared = FindEnumRange(std::type_index(typeid(T)))) numbers = *declared;
            v = static_cast<T>(ReadEnumValue(j, nullptr, 0, 0, numbers));
        }
    }
};

template <>
struct FieldCodec<std::string> {
    static constexpr const char* kind = "text";
    static Json Write(const std::string& v) { return v; }
    static void Read(const Json& j, std::string& v, LoadContext&) {
        if (!j.is_string()) throw FieldError("expected a text, got " + Excerpt(j));
        v = j.get<std::string>();
    }
};

template <int N>
struct VecCodec {
    using V = glm::vec<N, float, glm::defaultp>;
    static Json Write(const V& v) {
        Json a = Json::array();
        for (int i = 0; i < N; ++i) a.push_back(v[i]);
        return a;
    }
    static void Read(const Json& j, V& v, LoadContext&) {
        if (!j.is_array() || j.size() != N) throw FieldError("expected an array of " + std::to_string(N) + " numbers, got " + Excerpt(j));
        for (int i = 0; i < N; ++i) {
            if (!j[i].is_number()) throw FieldError("expected numbers in " + Excerpt(j));
            v[i] = ReadFloat(j[i]);
        }
    }
};
template <> struct FieldCodec<glm::vec2> : VecCodec<2> { static constexpr const char* kind = "vec2"; };
template <> struct FieldCodec<glm::vec3> : VecCodec<3> { static constexpr const char* kind = "vec3"; };
template <> struct FieldCodec<glm::vec4> : VecCodec<4> { static constexpr const char* kind = "vec4"; };

template <class T>
struct FieldCodec<std::vector<T>> {
    static constexpr const char* kind = "array";
    static Json Write(const std::vector<T>& v) {
        Json a = Json::array();
        for (const auto& e : v) a.push_back(FieldCodec<T>::Write(e));
        return a;
    }
    static void Read(const Json& j, std::vector<T>& v, LoadContext& ctx) {
        if (!j.is_array()) throw FieldError("expected an array, got " + Excerpt(j));
        v.clear();
        v.resize(j.size());
        for (std::size_t i = 0; i < j.size(); ++i) {
            try {
                FieldCodec<T>::Read(j[i], v[i], ctx);
            } catch (const FieldError& e) {
                throw FieldError("entry " + std::to_string(i) + ": " + e.what());
            }
        }
    }
};

// References to scene objects and components (Reference.h), or null.
ReferenceTarget ReadReferenceValue(const Json& value, const TypeInfo* wanted, LoadContext& ctx);

template <class T>
struct FieldCodec<Ref<T>> {
    static constexpr const char* kind = "reference";
    static Json Write(const Ref<T>& r) {
        T* target = r.Get();
        if (!target) return nullptr;
        return Reference::To(*target).ToString();
    }
    static void Read(const Json& j, Ref<T>& r, LoadContext& ctx) {
        const TypeInfo* wanted = nullptr;
        if constexpr (!std::is_same_v<T, SceneObject>) wanted = TypeInfoOf<T>();
        const ReferenceTarget target = ReadReferenceValue(j, wanted, ctx);
        if constexpr (std::is_same_v<T, SceneObject>) r.Reset(target.object);
        else r.Reset(dynamic_cast<T*>(target.component));
    }
};

// Data assets shared between scenes: "asset:data/GameData.json" or null.
template <class T>
struct FieldCodec<std::shared_ptr<T>, std::enable_if_t<std::is_base_of_v<Object, T>>> {
    static constexpr const char* kind = "asset";
    static Json Write(const std::shared_ptr<T>& a);
    static void Read(const Json& j, std::shared_ptr<T>& a, LoadContext& ctx) {
        if (j.is_null()) {
            a.reset();
            return;
        }
        if (!j.is_string() || j.get<std::string>().rfind("asset:", 0) != 0)
            throw FieldError("expected an asset \"asset:folder/file.json\" or null, got " + Excerpt(j));
        auto loaded = ctx.LoadAsset(j.get<std::string>().substr(6), TypeInfoOf<T>());
        a = std::dynamic_pointer_cast<T>(loaded);
        if (loaded && !a) throw FieldError("asset " + Excerpt(j) + " is of another type");
    }
};

// Where an asset came from, so it can be written back as "asset:...".
class Asset : public Object {
public:
    const std::string& GetAssetPath() const { return assetPath; }
    void SetAssetPath(std::string path) { assetPath = std::move(path); }

    // Once every field of the file is read: an asset fills in what it derives from them (throws
    // FieldError when they do not fit together).
    virtual void OnLoaded() {}

private:
    std::string assetPath;
};

template <class T>
Json FieldCodec<std::shared_ptr<T>, std::enable_if_t<std::is_base_of_v<Object, T>>>::Write(const std::shared_ptr<T>& a) {
    if (!a) return nullptr;
    if (auto* asset = dynamic_cast<const Asset*>(a.get())) return "asset:" + asset->GetAssetPath();
    return "asset:?";
}

}  // namespace cw
