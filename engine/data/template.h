#pragma once
// Templates and copies. A template is a template file parsed once and checked
// once (every value read, every reference resolved, every asset loaded); a copy
// only replays the stored values into new objects. A copy keeps the template's
// name, its references that point inside the template point inside the copy,
// and its behaviours awake only once the whole copy exists.
//
// Copies of live objects go through the registry too: each registered field is
// written from the source and read into the copy. Components that data cannot
// name (added in code, unregistered) are not copied.
#include <string>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/data/data_types.h"
#include "engine/data/load_context.h"
#include "engine/data/proto.h"

namespace eng {

class Object;
class World;

class Template {
public:
    const std::string& name() const { return name_; }
    const std::string& file() const { return file_; }
    // The name every copy gets.
    const std::string& rootName() const { return tree_.nodes.front().name; }
    int objectCount() const { return static_cast<int>(tree_.nodes.size()); }
    // False while the template is still being loaded (only a template that
    // refers to itself can see that).
    bool ready() const { return ready_; }

    const ProtoTree& tree() const { return tree_; }
    const ResolvedNames& resolved() const { return resolved_; }

private:
    friend class TemplateLibrary;
    std::string name_, file_;
    ProtoTree tree_;
    ResolvedNames resolved_;
    bool ready_ = false;
};

// With a pose: the copy's root is placed at that world position and rotation,
// under parent if given. Without: the template's own root transform, local to
// parent. Null for an empty reference (logged); a reference to a scene object
// that is not there at copy time stays empty (logged).
Object* Instantiate(World& world, const TemplateRef& tpl, const glm::vec3& position, const glm::quat& rotation,
                    Object* parent = nullptr);
Object* Instantiate(World& world, const TemplateRef& tpl, Object* parent = nullptr);

// Copies a live object's subtree. References into the subtree point into the
// copy; references elsewhere keep their targets. Without a pose and parent the
// copy stands where the source stands; with a parent only, it keeps the
// source's local transform under that parent.
Object* Instantiate(World& world, const Object& source, const glm::vec3& position, const glm::quat& rotation,
                    Object* parent = nullptr);
Object* Instantiate(World& world, const Object& source, Object* parent = nullptr);

} // namespace eng
