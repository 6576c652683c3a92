#pragma once
// Mesh data given as an asset (kind "mesh"), for shapes the primitives do not
// cover. A manifest entry either names a JSON file or describes the mesh itself:
//   "rock":  {"kind": "mesh", "file": "meshes/rock.json"}
//   "slab":  {"kind": "mesh", "primitive": "RoundedBox", "size": [2, 0.2, 1], "radius": 0.08}
//   "prop":  {"kind": "mesh", "parts": [{"primitive": "Cylinder", "position": [0, 0.5, 0],
//                                        "scale": [0.2, 1, 0.2], "color": [0.5, 0.3, 0.1]},
//                                       {"primitive": "Sphere", "position": [0, 1.2, 0]}]}
// A mesh file holds {"positions": [x, y, z, ...], "indices": [...]} with
// optional "colors" ([r, g, b, a, ...], one per position); triangles wind
// counter-clockwise seen from outside (frame_data.h). Normals are not needed:
// faces are shaded flat.
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/render/frame_data.h"

namespace eng {

class AssetLibrary;

struct MeshAsset {
    std::string name;
    MeshData data;
};

// Throws DataError naming what is wrong.
std::shared_ptr<MeshAsset> ParseMeshAsset(const nlohmann::json& j);
void RegisterMeshLoader(AssetLibrary& library);

} // namespace eng
