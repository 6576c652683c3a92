#include "engine/data/registry.h"

#include <cxxabi.h>

#include <cstdlib>

namespace eng {

TypeRegistry& TypeRegistry::Global() {
    static TypeRegistry registry;
    // Components made in code (AddComponent<T>) get their registered name and
    // execution order too, so first frames run in the same order as in data.
    static const bool hooked = [] {
        Component::SetTypeInfoHook([](Component& c) {
            if (const TypeInfo* t = registry.FindCpp(typeid(c))) c.SetTypeInfo(t->name, t->executionOrder);
        });
        return true;
    }();
    (void)hooked;
    return registry;
}

TypeInfo& TypeRegistry::Add(std::string name, int executionOrder, std::function<std::unique_ptr<Component>()> create) {
    // Two types of one name would make data ambiguous; registration runs at
    // start-up, so this stops the program with the name in the message.
    if (types_.count(name)) throw std::logic_error("component type \"" + name + "\" registered twice");
    auto info = std::make_unique<TypeInfo>();
    info->name = name;
    info->executionOrder = executionOrder;
    info->create = std::move(create);
    TypeInfo& ref = *info;
    types_.emplace(std::move(name), std::move(info));
    return ref;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
    auto it = types_.find(name);
    return it == types_.end() ? nullptr : it->second.get();
}

const TypeInfo* TypeRegistry::FindCpp(std::type_index t) const {
    auto it = byCpp_.find(t);
    return it == byCpp_.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::TypeOf(const Component& c) const {
    if (!c.typeName().empty()) return Find(c.typeName());
    return FindCpp(typeid(c));
}

std::vector<std::string> TypeRegistry::Names() const {
    std::vector<std::string> out;
    out.reserve(types_.size());
    for (const auto& [name, info] : types_) out.push_back(name);
    return out;
}

std::unique_ptr<Component> TypeRegistry::Create(std::string_view name) const {
    const TypeInfo* info = Find(name);
    if (!info) return nullptr;
    std::unique_ptr<Component> c = info->create();
    c->SetTypeInfo(info->name, info->executionOrder);
    return c;
}

std::string TypeRegistry::CppName(const std::type_info& t) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(t.name(), nullptr, nullptr, &status);
    std::string out = status == 0 && demangled ? demangled : t.name();
    std::free(demangled);
    return out;
}

} // namespace eng
