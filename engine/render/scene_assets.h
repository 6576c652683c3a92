#pragma once
// The asset kinds the scene's presentation reads: "mesh" (mesh_asset.h),
// "material" (material_asset.h) and "animator" controllers
// (engine/anim/animator_controller.h). One call for a host to make them all
// loadable before the first scene.
namespace eng {

class AssetLibrary;

void RegisterPresentationLoaders(AssetLibrary& library);

} // namespace eng
