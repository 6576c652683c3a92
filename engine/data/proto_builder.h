#pragma once
// Builds a ProtoTree into a world: every object, then every component with its
// field values, then the references, all inside a World::BuildScope, so nothing
// awakes before the tree is complete. The caller awakens the roots.
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/data/load_context.h"
#include "engine/data/proto.h"

namespace eng {

class Object;
class World;

// What to do with an absolute path that leaves the template it is written in
// ("/Managers/UIManager" inside a segment).
enum class OutsideRefs {
    Unchecked, // checking a template on its own: the scene is not there
    Required,  // loading a scene: it must name an object of the scene
    Optional,  // copying at run time: a missing object is logged and left empty
};

struct BuildOptions {
    Object* parent = nullptr;
    // The world pose of the (single) root; the root's own local pose otherwise.
    bool placeRoot = false;
    glm::vec3 position{0.0f};
    glm::quat rotation{1, 0, 0, 0};
    OutsideRefs outside = OutsideRefs::Required;
    // On failure everything built is destroyed; true removes it at once (only
    // safe outside the frame's behaviour steps, as in a scene load), false at
    // the end of the frame.
    bool destroyAtOnce = true;
};

struct BuildResult {
    std::vector<Object*> objects; // one per node
    std::vector<Object*> roots;
};

// Throws DataError naming the file, object path and field; nothing it built
// is left awake or reachable by lookups.
BuildResult BuildTree(World& world, const ProtoTree& tree, LoadContext& ctx, const BuildOptions& options);

} // namespace eng
