#pragma once
// Draws a mesh at its object's transform. The mesh is a primitive named in
// `mesh` (primitive_meshes.h), or mesh data given as an asset in `meshAsset`,
// which wins when set. Either is made on the GPU once per renderer and shared
// by every renderer naming it; repeated meshes are drawn instanced.
//
// Drawn while its object is active in the hierarchy and the component is
// enabled. `material` is read every frame: writing material.color (alpha
// below 1 draws it see-through) shows in that frame's picture.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/component.h"
#include "engine/data/data_types.h"
#include "engine/render/frame_data.h"
#include "engine/render/mesh_asset.h"

namespace eng {

class MeshRenderer : public Component {
public:
    std::string mesh = "Box";
    AssetRef<MeshAsset> meshAsset;
    Material material;
    bool castShadow = true;

    // What the render system caches per renderer: the mesh key, the GPU id it
    // got for it, and the world matrix at a transform change stamp.
    struct Cache {
        uint64_t owner = 0;          // serial of the render system the id belongs to
        std::string mesh;            // the name the id was made for
        const MeshAsset* asset = nullptr;
        MeshId meshId = 0;
        uint64_t stamp = 0;          // transform change stamp of `model`
        glm::mat4 model{1.0f};
    };
    Cache& renderCache() { return cache_; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override { OnDisable(); }

private:
    Cache cache_;
    size_t listIndex_ = static_cast<size_t>(-1); // place in the enabled list

    friend struct MeshRendererListAccess;
};

} // namespace eng
