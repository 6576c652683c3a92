#pragma once
// Component type tests without dynamic_cast on every look-up. Each attached
// component carries a small dense id of its concrete class; for every type
// asked for, a table indexed by that id remembers whether the class is one
// and at what pointer offset. The first question about a class pays one
// dynamic_cast, later ones read the table. A failing dynamic_cast compares
// type names string by string up the class tree, and interface and lookup
// code asks for types most components are not.
#include <cstdint>
#include <typeinfo>
#include <vector>

namespace eng {

class Component;

namespace component_cast {

// The dense id of a concrete component class; new classes get the next id.
int IdOf(const std::type_info& concrete);

inline constexpr int32_t kUnknown = INT32_MIN;
inline constexpr int32_t kNotA = INT32_MIN + 1;

template <class T>
struct Table {
    static inline std::vector<int32_t> offsets;
};

template <class T>
[[gnu::noinline]] int32_t Learn(Component* c, int id) {
    std::vector<int32_t>& offsets = Table<T>::offsets;
    if (id >= static_cast<int>(offsets.size())) offsets.resize(static_cast<size_t>(id) + 1, kUnknown);
    T* t = dynamic_cast<T*>(c);
    // One class always sits at one offset from its Component base.
    const int32_t off = t ? static_cast<int32_t>(reinterpret_cast<char*>(t) - reinterpret_cast<char*>(c)) : kNotA;
    offsets[static_cast<size_t>(id)] = off;
    return off;
}

} // namespace component_cast

// dynamic_cast<T*>(c) for a component attached to an object (id >= 0); a
// component not attached yet falls back to the cast itself.
template <class T>
T* ComponentCast(Component* c, int concreteId) {
    if (concreteId < 0) return dynamic_cast<T*>(c);
    const std::vector<int32_t>& offsets = component_cast::Table<T>::offsets;
    int32_t off = static_cast<size_t>(concreteId) < offsets.size() ? offsets[static_cast<size_t>(concreteId)]
                                                                   : component_cast::kUnknown;
    if (off == component_cast::kUnknown) off = component_cast::Learn<T>(c, concreteId);
    if (off == component_cast::kNotA) return nullptr;
    return reinterpret_cast<T*>(reinterpret_cast<char*>(c) + off);
}

} // namespace eng
