// Copies of live objects: each registered field is written from the source
// (references as tokens: "the object at index i of the copy" or "this live
// object") and read into the copy, so references into the copied subtree land
// in the copy and all others keep their targets.
#include <unordered_map>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/data/data_error.h"
#include "engine/data/object_path.h"
#include "engine/data/registry.h"
#include "engine/data/template.h"

namespace eng {

namespace {

// When given is false, position and rotation are ignored and the copy takes its placement from the
// source.
struct Pose {
    bool given = false;
    glm::vec3 position{0.0f};
    glm::quat rotation{1, 0, 0, 0};
};

// A flat list of the subtree. objects and parents run in parallel, and index is the reverse lookup
// that SaveContext uses to tell inside references from outside ones.
struct SourceTree {
    std::vector<const Object*> objects; // pre-order
    std::vector<int> parents;
    std::unordered_map<const Object*, int> index;

    // Adds an object before its children, so a parent's index is always lower than its child's. A
    // root with children A and B, where A has a child C, gives root, A, C, B with parents -1, 0,
    // 1, 0.
    void Collect(const Object& o, int parent) {
        const int i = static_cast<int>(objects.size());
        objects.push_back(&o);
        parents.push_back(parent);
        index.emplace(&o, i);
        for (const Transform* c : o.transform().children()) Collect(c->object(), i);
    }
};

// Climbs to the topmost parent and adds names on the way back, giving "/Canvas/Panel" for Panel
// under Canvas.
std::string PathOf(const Object& o) {
    return (o.parent() ? PathOf(*o.parent()) : std::string()) + "/" + o.name();
}

// Builds the copy in two passes: first objects, components and plain values, then the references
// queued meanwhile. Holds src by reference, so the tree must outlive it.
class Copier {
public:
    Copier(World& world, const SourceTree& src) : world_(world), src_(src) {}

    Object* Build(Object* parent, const Pose& pose) {
        ResolvedNames names;
        SaveContext save(src_.index, names);
        // names is filled by save and consulted by ctx. With no template source or asset library
        // behind it, a field's write has to run before its read.
        LoadContext ctx(world_, LoadContext::Sources{nullptr, nullptr, &names, nullptr});
        const TypeRegistry& registry = TypeRegistry::Global();
        made_.assign(src_.objects.size(), nullptr);
        components_.assign(src_.objects.size(), {});
        World::BuildScope building(world_);
        try {
            for (size_t i = 0; i < src_.objects.size(); ++i) {
                const Object& s = *src_.objects[i];
                // Pre-order guarantees that the parent's copy already exists. Only the root has
                // index -1 and goes under the caller's parent, which may be null.
                Object* p = src_.parents[i] >= 0 ? made_[static_cast<size_t>(src_.parents[i])] : parent;
                Object* o = world_.CreateObject(s.name(), p);
                made_[i] = o;
                o->SetTag(s.tag());
                o->SetLayer(s.layer());
                if (!s.activeSelf()) o->SetActive(false);
                Place(*o, s, i == 0, parent, pose);
                const auto& comps = s.components();
                o->ReserveComponents(comps.size());
                // One slot for each source component, empty at first, so that component indices in
                // tokens fit even where a component is not copied.
                components_[i].assign(comps.size(), nullptr);
                for (size_t k = 0; k < comps.size(); ++k) {
                    const Component& c = *comps[k];
                    const TypeInfo* info = registry.TypeOf(c);
                    // A component of an unregistered type is left out. Its slot stays null, and
                    // references to it from inside the subtree end up empty in the copy.
                    if (!info) continue;
                    std::unique_ptr<Component> fresh = info->create();
                    fresh->SetTypeInfo(info->name, info->executionOrder);
                    if (!c.enabled()) fresh->SetEnabled(false);
                    Component& into = o->AddComponent(std::move(fresh));
                    components_[i][k] = &into;
                    for (const FieldInfo& f : info->fields) {
                        // Set for each field, because a reference queued by the read takes its
                        // holder and site from here.
                        ctx.SetSite(o, 0, LoadSite{static_cast<int>(i), info, &f});
                        try {
                            // A field with a direct copy function skips JSON altogether; the
                            // others go through write and read, which turns references into
                            // tokens.
                            if (f.copy) f.copy(into, c);
                            else f.read(into, f.write(c, save), ctx);
                        } catch (DataError& e) {
                            // Names the source object, since that is the one a user can find and
                            // correct.
                            e.AtObject(PathOf(s)).AtField(info->name + "." + f.name);
                            throw;
                        }
                    }
                }
            }
            // Only now do all objects and components exist, so a reference to something later in
            // the tree can be met.
            std::vector<LoadContext::PendingRef> pending = ctx.TakePending();
            for (LoadContext::PendingRef& ref : pending) Resolve(ref);
        } catch (...) {
            // The half-built copy is given up from its root before the error travels on.
            world_.Destroy(made_.front());
            throw;
        }
        return made_.front();
    }

private:
    static void Place(Object& o, const Object& s, bool isRoot, Object* parent, const Pose& pose) {
        Transform& t = o.transform();
        const Transform& from = s.transform();
        t.SetLocalScale(from.localScale());
        // A root without a given pose keeps its local placement under a new parent. With no parent
        // it takes the source's world placement: local (1, 0, 0) below an unrotated, unscaled
        // parent at (5, 0, 0) lands at (6, 0, 0), where the local value would lose the offset.
        if (isRoot && (pose.given || !parent)) {
            t.SetPosition(pose.given ? pose.position : from.position());
            t.SetRotation(pose.given ? pose.rotation : from.rotation());
            return;
        }
        t.SetLocalPosition(from.localPosition());
        t.SetLocalRotation(from.localRotation());
    }

    // Finds the target of one queued reference, in the copy, among live objects or by path, and
    // hands it to the field's assign function.
    void Resolve(LoadContext::PendingRef& p) {
        const Json& ref = p.ref;
        Object* target = nullptr;
        Component* exact = nullptr;
        bool componentGone = false;
        if (ref.is_object() && ref.contains(kCopyIndexKey)) {
            const int i = ref[kCopyIndexKey].get<int>();
            target = made_.at(static_cast<size_t>(i));
            if (ref.contains(kComponentIndexKey)) {
                const auto& list = components_[static_cast<size_t>(i)];
                const size_t k = ref[kComponentIndexKey].get<size_t>();
                exact = k < list.size() ? list[k] : nullptr;
                // Set when the reference named a component that has no counterpart. Without it,
                // assign would get a null exact and pick the first component of that type instead.
                componentGone = !exact;
            }
        } else if (ref.is_object() && ref.contains(kLiveSlotKey)) {
            // Written by a copy of live objects as index, generation, table;
            // anything else names nothing.
            const Json& live = ref[kLiveSlotKey];
            if (live.is_array() && live.size() == 3 && live[0].is_number_unsigned() && live[1].is_number_unsigned() &&
                live[2].is_number_unsigned()) {
                const SlotRef slot{live[0].get<uint32_t>(), live[1].get<uint32_t>(), live[2].get<uint32_t>()};
                target = static_cast<Object*>(SlotTable::Resolve(slot));
            }
            if (target && ref.contains(kComponentIndexKey)) {
                const auto& comps = target->components();
                const size_t k = ref[kComponentIndexKey].get<size_t>();
                exact = k < comps.size() ? comps[k].get() : nullptr;
                componentGone = !exact;
            }
        } else if (ref.is_string()) {
            // A hand-written field may write a path: read it as data would.
            const std::string& path = ref.get_ref<const std::string&>();
            // A leading '/' starts from the world; any other path starts from the holder, which is
            // the copied object, so "Child" means the copy's own child.
            target = !path.empty() && path.front() == '/' ? FindAbsolutePath(world_, path) : WalkObjectPath(p.holder, path);
        }
        // The source's own reference was empty or dangling: so is the copy's.
        if (!target || componentGone) return;
        if (std::string problem = p.assign(*target, exact); !problem.empty()) {
            // The site's node is an index into the source tree, so the message can name the source
            // object's path.
            const Object& s = *src_.objects[static_cast<size_t>(p.site.node)];
            throw DataError("", PathOf(s), p.site.type->name + "." + p.site.field->name, problem);
        }
    }

    World& world_;
    const SourceTree& src_;
    // Entry i is the copy of src_.objects[i]; Resolve uses it to turn a copy token into an object.
    std::vector<Object*> made_;
    std::vector<std::vector<Component*>> components_; // by the source's component index
};

Object* CopyLive(World& world, const Object& source, Object* parent, const Pose& pose) {
    SourceTree src;
    // The list is complete before anything is created, so copying an object under itself does not
    // pick up the new children.
    src.Collect(source, -1);
    Copier copier(world, src);
    Object* root = nullptr;
    try {
        root = copier.Build(parent, pose);
    } catch (const DataError& e) {
        // Bad data ends in a log line and a null result; exceptions other than DataError pass
        // through to the caller.
        Log::Error(std::string("Instantiate: copy of \"") + source.name() + "\": " + e.what());
        return nullptr;
    }
    // Comes after Build has returned, when all fields are filled and references assigned.
    world.Awaken(root);
    return root;
}

} // namespace

// The pose is applied with SetPosition and SetRotation even under a parent, and concerns the root
// alone; objects below keep their local placement.
Object* Instantiate(World& world, const Object& source, const glm::vec3& position, const glm::quat& rotation,
                    Object* parent) {
    return CopyLive(world, source, parent, Pose{true, position, rotation});
}

Object* Instantiate(World& world, const Object& source, Object* parent) {
    return CopyLive(world, source, parent, Pose{});
}

} // namespace eng
