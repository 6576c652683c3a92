#pragma once
// A parsed file, ready to be built any number of times: objects in pre-order
// with their component types and field values already matched to the registry,
// template uses already expanded. Building reads the stored values; nothing is
// parsed or looked up by name again.
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

namespace eng {

using Json = nlohmann::json;
struct TypeInfo;
struct FieldInfo;

struct ProtoField {
    const FieldInfo* info = nullptr;
    Json value;
    int scope = 0; // the file the value was written in
    // The value as the field holds it, read at the first build (fields that
    // have FieldInfo::prepare); every later build assigns it.
    mutable std::shared_ptr<const void> prepared;
};

struct ProtoComponent {
    const TypeInfo* type = nullptr;
    bool enabled = true;
    std::vector<ProtoField> fields;
};

struct ProtoNode {
    std::string name;
    std::string tag = "Untagged";
    int layer = 0;
    bool active = true;
    glm::vec3 position{0.0f};
    glm::quat rotation{1, 0, 0, 0};
    glm::vec3 scale{1.0f};
    std::vector<ProtoComponent> components;
    int parent = -1;
    std::vector<int> children;
    std::string path; // "/Root/Child", as the tree's own file shows it, for messages
};

// A file the tree's values come from. Absolute paths written in a template
// ("/Track1/End") start at that template's root; in a scene, at the scene's
// root objects.
struct ProtoScope {
    std::string file;
    int root = -1;        // node of the template's root; -1 for a scene file
    std::string rootName; // the root's name in its own file (a use may rename it)
};

struct ProtoTree {
    // A parent comes before its children, and siblings in their order, so
    // building in this order rebuilds the hierarchy.
    std::vector<ProtoNode> nodes;
    std::vector<int> roots;
    std::vector<ProtoScope> scopes; // scope 0 is the tree's own file
};

} // namespace eng
