#pragma once
// What a field needs while it is read from data (LoadContext) or written for a
// copy (SaveContext). References to objects are not resolved on the spot: the
// file may name an object further down, so they wait until the whole file (or
// copy) is built; templates and assets are looked up at once.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/data/data_types.h"

namespace eng {

using Json = nlohmann::json;

class Object;
class Component;
class World;
class AssetLibrary;
struct TypeInfo;
struct FieldInfo;

// Templates and assets already looked up, by name. A template keeps the ones
// its first build found, so its copies never consult a library; a live copy
// collects the ones its source holds.
struct ResolvedNames {
    std::unordered_map<std::string, std::shared_ptr<const Template>> templates;
    std::map<std::pair<std::string, std::type_index>, std::shared_ptr<void>> assets;
};

// Finds (loading on first use) the template of a name; throws DataError.
class TemplateSource {
public:
    virtual ~TemplateSource() = default;
    virtual std::shared_ptr<const Template> FindTemplate(const std::string& name) = 0;
};

// The place a value is read for: the node of the tree being built (or the
// object being copied), and the component type and field. Messages are made
// from it only when something goes wrong.
struct LoadSite {
    int node = -1;
    const TypeInfo* type = nullptr;
    const FieldInfo* field = nullptr;
};

class LoadContext {
public:
    // Receives the object a reference names, and the exact component when the
    // reference names one (copies do); returns a problem, or "" when assigned.
    using Assign = std::function<std::string(Object& target, Component* exact)>;

    struct Sources {
        TemplateSource* templates = nullptr;
        AssetLibrary* assets = nullptr;
        const ResolvedNames* resolved = nullptr; // consulted first
        ResolvedNames* record = nullptr;          // every lookup is noted here
    };

    struct PendingRef {
        Json ref;
        Assign assign;
        Object* holder = nullptr;
        int scope = 0;
        LoadSite site;
    };

    LoadContext(World& world, Sources sources) : world_(world), sources_(sources) {}

    World& world() const { return world_; }

    // --- for field readers ---
    // ref is an object path ("/Canvas/Panel", "../End", "Child/Grandchild", ".")
    // or a copy's token. assign runs once the whole file is built.
    void ResolveLater(const Json& ref, Assign assign);
    TemplateRef Template(const std::string& name);
    template <class T>
    std::shared_ptr<T> Asset(const std::string& name) {
        return std::static_pointer_cast<T>(AssetAny(name, typeid(T)));
    }
    std::shared_ptr<void> AssetAny(const std::string& name, std::type_index type);

    // --- for builders ---
    void SetSite(Object* holder, int scope, LoadSite site) {
        holder_ = holder;
        scope_ = scope;
        site_ = site;
    }
    const LoadSite& site() const { return site_; }
    std::vector<PendingRef> TakePending() { return std::move(pending_); }

private:
    World& world_;
    Sources sources_;
    std::vector<PendingRef> pending_;
    Object* holder_ = nullptr;
    int scope_ = 0;
    LoadSite site_;
};

// Writes field values so that reading them into a copy reproduces them:
// references into the copied subtree become tokens for the same place in the
// copy, references elsewhere keep naming the same live object.
class SaveContext {
public:
    // inside maps each object of the copied subtree to its pre-order index.
    SaveContext(const std::unordered_map<const Object*, int>& inside, ResolvedNames& names)
        : inside_(inside), names_(names) {}

    Json ObjectRef(const Object* target) const;
    Json ComponentRef(const Component* target) const;
    Json TemplateName(const TemplateRef& ref);
    template <class T>
    Json AssetName(const AssetRef<T>& ref) {
        if (!ref.asset) return nullptr;
        std::string key = KeyOf(ref.name, ref.asset.get());
        names_.assets[{key, std::type_index(typeid(T))}] =
            std::const_pointer_cast<std::remove_const_t<T>>(ref.asset);
        return key;
    }

private:
    static std::string KeyOf(const std::string& name, const void* p);

    const std::unordered_map<const Object*, int>& inside_;
    ResolvedNames& names_;
};

// Keys of a copy's reference tokens (never written in files).
inline constexpr const char* kCopyIndexKey = "$copy";
inline constexpr const char* kLiveSlotKey = "$live";
inline constexpr const char* kComponentIndexKey = "$component";

} // namespace eng
