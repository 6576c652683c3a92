#pragma once
// The "video" asset kind of the asset library:
//
//   "promo": {"kind": "video", "file": "video/promo_spin.mp4"}
//
// The file is decoded when a VideoPlayer shows it; loading only finds it.
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

namespace eng {

class AssetLibrary;
struct VideoClip;

// Throws DataError when the entry names no file.
std::shared_ptr<VideoClip> LoadVideoAsset(const std::string& path, const nlohmann::json& entry);
void RegisterVideoLoader(AssetLibrary& library);

} // namespace eng
