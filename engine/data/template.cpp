/*
 * Copies a parsed template into a running world. Both Instantiate overloads only choose the pose
 * options and go through Copy, which builds the tree and then awakens its root. A missing template
 * or a DataError is logged and gives null, so callers must test the result.
 */
#include "engine/data/template.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/data/data_error.h"
#include "engine/data/proto_builder.h"

namespace eng {

namespace {

Object* Copy(World& world, const TemplateRef& ref, Object* parent, const BuildOptions& base) {
    if (!ref.tpl) {
        Log::Warn("Instantiate: no template" + (ref.name.empty() ? std::string() : " \"" + ref.name + "\""));
        return nullptr;
    }
    const Template& tpl = *ref.tpl;
    // Everything a copy names was looked up when the template was checked.
    LoadContext ctx(world, LoadContext::Sources{nullptr, nullptr, &tpl.resolved(), nullptr});
    // The caller's pose settings survive in this copy; the parent and the two settings below are
    // the same for both overloads.
    BuildOptions options = base;
    options.parent = parent;
    options.outside = OutsideRefs::Optional;
    // Copies are made from behaviours, in the middle of a frame.
    options.destroyAtOnce = false;
    Object* root = nullptr;
    try {
        // front() needs a root in the tree: TemplateLibrary parses each file as one object without
        // a parent.
        root = BuildTree(world, tpl.tree(), ctx, options).roots.front();
    } catch (const DataError& e) {
        Log::Error(std::string("Instantiate: ") + e.what());
        return nullptr;
    }
    world.Awaken(root);
    return root;
}

} // namespace

Object* Instantiate(World& world, const TemplateRef& tpl, const glm::vec3& position, const glm::quat& rotation,
                    Object* parent) {
    BuildOptions options;
    options.placeRoot = true;
    options.position = position;
    options.rotation = rotation;
    return Copy(world, tpl, parent, options);
}

Object* Instantiate(World& world, const TemplateRef& tpl, Object* parent) {
    return Copy(world, tpl, parent, BuildOptions{});
}

} // namespace eng
