// Reading and writing button bindings: "Type.Operation" is checked against the
// registry when the file loads; the target is a reference like any other and
// is bound once the file is complete.
#include "engine/data/field_traits.h"
#include "engine/data/registry.h"

namespace eng::data_detail {

namespace {
constexpr const char* kPathKey = "$path"; // a copy carries the path text along
}

void ReadBinding(const Json& j, OperationBinding& b, LoadContext& ctx) {
    b = OperationBinding();
    if (!j.is_object()) ThrowExpected("a binding {\"target\": path, \"call\": \"Type.Operation\"}", j);
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.key() != "target" && it.key() != "call" && it.key() != kPathKey)
            throw DataError("unknown key \"" + it.key() + "\" in a binding");
    if (!j.contains("call") || !j["call"].is_string())
        ThrowExpected("a \"call\" text \"Type.Operation\"", j.contains("call") ? j["call"] : Json());
    b.call = j["call"].get<std::string>();
    const size_t dot = b.call.find('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 == b.call.size())
        throw DataError("call \"" + b.call + "\" is not of the form \"Type.Operation\"");
    const std::string typeName = b.call.substr(0, dot);
    const TypeInfo* type = TypeRegistry::Global().Find(typeName);
    if (!type) throw DataError("unknown type \"" + typeName + "\" in call \"" + b.call + "\"");
    const OperationInfo* op = type->FindOperation(std::string_view(b.call).substr(dot + 1));
    if (!op) throw DataError("unknown operation \"" + b.call + "\"");

    const Json target = j.contains("target") ? j["target"] : Json();
    if (j.contains(kPathKey) && j[kPathKey].is_string()) b.target = j[kPathKey].get<std::string>();
    else if (target.is_string()) b.target = target.get<std::string>();
    // A copy of a binding whose behaviour is gone stays unbound.
    if (IsNoReference(target)) return;
    OperationBinding* out = &b;
    ctx.ResolveLater(target, [out, type, op](Object& o, Component* exact) -> std::string {
        Component* c = exact && type->Matches(*exact) ? exact : nullptr;
        if (!c)
            for (const auto& comp : o.components())
                if (type->Matches(*comp)) { c = comp.get(); break; }
        if (!c) return "object \"" + o.name() + "\" has no " + type->name + " for \"" + out->call + "\"";
        out->component = Handle<Component>(c);
        out->fn = [h = out->component, op] {
            if (Component* live = h.Get()) op->call(*live);
        };
        return {};
    });
}

Json WriteBinding(const OperationBinding& b, SaveContext& ctx) {
    return Json{{"target", ctx.ComponentRef(b.component.Get())}, {"call", b.call}, {kPathKey, b.target}};
}

} // namespace eng::data_detail
