// How a designer field's value is read from and written to JSON. One specialisation per kind of
// value; the registry derives every field's reader and writer from these at compile time.
#pragma once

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

// Implemented in Registry.cpp, used by the reference codecs.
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

// The whole numbers an enumeration's field takes, `first` to `last`. Declared once, where the
// type that has the field registers (`DeclareEnumRange(ImageType::Simple, ImageType::Filled)`);
// the enumeration's own declaration cannot say how far it goes.
struct EnumRange {
    long long first;
    long long last;
};
void DeclareEnumRange(std::type_index enumeration, EnumRange range);
// Nothing for an enumeration with no declared range.
std::optional<EnumRange> FindEnumRange(std::type_index enumeration);
template <class E>
void DeclareEnumRange(E first, E last) {
    static_assert(std::is_enum_v<E>);
    DeclareEnumRange(std::type_index(typeid(E)), EnumRange{static_cast<long long>(first), static_cast<long long>(last)});
}

// Written as its number. A number outside the declared range, or outside what the enumeration
// can hold when none is declared, is refused.
template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_enum_v<T>>> {
    static constexpr const char* kind = "enum";
    static Json Write(T v) { return static_cast<long long>(v); }
    static void Read(const Json& j, T& v, LoadContext&) {
        using U = std::underlying_type_t<T>;
        if (!j.is_number_integer()) throw FieldError("expected an enumeration value (a whole number), got " + Excerpt(j));
        if (j.is_number_unsigned() && j.get<unsigned long long>() > (unsigned long long)std::numeric_limits<long long>::max())
            throw FieldError("enumeration value " + Excerpt(j) + " is out of range");
        const long long n = j.get<long long>();
        if (const auto range = FindEnumRange(std::type_index(typeid(T)))) {
            if (n < range->first || n > range->last)
                throw FieldError("expected an enumeration value from " + std::to_string(range->first) + " to " +
                                 std::to_string(range->last) + ", got " + Excerpt(j));
        } else if (n < (long long)std::numeric_limits<U>::min() ||
                   (n > 0 && (unsigned long long)n > (unsigned long long)std::numeric_limits<U>::max())) {
            throw FieldError("enumeration value " + Excerpt(j) + " is out of range");
        }
        v = static_cast<T>(n);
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

// References to scene objects and components: "@Path", "@Path#Type", or null.
template <class T>
struct FieldCodec<Ref<T>> {
    static constexpr const char* kind = "reference";
    static Json Write(const Ref<T>& r) {
        T* target = r.Get();
        if (!target) return nullptr;
        if constexpr (std::is_same_v<T, SceneObject>) return ReferencePath(target, nullptr);
        else return ReferencePath(nullptr, target);
    }
    static void Read(const Json& j, Ref<T>& r, LoadContext& ctx) {
        if (j.is_null()) {
            r.Reset();
            return;
        }
        if (!j.is_string() || j.get<std::string>().empty() || j.get<std::string>()[0] != '@')
            throw FieldError("expected a reference \"@Path\" or null, got " + Excerpt(j));
        const std::string path = j.get<std::string>().substr(1);
        const TypeInfo* wanted = nullptr;
        if constexpr (!std::is_same_v<T, SceneObject>) wanted = TypeInfoOf<T>();
        Ref<T>* slot = &r;
        ctx.ResolveReference(path, wanted, [slot](SceneObject* o, Component* c) {
            if constexpr (std::is_same_v<T, SceneObject>) {
                (void)c;
                slot->Reset(o);
            } else {
                (void)o;
                slot->Reset(dynamic_cast<T*>(c));
            }
        });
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
