#include "engine/ui/video_asset.h"

#include "engine/data/asset_library.h"
#include "engine/data/data_error.h"
#include "engine/ui/video_player.h"

namespace eng {

std::shared_ptr<VideoClip> LoadVideoAsset(const std::string& path, const nlohmann::json& entry) {
    if (path.empty()) throw DataError("a video needs a \"file\"");
    auto clip = std::make_shared<VideoClip>();
    clip->path = path;
    clip->name = entry.value("file", path);
    return clip;
}

void RegisterVideoLoader(AssetLibrary& library) {
    library.RegisterLoader<VideoClip>("video", [](const std::string& path, const nlohmann::json& entry) {
        return LoadVideoAsset(path, entry);
    });
}

} // namespace eng
