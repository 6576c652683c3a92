/*
 * Carries references between field values and JSON. On reading, object references are queued for
 * the builder, while templates and assets are looked up at once, first among the resolved names
 * and then in their source. On writing, objects become tokens, and templates and assets are filed
 * under a key in the names the reader will consult.
 */
#include "engine/data/load_context.h"

#include <cstdio>

#include "engine/core/object.h"
#include "engine/data/asset_library.h"
#include "engine/data/data_error.h"
#include "engine/data/field_traits.h"

namespace eng {

void LoadContext::ResolveLater(const Json& ref, Assign assign) {
    const bool token = ref.is_object() && (ref.contains(kCopyIndexKey) || ref.contains(kLiveSlotKey));
    // A wrong kind of value is refused now, while the field being read is still the current one.
    if (!ref.is_string() && !token) data_detail::ThrowExpected("an object path", ref);
    // Holder, scope and site are stored with the reference, since SetSite will have moved on by
    // the time it is resolved.
    pending_.push_back(PendingRef{ref, std::move(assign), holder_, scope_, site_});
}

TemplateRef LoadContext::Template(const std::string& name) {
    TemplateRef out;
    out.name = name;
    if (sources_.resolved) {
        auto it = sources_.resolved->templates.find(name);
        if (it != sources_.resolved->templates.end()) {
            out.tpl = it->second;
            return out;
        }
    }
    // A live copy has no template source, so there a name must already have been found in
    // resolved.
    if (!sources_.templates) throw DataError("template \"" + name + "\" is not available here");
    out.tpl = sources_.templates->FindTemplate(name);
    if (sources_.record) sources_.record->templates[name] = out.tpl;
    return out;
}

std::shared_ptr<void> LoadContext::AssetAny(const std::string& name, std::type_index type) {
    if (sources_.resolved) {
        // The type is part of the key, so one name may stand for assets of different types.
        auto it = sources_.resolved->assets.find({name, type});
        if (it != sources_.resolved->assets.end()) return it->second;
    }
    if (!sources_.assets) throw DataError("asset \"" + name + "\" is not available here");
    std::shared_ptr<void> asset = sources_.assets->GetAny(name, type);
    if (sources_.record) sources_.record->assets[{name, type}] = asset;
    return asset;
}

namespace {

Json Token(const std::unordered_map<const Object*, int>& inside, const Object* o) {
    if (auto it = inside.find(o); it != inside.end()) return Json{{kCopyIndexKey, it->second}};
    // Copier::Resolve reads these three numbers back in this order.
    const SlotRef s = o->Slot();
    return Json{{kLiveSlotKey, Json::array({s.index, s.generation, s.table})}};
}

} // namespace

Json SaveContext::ObjectRef(const Object* target) const {
    if (!target) return nullptr;
    return Token(inside_, target);
}

Json SaveContext::ComponentRef(const Component* target) const {
    if (!target) return nullptr;
    const Object& o = target->object();
    Json out = Token(inside_, &o);
    const auto& comps = o.components();
    // The position tells apart several components of one type on the same object, which a type
    // lookup could not.
    for (size_t i = 0; i < comps.size(); ++i)
        if (comps[i].get() == target) out[kComponentIndexKey] = static_cast<int>(i);
    return out;
}

Json SaveContext::TemplateName(const TemplateRef& ref) {
    if (!ref.tpl) return nullptr;
    std::string key = KeyOf(ref.name, ref.tpl.get());
    // Filed before the key is read back, so that LoadContext::Template finds this very template
    // without a library.
    names_.templates[key] = ref.tpl;
    return key;
}

std::string SaveContext::KeyOf(const std::string& name, const void* p) {
    if (!name.empty()) return name;
    // Set in code without a name: a key no data name can take.
    char buf[32];
    // The address keeps two different nameless items under different keys.
    std::snprintf(buf, sizeof buf, "#%p", p);
    return buf;
}

} // namespace eng
