#pragma once
// Turns the objects of one file into a ProtoTree. Checks the shape of the file
// (keys, names, layers, transforms, component types, field names); the field
// values themselves are checked when the tree is first built.
//
// An object:   {"name": "Player", "tag": "Player", "layer": "Default", "active": true,
//               "transform": {"position": [0, 0, 0], "rotation": [0, 90, 0], "scale": [1, 1, 1]},
//               "components": [{"type": "PlayerController", "enabled": true, "speed": 5}],
//               "children": [ ... ]}
// A template use, with changes to its root and to objects inside it:
//              {"template": "Coin", "name": "Coin (3)", "transform": {"position": [0, 1, 4]},
//               "components": [{"type": "Spin", "speed": 2}],       // merged by type, else added
//               "children": [ ... ],                                 // added after the template's
//               "overrides": {"Body/Glow": {"active": false}}}      // same keys, by path inside
//
// References in field values are object paths, resolved once the whole file is
// built: relative to the object holding the field ("Child/Leaf", ".", "../End"),
// or absolute: in a scene from its root objects ("/Canvas/Panel/Button"), in a
// template from the template's root ("/Track1/End"); any other absolute path in
// a template names an object of the scene the copy is made in. null or "" is
// no reference. Buttons: {"target": path, "call": "Type.Operation"}.
#include <string>

#include <nlohmann/json.hpp>

#include "engine/data/proto.h"

namespace eng {

class TemplateSource;

class ProtoParser {
public:
    // The file's own scope (scope 0) must already be in tree.scopes.
    ProtoParser(ProtoTree& tree, TemplateSource& templates) : tree_(tree), templates_(templates) {}

    // Appends the object (and its subtree) under parent; returns its node.
    // defaultName is used when the object has no "name".
    int ParseObject(const nlohmann::json& j, int parent, const std::string& defaultName = "Object");

private:
    int ParsePlain(const nlohmann::json& j, int parent, const std::string& defaultName);
    int ParseUse(const nlohmann::json& j, int parent);
    // Applies name/tag/layer/active/transform/components/children of j to an
    // existing node; merge says whether components of a present type are merged.
    void ApplyKeys(const nlohmann::json& j, int node, bool merge, bool allowOverrides);
    void ApplyComponents(const nlohmann::json& list, int node, bool merge);
    void ApplyTransform(const nlohmann::json& j, ProtoNode& node);
    int AddNode(int parent, std::string name);
    void RefreshPaths(int from);
    [[noreturn]] void Fail(int node, const std::string& field, const std::string& detail) const;

    ProtoTree& tree_;
    TemplateSource& templates_;
};

} // namespace eng
