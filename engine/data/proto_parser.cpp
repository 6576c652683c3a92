#include "engine/data/proto_parser.h"

#include <initializer_list>
#include <string_view>

#include "engine/core/math.h"
#include "engine/data/data_error.h"
#include "engine/data/field_traits.h"
#include "engine/data/json_file.h"
#include "engine/data/layer_names.h"
#include "engine/data/registry.h"
#include "engine/data/template.h"

namespace eng {

namespace {

using Json = nlohmann::json;

bool OneOf(std::string_view key, std::initializer_list<std::string_view> keys) {
    for (std::string_view k : keys)
        if (k == key) return true;
    return false;
}

std::string FieldList(const TypeInfo& t) {
    std::string out;
    for (const FieldInfo& f : t.fields) out += (out.empty() ? "" : ", ") + f.name;
    return out.empty() ? "no fields" : out;
}

glm::vec3 Vec3(const Json& j) {
    if (!j.is_array() || j.size() != 3 || !j[0].is_number() || !j[1].is_number() || !j[2].is_number())
        data_detail::ThrowExpected("a list of 3 numbers", j);
    return {JsonFloat(j[0]), JsonFloat(j[1]), JsonFloat(j[2])};
}

} // namespace

void ProtoParser::Fail(int node, const std::string& field, const std::string& detail) const {
    throw DataError(tree_.scopes.front().file, node >= 0 ? tree_.nodes[static_cast<size_t>(node)].path : "", field, detail);
}

int ProtoParser::AddNode(int parent, std::string name) {
    ProtoNode n;
    n.path = (parent >= 0 ? tree_.nodes[static_cast<size_t>(parent)].path : std::string()) + "/" + name;
    n.name = std::move(name);
    n.parent = parent;
    const int index = static_cast<int>(tree_.nodes.size());
    tree_.nodes.push_back(std::move(n));
    if (parent >= 0) tree_.nodes[static_cast<size_t>(parent)].children.push_back(index);
    else tree_.roots.push_back(index);
    return index;
}

int ProtoParser::ParseObject(const Json& j, int parent, const std::string& defaultName) {
    if (!j.is_object()) {
        throw DataError(tree_.scopes.front().file, parent >= 0 ? tree_.nodes[static_cast<size_t>(parent)].path : "",
                        "children", "expected an object, got " + data_detail::Describe(j));
    }
    return j.contains("template") ? ParseUse(j, parent) : ParsePlain(j, parent, defaultName);
}

int ProtoParser::ParsePlain(const Json& j, int parent, const std::string& defaultName) {
    std::string name = defaultName;
    if (j.contains("name")) {
        if (!j["name"].is_string()) {
            const int at = AddNode(parent, name);
            Fail(at, "name", "expected a text, got " + data_detail::Describe(j["name"]));
        }
        name = j["name"].get<std::string>();
    }
    const int node = AddNode(parent, std::move(name));
    ApplyKeys(j, node, /*merge=*/false, /*allowOverrides=*/false);
    return node;
}

int ProtoParser::ParseUse(const Json& j, int parent) {
    const Json& nameJ = j["template"];
    const std::string shownName = j.contains("name") && j["name"].is_string() ? j["name"].get<std::string>()
                                  : nameJ.is_string()                         ? nameJ.get<std::string>()
                                                                              : "Object";
    const std::string usePath = (parent >= 0 ? tree_.nodes[static_cast<size_t>(parent)].path : "") + "/" + shownName;
    const std::string& file = tree_.scopes.front().file;
    if (!nameJ.is_string()) throw DataError(file, usePath, "template", "expected a template name, got " + data_detail::Describe(nameJ));
    const std::string tplName = nameJ.get<std::string>();

    std::shared_ptr<const Template> tpl;
    try {
        tpl = templates_.FindTemplate(tplName);
    } catch (DataError& e) {
        // Problems inside the template's own file keep naming that file.
        if (e.file().empty()) e.InFile(file).AtObject(usePath).AtField("template");
        throw;
    }
    if (!tpl->ready()) throw DataError(file, usePath, "template", "template \"" + tplName + "\" uses itself");

    const ProtoTree& src = tpl->tree();
    const int offset = static_cast<int>(tree_.nodes.size());
    const int scopeOffset = static_cast<int>(tree_.scopes.size());
    for (const ProtoScope& s : src.scopes) tree_.scopes.push_back({s.file, s.root + offset, s.rootName});
    tree_.nodes.reserve(tree_.nodes.size() + src.nodes.size());
    for (const ProtoNode& n : src.nodes) {
        ProtoNode copy = n;
        copy.parent = n.parent >= 0 ? n.parent + offset : parent;
        for (int& c : copy.children) c += offset;
        for (ProtoComponent& pc : copy.components)
            for (ProtoField& f : pc.fields) f.scope += scopeOffset;
        tree_.nodes.push_back(std::move(copy));
    }
    if (parent >= 0) tree_.nodes[static_cast<size_t>(parent)].children.push_back(offset);
    else tree_.roots.push_back(offset);
    RefreshPaths(offset);

    ApplyKeys(j, offset, /*merge=*/true, /*allowOverrides=*/true);
    if (j.contains("overrides")) {
        const Json& ov = j["overrides"];
        if (!ov.is_object()) Fail(offset, "overrides", "expected an object of paths, got " + data_detail::Describe(ov));
        for (auto it = ov.begin(); it != ov.end(); ++it) {
            int target = offset;
            std::string_view path = it.key();
            while (!path.empty() && target >= 0) {
                const size_t slash = path.find('/');
                const std::string_view part = path.substr(0, slash);
                int next = -1;
                for (int c : tree_.nodes[static_cast<size_t>(target)].children)
                    if (tree_.nodes[static_cast<size_t>(c)].name == part) { next = c; break; }
                target = next;
                path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
            }
            if (target < 0 || it.key().empty())
                Fail(offset, "overrides", "no object \"" + it.key() + "\" inside template \"" + tplName + "\"");
            if (!it.value().is_object())
                Fail(target, "overrides", "expected an object of changes, got " + data_detail::Describe(it.value()));
            ApplyKeys(it.value(), target, /*merge=*/true, /*allowOverrides=*/false);
        }
    }
    RefreshPaths(offset);
    return offset;
}

void ProtoParser::ApplyKeys(const Json& j, int node, bool merge, bool allowOverrides) {
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& k = it.key();
        const bool known = OneOf(k, {"name", "tag", "layer", "active", "transform", "components", "children"}) ||
                           (allowOverrides && OneOf(k, {"template", "overrides"}));
        if (!known) Fail(node, k, "unknown key");
    }
    auto at = [&]() -> ProtoNode& { return tree_.nodes[static_cast<size_t>(node)]; };
    if (j.contains("name")) {
        if (!j["name"].is_string()) Fail(node, "name", "expected a text, got " + data_detail::Describe(j["name"]));
        at().name = j["name"].get<std::string>();
        RefreshPaths(node);
    }
    if (j.contains("tag")) {
        if (!j["tag"].is_string()) Fail(node, "tag", "expected a text, got " + data_detail::Describe(j["tag"]));
        at().tag = j["tag"].get<std::string>();
    }
    if (j.contains("layer")) {
        const Json& l = j["layer"];
        if (l.is_string()) {
            const int layer = LayerByName(l.get_ref<const std::string&>());
            if (layer < 0) Fail(node, "layer", "unknown layer " + l.dump());
            at().layer = layer;
        } else if (l.is_number_integer() && l.get<long long>() >= 0 && l.get<long long>() < 32) {
            at().layer = l.get<int>();
        } else {
            Fail(node, "layer", "expected a layer name or a number from 0 to 31, got " + data_detail::Describe(l));
        }
    }
    if (j.contains("active")) {
        if (!j["active"].is_boolean()) Fail(node, "active", "expected true or false, got " + data_detail::Describe(j["active"]));
        at().active = j["active"].get<bool>();
    }
    if (j.contains("transform")) ApplyTransform(j["transform"], at());
    if (j.contains("components")) ApplyComponents(j["components"], node, merge);
    if (j.contains("children")) {
        const Json& list = j["children"];
        if (!list.is_array()) Fail(node, "children", "expected a list, got " + data_detail::Describe(list));
        for (const Json& child : list) ParseObject(child, node);
    }
}

void ProtoParser::ApplyTransform(const Json& j, ProtoNode& node) {
    const int index = static_cast<int>(&node - tree_.nodes.data());
    if (!j.is_object()) Fail(index, "transform", "expected an object, got " + data_detail::Describe(j));
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& k = it.key();
        try {
            if (k == "position") node.position = Vec3(it.value());
            else if (k == "rotation") node.rotation = EulerToQuat(Vec3(it.value()));
            else if (k == "scale") node.scale = it.value().is_number() ? glm::vec3(JsonFloat(it.value())) : Vec3(it.value());
            else throw DataError("unknown key");
        } catch (DataError& e) {
            Fail(index, "transform." + k, e.detail());
        }
    }
}

void ProtoParser::ApplyComponents(const Json& list, int node, bool merge) {
    if (!list.is_array()) Fail(node, "components", "expected a list, got " + data_detail::Describe(list));
    for (size_t i = 0; i < list.size(); ++i) {
        const Json& cj = list[i];
        const std::string item = "item " + std::to_string(i) + ": ";
        if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string())
            Fail(node, "components", item + "expected an object with a \"type\" text, got " + data_detail::Describe(cj));
        const std::string& typeName = cj["type"].get_ref<const std::string&>();
        const TypeInfo* type = TypeRegistry::Global().Find(typeName);
        if (!type) Fail(node, "components", item + "unknown component type \"" + typeName + "\"");

        auto& comps = tree_.nodes[static_cast<size_t>(node)].components;
        ProtoComponent* pc = nullptr;
        if (merge)
            for (ProtoComponent& c : comps)
                if (c.type == type) { pc = &c; break; }
        if (!pc) pc = &comps.emplace_back(ProtoComponent{type, true, {}});

        for (auto it = cj.begin(); it != cj.end(); ++it) {
            const std::string& k = it.key();
            if (k == "type") continue;
            if (k == "enabled") {
                if (!it.value().is_boolean())
                    Fail(node, type->name + ".enabled", "expected true or false, got " + data_detail::Describe(it.value()));
                pc->enabled = it.value().get<bool>();
                continue;
            }
            const FieldInfo* f = type->FindField(k);
            if (!f) Fail(node, type->name + "." + k, "unknown field (" + type->name + " has: " + FieldList(*type) + ")");
            ProtoField* existing = nullptr;
            for (ProtoField& pf : pc->fields)
                if (pf.info == f) { existing = &pf; break; }
            if (existing) *existing = ProtoField{f, it.value(), 0, nullptr};
            else pc->fields.push_back(ProtoField{f, it.value(), 0, nullptr});
        }
    }
}

void ProtoParser::RefreshPaths(int from) {
    ProtoNode& n = tree_.nodes[static_cast<size_t>(from)];
    n.path = (n.parent >= 0 ? tree_.nodes[static_cast<size_t>(n.parent)].path : std::string()) + "/" + n.name;
    for (int c : n.children) RefreshPaths(c);
}

} // namespace eng
