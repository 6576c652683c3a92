#pragma once
// The registry of component types that scene data can name: a factory, an
// execution order, named fields and button-bindable operations per type.
// Registering a type is a few lines beside it:
//
//   ENG_REGISTER_COMPONENT(GameController, 0) {
//       type.Field("currentLevel", &GameController::currentLevel)
//           .Field("slowMoManager", &GameController::slowMoManager) // Handle<SlowMoManager>
//           .Operation("StartGame", &GameController::StartGame);
//   }
//
// Field kinds follow the member's C++ type through FieldTraits<T> (field_traits.h):
// int, float, double, bool, std::string, glm vectors, Color, glm::quat (as Euler
// degrees), std::vector<T>, LayerMask (uint32_t: every unsigned 32-bit member is
// read as a mask), registered enums (ENG_REGISTER_ENUM), Handle<Object>,
// Handle<SomeComponent>, TemplateRef, AssetRef<T> and OperationBinding.
// "type" and "enabled" are a component's own keys in data and cannot be field
// names; a type name registered twice stops the program at start-up.
//
// Registration runs from static initialisers: libraries holding registered types
// must be linked whole (CMake: $<LINK_LIBRARY:WHOLE_ARCHIVE,lib>).
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/core/component.h"
#include "engine/data/field_kind.h"

namespace eng {

class LoadContext;
class SaveContext;

using Json = nlohmann::json;

struct FieldInfo {
    std::string name;
    FieldKind kind = FieldKind::Custom;
    // Throws DataError (data_error.h) with a message naming the problem; the
    // loader adds the file, object path and field name.
    std::function<void(Component&, const Json&, LoadContext&)> read;
    std::function<Json(const Component&, SaveContext&)> write;
    // Set for fields whose value copies as it stands (no reference to remap
    // into the copy): a live copy assigns it instead of writing it out and
    // reading it back, which gives the same value (every plain kind comes
    // back exact) at a fraction of the cost. Empty: write, then read.
    std::function<void(Component& into, const Component& from)> copy;
    // Set for those and for asset and template references: the value read
    // from data once (checked as read would check it), then assigned at every
    // build of a parsed tree. A scene is rebuilt at every level load; its
    // values never change.
    std::function<std::shared_ptr<const void>(const Json&, LoadContext&)> prepare;
    std::function<void(Component&, const void* prepared)> assign;
};

struct OperationInfo {
    std::string name;
    std::function<void(Component&)> call;
};

struct TypeInfo {
    std::string name;
    int executionOrder = 0;
    std::function<std::unique_ptr<Component>()> create;
    std::vector<FieldInfo> fields;
    std::vector<OperationInfo> operations;
    // True when a component is of this type (or derives from it); set by
    // Registration. Types added by hand match by their typeName only.
    std::function<bool(const Component&)> isInstance;

    bool Matches(const Component& c) const { return isInstance ? isInstance(c) : c.typeName() == name; }

    const FieldInfo* FindField(std::string_view n) const {
        for (auto& f : fields)
            if (f.name == n) return &f;
        return nullptr;
    }
    const OperationInfo* FindOperation(std::string_view n) const {
        for (auto& o : operations)
            if (o.name == n) return &o;
        return nullptr;
    }
};

class TypeRegistry {
public:
    static TypeRegistry& Global();
    TypeInfo& Add(std::string name, int executionOrder, std::function<std::unique_ptr<Component>()> create);
    const TypeInfo* Find(std::string_view name) const;
    // The registered type of a live component: by its typeName, or, for one
    // added in code, by its C++ type; null for a type data cannot name.
    const TypeInfo* TypeOf(const Component& c) const;
    // The registered type of C++ type t, or null.
    const TypeInfo* FindCpp(std::type_index t) const;
    void BindCpp(std::type_index t, TypeInfo& info) { byCpp_[t] = &info; }
    std::vector<std::string> Names() const;
    // Creates a component of the named type with its type info set.
    std::unique_ptr<Component> Create(std::string_view name) const;
    // A readable name of T for messages: its registered name, else its C++ name.
    template <class T>
    std::string NameOf() const {
        if (const TypeInfo* t = FindCpp(typeid(T))) return t->name;
        return CppName(typeid(T));
    }
    static std::string CppName(const std::type_info& t);

private:
    std::map<std::string, std::unique_ptr<TypeInfo>, std::less<>> types_;
    std::unordered_map<std::type_index, TypeInfo*> byCpp_;
};

template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    template <class M>
    TypeBuilder& Field(std::string name, M T::*member);
    // A field whose value, once read, must pass `check`: it answers "" for a
    // good value, else what is wrong, which stops the load as a located error
    // (for values the type's own reading cannot refuse: a level below 1, a
    // mesh name nothing draws).
    template <class M, class Check>
    TypeBuilder& Field(std::string name, M T::*member, Check check);

    TypeBuilder& Operation(std::string name, void (T::*fn)()) {
        info_.operations.push_back({std::move(name), [fn](Component& c) { (static_cast<T&>(c).*fn)(); }});
        return *this;
    }
    // A field read and written by hand (for values that are not plain members).
    TypeBuilder& Custom(FieldInfo f) {
        info_.fields.push_back(std::move(f));
        return *this;
    }
    TypeInfo& info() { return info_; }

private:
    TypeInfo& info_;
};

template <class T>
struct Registration {
    Registration(const char* name, int order, void (*fields)(TypeBuilder<T>&)) {
        TypeInfo& info = TypeRegistry::Global().Add(name, order, [] { return std::unique_ptr<Component>(new T()); });
        info.isInstance = [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; };
        TypeRegistry::Global().BindCpp(typeid(T), info);
        TypeBuilder<T> b(info);
        fields(b);
    }
};

} // namespace eng

#include "engine/data/data_error.h"
#include "engine/data/field_traits.h"

namespace eng {
namespace data_detail {
template <class M>
std::shared_ptr<const void> PrepareValue(const Json& j, LoadContext& ctx) {
    auto v = std::make_shared<M>();
    FieldTraits<M>::Read(j, *v, ctx);
    return v;
}
} // namespace data_detail

template <class T>
template <class M>
TypeBuilder<T>& TypeBuilder<T>::Field(std::string name, M T::*member) {
    // A component's own keys in data; a field of that name could never be set.
    if (name == "type" || name == "enabled")
        throw std::logic_error(info_.name + ": a field cannot be named \"" + name + "\"");
    FieldInfo f;
    f.name = std::move(name);
    f.kind = FieldTraits<M>::kind;
    f.read = [member](Component& c, const Json& j, LoadContext& ctx) {
        FieldTraits<M>::Read(j, static_cast<T&>(c).*member, ctx);
    };
    f.write = [member](const Component& c, SaveContext& ctx) {
        return FieldTraits<M>::Write(static_cast<const T&>(c).*member, ctx);
    };
    if constexpr (data_detail::CopiesAsItStands<M>::value)
        f.copy = [member](Component& into, const Component& from) {
            static_cast<T&>(into).*member = static_cast<const T&>(from).*member;
        };
    if constexpr (data_detail::ReadsOnce<M>::value) {
        f.prepare = &data_detail::PrepareValue<M>; // one per value type, not per field
        f.assign = [member](Component& c, const void* prepared) {
            static_cast<T&>(c).*member = *static_cast<const M*>(prepared);
        };
    }
    info_.fields.push_back(std::move(f));
    return *this;
}

template <class T>
template <class M, class Check>
TypeBuilder<T>& TypeBuilder<T>::Field(std::string name, M T::*member, Check check) {
    Field(std::move(name), member);
    FieldInfo& f = info_.fields.back();
    auto read = std::move(f.read);
    f.read = [read = std::move(read), member, check](Component& c, const Json& j, LoadContext& ctx) {
        read(c, j, ctx);
        if (std::string wrong = check(static_cast<const T&>(c).*member); !wrong.empty()) throw DataError(wrong);
    };
    if (f.prepare) {
        auto prepare = std::move(f.prepare);
        f.prepare = [prepare = std::move(prepare), check](const Json& j, LoadContext& ctx) {
            std::shared_ptr<const void> v = prepare(j, ctx);
            if (std::string wrong = check(*static_cast<const M*>(v.get())); !wrong.empty()) throw DataError(wrong);
            return v;
        };
    }
    return *this;
}

// The check of an integer field that must lie from `least` to `most`.
inline auto InRange(int least, int most) {
    return [least, most](int v) {
        return v >= least && v <= most ? std::string()
                                       : "must be from " + std::to_string(least) + " to " + std::to_string(most) +
                                             ", not " + std::to_string(v);
    };
}
} // namespace eng

#define ENG_REGISTER_COMPONENT(Type, Order)                                                     \
    static void EngRegisterFields_##Type(::eng::TypeBuilder<Type>& type);                       \
    [[maybe_unused]] static const ::eng::Registration<Type> engRegistration_##Type{#Type, Order, \
                                                                                 &EngRegisterFields_##Type}; \
    static void EngRegisterFields_##Type([[maybe_unused]] ::eng::TypeBuilder<Type>& type)

// Static libraries drop object files nothing refers to, and with them the
// registrations inside. An engine module's registration file therefore defines
// a link anchor, which the executable (app/engine_link.cpp) and the tests that
// load its types from data refer to:
//   ENG_LINK_ANCHOR(Ui)            in engine/ui/ui_registration.cpp
//   ENG_USE_LINK_ANCHOR(Ui);       at namespace scope in the user's file, then
//   EngLinkAnchor_Ui();            called once (e.g. from main)
#define ENG_LINK_ANCHOR(Name) extern "C" void EngLinkAnchor_##Name() {}
#define ENG_USE_LINK_ANCHOR(Name) extern "C" void EngLinkAnchor_##Name()
