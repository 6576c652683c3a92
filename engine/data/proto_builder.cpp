#include "engine/data/proto_builder.h"

#include <string_view>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/data/data_error.h"
#include "engine/data/object_path.h"
#include "engine/data/registry.h"

namespace eng {

namespace {

std::string_view FirstSegment(std::string_view absolute, std::string_view& rest) {
    absolute.remove_prefix(1);
    const size_t slash = absolute.find('/');
    rest = slash == std::string_view::npos ? std::string_view() : absolute.substr(slash + 1);
    return absolute.substr(0, slash);
}

class Resolver {
public:
    Resolver(World& world, const ProtoTree& tree, const BuildResult& built, OutsideRefs outside)
        : world_(world), tree_(tree), built_(built), outside_(outside) {}

    void Resolve(LoadContext::PendingRef& p) {
        auto fail = [&](const std::string& detail) {
            const ProtoNode& node = tree_.nodes[static_cast<size_t>(p.site.node)];
            throw DataError(tree_.scopes[static_cast<size_t>(p.scope)].file, node.path, FieldName(p.site), detail);
        };
        if (!p.ref.is_string()) fail("expected an object path, got a copy's reference");
        const std::string& path = p.ref.get_ref<const std::string&>();
        if (path.empty()) fail("empty object path");
        bool outsideTemplate = false;
        Object* target = nullptr;
        if (path.front() == '/') {
            std::string_view rest;
            const std::string_view first = FirstSegment(path, rest);
            const ProtoScope& scope = tree_.scopes[static_cast<size_t>(p.scope)];
            if (scope.root >= 0) {
                if (first == scope.rootName) target = WalkObjectPath(built_.objects[static_cast<size_t>(scope.root)], rest);
                else outsideTemplate = true;
            } else {
                for (int r : tree_.roots) {
                    Object* root = built_.objects[static_cast<size_t>(r)];
                    if (root->name() == first) { target = WalkObjectPath(root, rest); break; }
                }
                // Objects kept from an earlier load are part of the scene too.
                if (!target) target = FindInWorld(path);
            }
        } else {
            target = WalkObjectPath(p.holder, path);
        }
        if (outsideTemplate) {
            if (outside_ == OutsideRefs::Unchecked) return;
            target = FindInWorld(path);
            if (!target && outside_ == OutsideRefs::Optional) {
                const ProtoNode& node = tree_.nodes[static_cast<size_t>(p.site.node)];
                Log::Warn(tree_.scopes[static_cast<size_t>(p.scope)].file + ": object \"" + node.path + "\", field \"" +
                          FieldName(p.site) + "\": reference \"" + path + "\" names no object of the scene; left empty");
                return;
            }
        }
        if (!target) fail("reference \"" + path + "\" names no object");
        if (std::string problem = p.assign(*target, nullptr); !problem.empty())
            fail("reference \"" + path + "\": " + problem);
    }

    static std::string FieldName(const LoadSite& s) {
        if (!s.type || !s.field) return {};
        return s.type->name + "." + s.field->name;
    }

private:
    Object* FindInWorld(const std::string& path) { return FindAbsolutePath(world_, path); }

    World& world_;
    const ProtoTree& tree_;
    const BuildResult& built_;
    OutsideRefs outside_;
};

void PlaceNode(Object& o, const ProtoNode& n, bool isRoot, const BuildOptions& opt) {
    Transform& t = o.transform();
    if (isRoot && opt.placeRoot) {
        t.SetLocalScale(n.scale);
        t.SetPosition(opt.position);
        t.SetRotation(opt.rotation);
        return;
    }
    t.SetLocalPosition(n.position);
    t.SetLocalRotation(n.rotation);
    t.SetLocalScale(n.scale);
}

} // namespace

BuildResult BuildTree(World& world, const ProtoTree& tree, LoadContext& ctx, const BuildOptions& opt) {
    BuildResult out;
    out.objects.resize(tree.nodes.size(), nullptr);
    World::BuildScope building(world);
    try {
        for (size_t i = 0; i < tree.nodes.size(); ++i) {
            const ProtoNode& n = tree.nodes[i];
            Object* parent = n.parent >= 0 ? out.objects[static_cast<size_t>(n.parent)] : opt.parent;
            Object* o = world.CreateObject(n.name, parent);
            out.objects[i] = o;
            if (n.parent < 0) out.roots.push_back(o);
            if (n.tag != "Untagged") o->SetTag(n.tag);
            o->SetLayer(n.layer);
            if (!n.active) o->SetActive(false);
            PlaceNode(*o, n, n.parent < 0, opt);
            o->ReserveComponents(n.components.size());
            for (const ProtoComponent& pc : n.components) {
                std::unique_ptr<Component> made = pc.type->create();
                made->SetTypeInfo(pc.type->name, pc.type->executionOrder);
                if (!pc.enabled) made->SetEnabled(false);
                Component& c = o->AddComponent(std::move(made));
                for (const ProtoField& f : pc.fields) {
                    ctx.SetSite(o, f.scope, LoadSite{static_cast<int>(i), pc.type, f.info});
                    try {
                        if (f.info->assign) {
                            if (!f.prepared) f.prepared = f.info->prepare(f.value, ctx);
                            f.info->assign(c, f.prepared.get());
                        } else {
                            f.info->read(c, f.value, ctx);
                        }
                    } catch (DataError& e) {
                        e.InFile(tree.scopes[static_cast<size_t>(f.scope)].file)
                            .AtObject(n.path)
                            .AtField(pc.type->name + "." + f.info->name);
                        throw;
                    } catch (const Json::exception& e) {
                        // A hand-written reader that took a value for granted.
                        throw DataError(tree.scopes[static_cast<size_t>(f.scope)].file, n.path,
                                        pc.type->name + "." + f.info->name, e.what());
                    }
                }
            }
        }
        Resolver resolver(world, tree, out, opt.outside);
        std::vector<LoadContext::PendingRef> pending = ctx.TakePending();
        for (LoadContext::PendingRef& p : pending) resolver.Resolve(p);
    } catch (...) {
        // Never awoken, so no behaviour hook runs while they go.
        for (Object* r : out.roots) world.Destroy(r);
        if (opt.destroyAtOnce) world.FlushDestroyed();
        throw;
    }
    return out;
}

} // namespace eng
