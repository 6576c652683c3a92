#pragma once
// The "sprite" asset kind of the asset library. A manifest entry names a PNG
// file, or a shape drawn in code:
//
//   "panel":  {"kind": "sprite", "file": "sprites/panel.png", "border": [24, 24, 24, 24]}
//   "button": {"kind": "sprite", "shape": "RoundedRect", "width": 96, "height": 96, "radius": 40}
//   "pip":    {"kind": "sprite", "shape": "Pip", "width": 48, "height": 48}
//
// Shapes: RoundedRect (width, height, radius), Circle, Ring (thickness), Pip,
// Triangle, Star (points, innerRatio). border: nine-slice border in pixels
// (left, bottom, right, top); rounded rectangles get their radius by default.
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

namespace eng {

class AssetLibrary;
struct Sprite;

// Throws DataError naming what is wrong with the entry or the file.
std::shared_ptr<Sprite> LoadSpriteAsset(const std::string& path, const nlohmann::json& entry);
void RegisterSpriteLoader(AssetLibrary& library);

} // namespace eng
