#pragma once
// The field kinds data supports. Plain values are read at once and throw a
// DataError naming what was expected and what was found; references register
// with the LoadContext and are assigned once the whole file is built.
// Included by field_traits.h; do not include directly.
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/object.h"

namespace eng {

namespace data_detail {
// "string \"fast\"", "number 3", "a list of 2"...: what a value is, for messages.
std::string Describe(const Json& j);
[[noreturn]] void ThrowExpected(const char* expected, const Json& got);
// Null or "" stand for "no reference".
inline bool IsNoReference(const Json& j) {
    return j.is_null() || (j.is_string() && j.get_ref<const std::string&>().empty());
}
std::string ComponentTypeName(const std::type_info& t);
std::string MissingComponent(const Object& o, const std::type_info& t);
void ReadBinding(const Json& j, OperationBinding& b, LoadContext& ctx);
Json WriteBinding(const OperationBinding& b, SaveContext& ctx);
} // namespace data_detail

#define ENG_PLAIN_FIELD(Type, Kind)                                 \
    template <>                                                     \
    struct FieldTraits<Type> {                                      \
        static constexpr FieldKind kind = FieldKind::Kind;          \
        static void Read(const Json& j, Type& v, LoadContext& ctx); \
        static Json Write(const Type& v, SaveContext& ctx);         \
    }

ENG_PLAIN_FIELD(int, Int);
ENG_PLAIN_FIELD(float, Float);
ENG_PLAIN_FIELD(double, Double);
ENG_PLAIN_FIELD(bool, Bool);
ENG_PLAIN_FIELD(std::string, String);
ENG_PLAIN_FIELD(glm::vec2, Vec2);
ENG_PLAIN_FIELD(glm::vec3, Vec3);
ENG_PLAIN_FIELD(glm::vec4, Vec4);
ENG_PLAIN_FIELD(Color, Color);
ENG_PLAIN_FIELD(glm::quat, Rotation); // Euler degrees [x, y, z], or {"w","x","y","z"}
ENG_PLAIN_FIELD(LayerMask, LayerMask); // uint32_t: ["Default", "Ground"], "Ground" or a number
ENG_PLAIN_FIELD(TemplateRef, TemplateRef);
ENG_PLAIN_FIELD(OperationBinding, Binding);

#undef ENG_PLAIN_FIELD

template <class E>
struct FieldTraits<E, std::enable_if_t<std::is_enum_v<E>>> {
    static constexpr FieldKind kind = FieldKind::Enum;
    static void Read(const Json& j, E& v, LoadContext&) {
        const auto& values = EnumNames<E>::Values();
        if (j.is_string()) {
            const auto& s = j.get_ref<const std::string&>();
            for (const auto& [e, n] : values)
                if (s == n) { v = e; return; }
        } else if (j.is_number_integer()) {
            const auto n = j.get<long long>();
            for (const auto& [e, name] : values)
                if (static_cast<long long>(e) == n) { v = e; return; }
        } else {
            data_detail::ThrowExpected("a name", j);
        }
        std::string names;
        for (const auto& [e, n] : values) names += (names.empty() ? "" : ", ") + std::string(n);
        throw DataError("unknown value " + j.dump() + " (one of: " + names + ")");
    }
    static Json Write(const E& v, SaveContext&) {
        for (const auto& [e, n] : EnumNames<E>::Values())
            if (e == v) return n;
        return static_cast<long long>(v);
    }
};

template <class T>
struct FieldTraits<std::vector<T>> {
    static constexpr FieldKind kind = FieldKind::List;
    static void Read(const Json& j, std::vector<T>& v, LoadContext& ctx) {
        if (!j.is_array()) data_detail::ThrowExpected("a list", j);
        // Sized before reading: pending references keep the addresses of the
        // elements until the file is complete.
        v.clear();
        v.resize(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            try {
                if constexpr (std::is_same_v<T, bool>) {
                    bool b = false;
                    FieldTraits<bool>::Read(j[i], b, ctx);
                    v[i] = b;
                } else {
                    FieldTraits<T>::Read(j[i], v[i], ctx);
                }
            } catch (DataError& e) {
                e.Prefix("item " + std::to_string(i) + ": ");
                throw;
            }
        }
    }
    static Json Write(const std::vector<T>& v, SaveContext& ctx) {
        Json out = Json::array();
        for (size_t i = 0; i < v.size(); ++i) {
            if constexpr (std::is_same_v<T, bool>) out.push_back(static_cast<bool>(v[i]));
            else out.push_back(FieldTraits<T>::Write(v[i], ctx));
        }
        return out;
    }
};

// Handle<Object> names an object; Handle<SomeComponent> the first component of
// that type on the named object.
template <class T>
struct FieldTraits<Handle<T>> {
    static constexpr FieldKind kind = std::is_same_v<T, Object> ? FieldKind::ObjectRef : FieldKind::ComponentRef;
    static void Read(const Json& j, Handle<T>& h, LoadContext& ctx) {
        h = Handle<T>();
        if (data_detail::IsNoReference(j)) return;
        Handle<T>* out = &h;
        ctx.ResolveLater(j, [out](Object& o, Component* exact) -> std::string {
            if constexpr (std::is_same_v<T, Object>) {
                *out = Handle<T>(&o);
                return {};
            } else {
                static_assert(std::is_base_of_v<Component, T>, "Handle fields name objects or components");
                T* c = exact ? dynamic_cast<T*>(exact) : o.GetComponent<T>();
                if (!c) return data_detail::MissingComponent(o, typeid(T));
                *out = Handle<T>(c);
                return {};
            }
        });
    }
    static Json Write(const Handle<T>& h, SaveContext& ctx) {
        if constexpr (std::is_same_v<T, Object>) return ctx.ObjectRef(h.Get());
        else return ctx.ComponentRef(h.Get());
    }
};

template <class T>
struct FieldTraits<AssetRef<T>> {
    static constexpr FieldKind kind = FieldKind::Asset;
    static void Read(const Json& j, AssetRef<T>& a, LoadContext& ctx) {
        a = AssetRef<T>();
        if (j.is_null()) return;
        if (!j.is_string()) data_detail::ThrowExpected("an asset name", j);
        a.name = j.get<std::string>();
        if (a.name.empty()) return;
        a.asset = ctx.Asset<T>(a.name);
    }
    static Json Write(const AssetRef<T>& a, SaveContext& ctx) { return ctx.AssetName(a); }
};

namespace data_detail {
// Values a copy may take over as they are: everything but references (to
// objects, components, operations), which must land inside the copy, and
// hand-made fields. Asset and template references keep the slow path: their
// names are remade on the way (a nameless one gets a key).
template <class M>
struct CopiesAsItStands {
    static constexpr FieldKind kind = FieldTraits<M>::kind;
    static constexpr bool value = kind == FieldKind::Int || kind == FieldKind::Float || kind == FieldKind::Double ||
                                  kind == FieldKind::Bool || kind == FieldKind::String || kind == FieldKind::Vec2 ||
                                  kind == FieldKind::Vec3 || kind == FieldKind::Vec4 || kind == FieldKind::Color ||
                                  kind == FieldKind::Rotation || kind == FieldKind::LayerMask ||
                                  kind == FieldKind::Enum;
};
template <class E>
struct CopiesAsItStands<std::vector<E>> : CopiesAsItStands<E> {};

// Values a parsed tree may read once and assign at every later build: the
// plain ones, and asset and template references too (the library never lets
// go of what it loaded, and the first build records what it named for the
// copies). References to objects and components differ from build to build.
template <class M>
struct ReadsOnce {
    static constexpr FieldKind kind = FieldTraits<M>::kind;
    static constexpr bool value =
        CopiesAsItStands<M>::value || kind == FieldKind::Asset || kind == FieldKind::TemplateRef;
};
template <class E>
struct ReadsOnce<std::vector<E>> : ReadsOnce<E> {};
} // namespace data_detail

} // namespace eng
