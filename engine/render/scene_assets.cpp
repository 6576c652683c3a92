/*
 * Makes meshes, materials and animator controllers loadable by passing one AssetLibrary to each
 * kind's own registration function.
 */
#include "engine/render/scene_assets.h"

#include "engine/anim/animator_controller.h"
#include "engine/render/material_asset.h"
#include "engine/render/mesh_asset.h"

namespace eng {

void RegisterPresentationLoaders(AssetLibrary& library) {
    RegisterMeshLoader(library);
    RegisterMaterialLoader(library);
    RegisterAnimatorControllerLoader(library);
}

} // namespace eng
