#pragma once
// Materials as data. In a scene a MeshRenderer's "material" is written
// inline, or names an asset of kind "material" that several share:
//   "iceBlue": {"kind": "material", "color": "#7FD4FFFF", "lit": true, "emissive": [0, 0.1, 0.2]}
// "color" is [r, g, b], [r, g, b, a] (0 to 1) or "#RRGGBB[AA]"; alpha below
// 1 draws see-through.
#include <memory>

#include <nlohmann/json.hpp>

#include "engine/render/frame_data.h"

namespace eng {

class AssetLibrary;

// Throws DataError naming what is wrong.
Material ParseMaterial(const nlohmann::json& j);
void RegisterMaterialLoader(AssetLibrary& library);

} // namespace eng
