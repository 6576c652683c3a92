#pragma once
// The "video" asset kind of the asset library:
//
//   "promo": {"kind": "video", "file": "video/promo_spin.frames"}
//
// Loading opens the file and decodes its first frame (a file the decoder
// cannot read stops the load); a VideoPlayer decodes the rest as it shows it.
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

namespace eng {

class AssetLibrary;
struct VideoClip;

// Throws DataError when the entry names no file or the file cannot be decoded.
std::shared_ptr<VideoClip> LoadVideoAsset(const std::string& path, const nlohmann::json& entry);
void RegisterVideoLoader(AssetLibrary& library);

} // namespace eng
